/*
 * Books a member's gift credit given back for a returned item, either by posting the record to the
 * central member service or by writing the venue database. The central path builds the record's
 * JSON by hand in a fixed member order, encodes it as GBK then Base64, wraps it in {"DATA":...},
 * sends it through MemberGifts and treats EC 0 as success. For a return, the local path finds the
 * original sale line and gives the credit back to the line it was taken from, or spreads it over
 * the lines of its multi-deduction group. It then inserts the return line itself.
 * BookVipGiftReturn loads the center settings first and picks the path.
 */
#include "members/giftreturn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "members/assignnewid.h"
#include "platform/core/gbk.h"
#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A JSON string literal with its quotes and escapes.
QString jsonString(const QString& text) {
    // Serialising a one-element array gives ["..."], so dropping the first and last characters
    // leaves the quoted, escaped string; for example, a"b becomes "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QString inner = QString::fromUtf8(array);
    return inner.mid(1, inner.size() - 2);
}

// An empty id becomes a null variant, so the column is stored as NULL rather than as empty text.
QVariant idOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

void giveBack(DbConnection& db, const QString& creditLine, Money amount) {
    // Adds the amount to the credit line's balance; callers pass a positive amount to give credit
    // back.
    SqlQuery q(db, u"Update VIP_KaZengXianGouDetail  Set VKZXGD_KaZengBalance=VKZXGD_KaZengBalance + ? Where VKZXGD_ID=?"_s);
    q.bind(amount.toText()).bind(creditLine).exec();
}

// An insert of one row whose key is `keyColumn`: named and bound when the station drew the
// key, left out when the database assigns it (SQL Server refuses any value, even NULL, for an
// identity column).
class KeyedInsert {
public:
    KeyedInsert(TSysset& sys, const QString& table, const QString& keyColumn, const QString& columns,
                const QString& marks)
        : query_(sys.venueDb) {
        // AssignNewId runs before the SQL is built, because its answer decides whether the key
        // column appears at all.
        const std::optional<qint64> id = AssignNewId(sys, table, keyColumn);
        if (id) {
            query_.setSql(u"Insert Into "_s + table + u" ("_s + keyColumn + u","_s + columns +
                          u") Values (?,"_s + marks + u")"_s);
            // The key is bound first to match the leading ? placed before the caller's marks;
            // callers then bind the other values in the order of columns.
            query_.bind(*id);
        } else {
            query_.setSql(u"Insert Into "_s + table + u" ("_s + columns + u") Values ("_s + marks + u")"_s);
        }
    }
    SqlQuery& query() { return query_; }

private:
    SqlQuery query_;
};

void addSpreadRow(TSysset& sys, const QString& creditLine, const QString& multId, Money amount) {
    // Records how much of a multi-deduction group went back to one credit line; callers pass that
    // amount negated.
    KeyedInsert insert(sys, u"VIP_KaZengXianGouDetail_MultDec"_s, u"VKZXGDM_ID"_s,
                       u"VKZXGDM_VKZXGD_ID,VKZXGDM_MultID,VKZXGDM_JinE"_s, u"?,?,?"_s);
    insert.query().bind(creditLine).bind(multId).bind(amount.toText()).exec();
}

}  // namespace

QByteArray Base64Encode(const QByteArray& bytes) { return bytes.toBase64(); }

QString CentralRecordJson(const VipGiftRecord& input, int centerSiteId) {
    // Texts are cut to their field sizes first, so the service gets the same lengths as the local
    // record.
    const VipGiftRecord r = input.fitted();
    QStringList members;
    // Joining the members by hand keeps the written order; a QJsonObject would sort the keys.
    auto text = [&](const char16_t* name, const QString& value) {
        members << u"\""_s + QString::fromUtf16(name) + u"\":"_s + jsonString(value);
    };
    auto number = [&](const char16_t* name, qint64 value) {
        members << u"\""_s + QString::fromUtf16(name) + u"\":"_s + QString::number(value);
    };
    text(u"VipID", r.VipID);
    text(u"SysDate", r.SysDate);
    text(u"DateTime", r.DateTime);
    text(u"Descript", r.Descript);
    number(u"DRMoney", r.DRMoney);
    text(u"FolioMasterID", r.FolioMasterID);
    text(u"RoomNo", r.RoomNo);
    number(u"InputGroupID", r.InputGroupID);
    text(u"InputGroupID_BeforeReturn", r.InputGroupID_BeforeReturn);
    text(u"ClerkName", r.ClerkName);
    text(u"FoodNo", r.FoodNo);
    text(u"FoodName", r.FoodName);
    number(u"FoodPrice", r.FoodPrice);
    number(u"FoodQuantity", r.FoodQuantity);
    // CSID comes last and is the venue's id at the central service, not a field of the record.
    number(u"CSID", centerSiteId);
    return u"{"_s + members.join(u',') + u"}"_s;
}

QByteArray CentralRequestBody(const VipGiftRecord& record, int centerSiteId) {
    // The order is JSON text, then GBK bytes, then Base64. Base64 output has no quote or
    // backslash, so it can sit between the quotes without escaping.
    const QByteArray data = Base64Encode(toGbk(CentralRecordJson(record, centerSiteId)));
    return "{\"DATA\":\"" + data + "\"}";
}

bool BookVipGiftReturnCentral(const MemberGifts& gifts, const VipGiftRecord& record, QString* error) {
    const QByteArray reply = gifts.send(CentralRequestBody(record, gifts.settings.CenterSiteId));
    QJsonParseError parse{};
    // The reply is decoded from GBK before parsing. An empty body, which is what HttpGetUrl
    // answers on failure or timeout, invalid JSON or a non-object all count as unreachable.
    const QJsonDocument doc = QJsonDocument::fromJson(fromGbk(reply).toUtf8(), &parse);
    if (reply.isEmpty() || parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) *error = QString::fromUtf16(kMemberCenterUnreachable);
        return false;
    }
    const QJsonObject answer = doc.object();
    const QJsonValue ec = answer.value(u"EC"_s);
    // EC may arrive as a number or as a string, and both are turned to text, so 0 and "0" both
    // mean success.
    const QString code = ec.isDouble() ? QString::number(ec.toInteger()) : ec.toString();
    if (code == u"0"_s) return true;
    // Any other code answers EM as text, which is empty when EM is absent.
    if (error) *error = answer.value(u"EM"_s).toVariant().toString();
    return false;
}

bool BookVipGiftReturnLocal(TSysset& sys, const VipGiftRecord& input, QString* error) {
    const VipGiftRecord r = input.fitted();
    DbConnection& db = sys.venueDb;
    // Only this read turns a DbError into false with an error text; every later statement lets
    // DbError through to the caller.
    try {
        SqlQuery templ(db, u"Select * from VipMobileMsgSet  Where (MMS_No=22 ) And (MMS_UsedFlag=1)"_s);
        templ.exec();
        templ.finish();
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    QString usedLine;
    QString multId;
    // A negative DRMoney marks a return; only then is the sale line found by the returned item's
    // input group and item number.
    if (r.DRMoney < 0) {
        SqlQuery use(db, u"Select VKZXGD_ID,VKZXGD_KouKaZeng_VKZXGD_ID,VKZXGD_KouKaZeng_MultID  From VIP_KaZengXianGouDetail  Where (VKZXGD_F_InputGroupID=?) And (VKZXGD_FoodNo=?) And (VKZXGD_DRMoney>0)"_s);
        use.bind(r.InputGroupID_BeforeReturn).bind(r.FoodNo).exec();
        // Only the first matching sale line is used.
        const bool found = use.next();
        if (found) {
            usedLine = use.text(u"VKZXGD_KouKaZeng_VKZXGD_ID"_s).trimmed();
            multId = use.text(u"VKZXGD_KouKaZeng_MultID"_s).trimmed();
        }
        use.finish();
        if (found) {
            // The amount to give back is price times the negated quantity, e.g. price 30 and
            // quantity -2 give -30 * -2 = 60.
            Money rest = Money::fromWhole(-qint64(r.FoodPrice) * r.FoodQuantity);
            // A sale that took its credit from a single line gets the whole amount back there.
            if (!usedLine.isEmpty()) giveBack(db, usedLine, rest);
            if (!multId.isEmpty()) {
                // For a multi-line deduction, the lines that still hold a positive net amount in
                // the group are read in id order.
                SqlQuery spread(db, u"Select VKZXGDM_VKZXGD_ID,Sum(VKZXGDM_JinE) JinE  From VIP_KaZengXianGouDetail_MultDec  Where (VKZXGDM_MultID=?) Group By VKZXGDM_VKZXGD_ID Having (Sum(VKZXGDM_JinE)>0) Order By VKZXGDM_VKZXGD_ID"_s);
                spread.bind(multId).exec();
                // All rows are collected first, and the updates run only after the read is over.
                QList<std::pair<QString, Money>> lines;
                while (spread.next())
                    lines.append({spread.text(u"VKZXGDM_VKZXGD_ID"_s).trimmed(), spread.money(u"JinE"_s)});
                for (const auto& [line, jinE] : lines) {
                    // Each line gets back at most its net amount until rest is covered. With lines
                    // holding 40 and 50 and rest 60, the first line gets 40, rest drops to 20, and
                    // the second line gets 20. A negative spread row written for each line lowers
                    // its net in the group.
                    if (jinE >= rest) {
                        giveBack(db, line, rest);
                        addSpreadRow(sys, line, multId, -rest);
                        break;
                    }
                    giveBack(db, line, jinE);
                    addSpreadRow(sys, line, multId, -jinE);
                    rest -= jinE;
                }
            }
        }
    }
    // The return line itself: flag 'D', CRMoney 0 and IfWriteOff 0 are fixed in the marks. DRMoney
    // is bound as given and Balance as its negation, and the credit-line and group ids go in as
    // NULL when none was found.
    KeyedInsert insert(sys, u"VIP_KaZengXianGouDetail"_s, u"VKZXGD_ID"_s,
                       u"VCM_ID,VKZXGD_Flag,VKZXGD_SysDate,"
                       u"VKZXGD_DateTime,VKZXGD_FolioMasterID,VKZXGD_RoomNo,VKZXGD_Descript,VKZXGD_CRMoney,"
                       u"VKZXGD_DRMoney,VKZXGD_Balance,VKZXGD_F_InputGroupID,VKZXGD_IfWriteOff,VKZXGD_ClerkName,"
                       u"VKZXGD_KouKaZeng_VKZXGD_ID,VKZXGD_KouKaZeng_MultID,VKZXGD_FoodNo,VKZXGD_FoodName,"
                       u"VKZXGD_FoodPrice,VKZXGD_FoodQuantity"_s,
                       u"?,'D',?,?,?,?,?,0,?,?,?,0,?,?,?,?,?,?,?"_s);
    insert.query()
        .bind(r.VipID)
        .bind(r.SysDate)
        .bind(r.DateTime)
        .bind(r.FolioMasterID)
        .bind(r.RoomNo)
        .bind(r.Descript)
        .bind(r.DRMoney)
        .bind(-r.DRMoney)
        .bind(r.InputGroupID)
        .bind(r.ClerkName)
        .bind(idOrNull(usedLine))
        .bind(idOrNull(multId))
        .bind(r.FoodNo)
        .bind(r.FoodName)
        .bind(r.FoodPrice)
        .bind(int(r.FoodQuantity))
        .exec();
    return true;
}

bool BookVipGiftReturn(TSysset& sys, MemberGifts& gifts, const VipGiftRecord& record, QString* error) {
    // The settings are read only on the first call for this MemberGifts; later bookings reuse
    // them.
    LoadVipCenterSettings(sys, gifts.settings);
    if (gifts.settings.VipWithCenter) return BookVipGiftReturnCentral(gifts, record, error);
    return BookVipGiftReturnLocal(sys, record, error);
}

}  // namespace servora
