/*
 * Turns a query row into a GroupItem, reading only the columns the row carries, so rows from
 * queries that select different columns all go through the one reader. DispatchGroup::itemIds
 * lists the ids of the items a group holds.
 */
#include "dispatch/dispatchgroup.h"

#include "link/db/query.h"

using namespace Qt::StringLiterals;

namespace servora {

GroupItem GroupItem::fromRecord(const QSqlRecord& record) {
    GroupItem item;
    item.Record = record;
    auto has = [&](const QString& name) { return record.indexOf(name) >= 0; };
    auto text = [&](const QString& name) {
        const QVariant v = record.value(name);
        // A NULL column becomes an empty QString, so absent and NULL texts read alike.
        return v.isNull() ? QString() : v.toString();
    };
    // Flags go through VariantToInt with the column name, which is where a non-numeric flag raises
    // the DbError the header speaks of; money columns go through Money::fromVariant.
    auto integer = [&](const QString& name) { return VariantToInt(record.value(name), name); };
    auto money = [&](const QString& name) { return Money::fromVariant(record.value(name)); };

    // toLongLong gives 0 for a value it cannot convert, without raising anything.
    if (has(u"F_ID"_s)) item.F_ID = record.value(u"F_ID"_s).toLongLong();
    // The statements alias the indented name as FoodName. F_FoodName is read only when that alias
    // is absent, so a row with both keeps the indented one.
    if (has(u"FoodName"_s)) item.FoodName = text(u"FoodName"_s);
    else if (has(u"F_FoodName"_s)) item.FoodName = text(u"F_FoodName"_s);
    if (has(u"F_Price"_s)) item.F_Price = money(u"F_Price"_s);
    if (has(u"F_Quantity"_s)) item.F_Quantity = money(u"F_Quantity"_s);
    if (has(u"F_Money"_s)) item.F_Money = money(u"F_Money"_s);
    if (has(u"F_Monad"_s)) item.F_Monad = text(u"F_Monad"_s);
    if (has(u"F_InputTime"_s)) item.F_InputTime = text(u"F_InputTime"_s);
    if (has(u"F_InputClerk"_s)) item.F_InputClerk = text(u"F_InputClerk"_s);
    if (has(u"F_TransClerkNo"_s)) item.F_TransClerkNo = text(u"F_TransClerkNo"_s);
    if (has(u"F_TransClerk"_s)) item.F_TransClerk = text(u"F_TransClerk"_s);
    if (has(u"F_AddsName1"_s)) item.F_AddsName1 = text(u"F_AddsName1"_s);
    if (has(u"F_Note"_s)) item.F_Note = text(u"F_Note"_s);
    if (has(u"F_Flag"_s)) item.F_Flag = text(u"F_Flag"_s);
    if (has(u"F_IfPackChild"_s)) item.F_IfPackChild = integer(u"F_IfPackChild"_s);
    if (has(u"F_IfLowLimitRoomPrice"_s)) item.F_IfLowLimitRoomPrice = integer(u"F_IfLowLimitRoomPrice"_s);
    if (has(u"F_FlowerFlag"_s)) item.F_FlowerFlag = integer(u"F_FlowerFlag"_s);
    if (has(u"F_SettleFlag"_s)) item.F_SettleFlag = integer(u"F_SettleFlag"_s);
    if (has(u"F_PayWayName"_s)) item.F_PayWayName = text(u"F_PayWayName"_s);
    if (has(u"F_AuthorizeClerkName"_s)) item.F_AuthorizeClerkName = text(u"F_AuthorizeClerkName"_s);
    return item;
}

// The ids follow the order of Items, duplicates included; an empty group gives an empty list.
QList<qint64> DispatchGroup::itemIds() const {
    QList<qint64> ids;
    ids.reserve(Items.size());
    for (const GroupItem& item : Items) ids << item.F_ID;
    return ids;
}

}  // namespace servora
