/*
 * Turns a DispatchGroup into compact JSON bytes and back, so a group can be kept as a byte array
 * and rebuilt later. Money values travel as their exact text, and item ids as decimal strings.
 * Each item's SQL record travels as a list of [name, value] pairs whose values are strings or
 * null. Reading mirrors writing key by key, and any key that is absent falls back to the JSON
 * value's default.
 */
#include "screen/screenticket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Money goes as its exact text rather than a JSON number, so no floating-point rounding touches it
// on the way.
QJsonValue money(Money m) { return m.toText(); }
Money money(const QJsonValue& v) { return Money::fromText(v.toString()); }

// Each field becomes a [name, value] pair in field order. Values are kept as their string form, so
// the original types are lost, while a null value stays JSON null.
QJsonArray recordToJson(const QSqlRecord& record) {
    QJsonArray fields;
    for (int i = 0; i < record.count(); ++i) {
        const QVariant value = record.value(i);
        fields.append(QJsonArray{record.fieldName(i), value.isNull() ? QJsonValue() : QJsonValue(value.toString())});
    }
    return fields;
}

// Every field is rebuilt as a QString field in the saved order. A JSON null gives a null QVariant,
// so nullness survives the round trip even though the type does not.
QSqlRecord recordFromJson(const QJsonArray& fields) {
    QSqlRecord record;
    for (const QJsonValue& v : fields) {
        const QJsonArray pair = v.toArray();
        QSqlField field(pair.at(0).toString(), QMetaType(QMetaType::QString));
        field.setValue(pair.at(1).isNull() ? QVariant() : QVariant(pair.at(1).toString()));
        record.append(field);
    }
    return record;
}

}  // namespace

// The item id is written as decimal text, which keeps large 64-bit ids out of JSON's double number
// range.
QByteArray TicketGroupToJson(const DispatchGroup& g) {
    QJsonArray items;
    for (const GroupItem& i : g.Items) {
        items.append(QJsonObject{
            {u"id"_s, QString::number(i.F_ID)}, {u"name"_s, i.FoodName}, {u"price"_s, money(i.F_Price)},
            {u"quantity"_s, money(i.F_Quantity)}, {u"money"_s, money(i.F_Money)}, {u"unit"_s, i.F_Monad},
            {u"input"_s, i.F_InputTime}, {u"inputClerk"_s, i.F_InputClerk}, {u"runnerNo"_s, i.F_TransClerkNo},
            {u"runner"_s, i.F_TransClerk}, {u"flavour"_s, i.F_AddsName1}, {u"note"_s, i.F_Note},
            {u"flag"_s, i.F_Flag}, {u"packChild"_s, i.F_IfPackChild}, {u"lowLimit"_s, i.F_IfLowLimitRoomPrice},
            {u"flower"_s, i.F_FlowerFlag}, {u"settle"_s, i.F_SettleFlag}, {u"payWay"_s, i.F_PayWayName},
            {u"authorizer"_s, i.F_AuthorizeClerkName}, {u"record"_s, recordToJson(i.Record)}});
    }
    const QJsonObject o{{u"room"_s, g.RoomNo},
                        {u"bill"_s, g.MasterID},
                        {u"reserveClerk"_s, g.ReserveClerk},
                        {u"inputGroup"_s, g.InputGroupID},
                        {u"lowLimit"_s, g.LowLimitMoney},
                        {u"settleMode"_s, g.SettleMode},
                        {u"printGroup"_s, g.PrintGroupID},
                        {u"runnerNo"_s, g.RunnerNo},
                        {u"runner"_s, g.RunnerName},
                        {u"groupTotal"_s, money(g.GroupTotal)},
                        {u"flowerTotal"_s, money(g.FlowerTotal)},
                        {u"amountDue"_s, money(g.AmountDue)},
                        {u"lowLimitReached"_s, g.LowLimitReached},
                        {u"items"_s, items}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Missing or mistyped keys take the QJsonValue defaults (empty text, 0, false). Bytes that are not
// a JSON object give a group with no items.
DispatchGroup TicketGroupFromJson(const QByteArray& json) {
    DispatchGroup g;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    g.RoomNo = o[u"room"_s].toString();
    g.MasterID = o[u"bill"_s].toString();
    g.ReserveClerk = o[u"reserveClerk"_s].toString();
    g.InputGroupID = o[u"inputGroup"_s].toString();
    g.LowLimitMoney = o[u"lowLimit"_s].toInt();
    g.SettleMode = static_cast<qint16>(o[u"settleMode"_s].toInt());
    g.PrintGroupID = o[u"printGroup"_s].toString();
    g.RunnerNo = o[u"runnerNo"_s].toString();
    g.RunnerName = o[u"runner"_s].toString();
    g.GroupTotal = money(o[u"groupTotal"_s]);
    g.FlowerTotal = money(o[u"flowerTotal"_s]);
    g.AmountDue = money(o[u"amountDue"_s]);
    g.LowLimitReached = o[u"lowLimitReached"_s].toBool();
    for (const QJsonValue& v : o[u"items"_s].toArray()) {
        const QJsonObject j = v.toObject();
        GroupItem i;
        // The id comes back from its decimal text, and a missing or bad value gives 0.
        i.F_ID = j[u"id"_s].toString().toLongLong();
        i.FoodName = j[u"name"_s].toString();
        i.F_Price = money(j[u"price"_s]);
        i.F_Quantity = money(j[u"quantity"_s]);
        i.F_Money = money(j[u"money"_s]);
        i.F_Monad = j[u"unit"_s].toString();
        i.F_InputTime = j[u"input"_s].toString();
        i.F_InputClerk = j[u"inputClerk"_s].toString();
        i.F_TransClerkNo = j[u"runnerNo"_s].toString();
        i.F_TransClerk = j[u"runner"_s].toString();
        i.F_AddsName1 = j[u"flavour"_s].toString();
        i.F_Note = j[u"note"_s].toString();
        i.F_Flag = j[u"flag"_s].toString();
        i.F_IfPackChild = j[u"packChild"_s].toInt();
        i.F_IfLowLimitRoomPrice = j[u"lowLimit"_s].toInt();
        i.F_FlowerFlag = j[u"flower"_s].toInt();
        i.F_SettleFlag = j[u"settle"_s].toInt();
        i.F_PayWayName = j[u"payWay"_s].toString();
        i.F_AuthorizeClerkName = j[u"authorizer"_s].toString();
        // The fields come back as QString values under their saved names.
        i.Record = recordFromJson(j[u"record"_s].toArray());
        g.Items.append(i);
    }
    return g;
}

}  // namespace servora
