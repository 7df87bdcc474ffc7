/*
 * Returns all or part of one Folio row. It first reads the server time, the room's print location
 * and the source row, and may book the member's gift-card credit back. It then works out negative
 * flower commission shares. Inside one transaction it reads again what can still be returned,
 * inserts a negative copy of the row, updates the bill's payments and totals, raises the source's
 * returned quantity and lowers the giving clerk's free allowance. A central gift refund is booked
 * before the transaction, so a failure after it is written to the error file with refundNote for
 * checking by hand.
 */
#include "returns/returnfolioitem.h"

#include <QDateTime>
#include <QSqlRecord>

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "members/giftreturn.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"
#include "platform/core/textutil.h"
#include "returns/masterpayments.h"
#include "returns/returnrecord.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Integer reading of a number column, halves away from zero.
qint64 asInteger(Money value) {
    // Rounds on the raw fixed-point units, so 2.5 reads as 3 and -2.5 as -3; the sign is handled
    // apart because integer division truncates toward zero.
    const qint64 units = value.units();
    const qint64 scale = Money::kScale;
    return units >= 0 ? (units + scale / 2) / scale : -((-units + scale / 2) / scale);
}

// Digits past the fourth decimal of the product are cut toward zero by the integer division; 25 ×
// 2 gives 50, and -2 × 25 gives -50.
Money times(Money price, Money quantity) {
    // Both have four decimals at most; the product is kept exact to four.
    return Money::fromUnits(price.units() * quantity.units() / Money::kScale);
}

// A NULL column is bound as an empty string; any other value is bound as its text.
QVariant textOrNull(const QSqlRecord& r, const QString& field) {
    const QVariant v = r.value(field);
    return v.isNull() ? QVariant(u""_s) : QVariant(v.toString());
}

// Whole percentages read from one commission setting row; found stays false when no setting
// matches the food.
struct CommissionShares {
    bool found = false;
    int dingFang = 0, daiFang = 0, benRen = 0, lingDui = 0, gongSi = 0, sale = 0;
};

// The promoter's template id decides the query. With a template, settings limited to that template
// (LimitTPFA=1) come first, then the unlimited ones (LimitTPFA=0). Without one, only the unlimited
// settings are read. Only the first row the query yields is used.
CommissionShares commissionShares(DbConnection& db, const QString& promoter, const QString& foodNo) {
    CommissionShares shares;
    QString templateId;
    {
        SqlQuery q(db, u"Select GGTMP_ID From RS_DangAn  Where DA_ID=?"_s);
        q.bind(promoter).exec();
        if (q.next()) templateId = q.text(u"GGTMP_ID"_s).trimmed();
    }
    // The unlimited part is the whole query without a template and the tail of the Union All with
    // one, so its single FoodNo placeholder is bound in both cases.
    const QString open = u"Select GGHDTCS.*  From GongGuanHuaDanTiChengSet GGHDTCS  Where (GGHDTCS_LimitTPFA=0)  And (GGHDTCS.GGHDTCS_FoodNo=?)"_s;
    SqlQuery q(db);
    if (!templateId.isEmpty()) {
        q.setSql(u"Select GGHDTCS.*  From GongGuanHuaDanTiChengSet GGHDTCS INNER JOIN GongGuanHuaDanTiChengTPFA GGHDTCTPFA "
                 u"ON GGHDTCS.GGHDTCS_ID=GGHDTCTPFA.GGHDTCS_ID Where (GGHDTCS_LimitTPFA=1) And (GGHDTCTPFA.GGTMP_ID=?) "
                 u"And (GGHDTCS.GGHDTCS_FoodNo=?) Union All "_s + open);
        q.bind(templateId).bind(foodNo).bind(foodNo);
    } else {
        q.setSql(open);
        q.bind(foodNo);
    }
    q.exec();
    if (!q.next()) return shares;
    shares.found = true;
    shares.dingFang = q.toInt(u"GGHDTCS_DingFangRen"_s);
    shares.daiFang = q.toInt(u"GGHDTCS_DaiFangRen"_s);
    shares.benRen = q.toInt(u"GGHDTCS_BenRen"_s);
    shares.lingDui = q.toInt(u"GGHDTCS_LingDui"_s);
    shares.gongSi = q.toInt(u"GGHDTCS_GongSi"_s);
    shares.sale = q.toInt(u"GGHDTCS_Sale"_s);
    q.finish();
    return shares;
}

// A share of a negative base mirrors the share the sale earned: rounding the negative
// amount directly would truncate it toward zero (14.85 earned 15, -14.85 would give back
// only 14).
int share(int percent, Money base) {
    // The percent is applied to the positive amount and rounded half up, then negated: a base of
    // -50 at 30 percent gives 15 earned and -15 back.
    const int earned = RoundHalfUp(Money::fromUnits(-base.units() * percent / 100).toDouble());
    return -earned;
}

// The gift's DRMoney is negative on a refund, so it is negated for the note; the caller appends
// the error text.
QString refundNote(const VipGiftRecord& r) {
    return u"会员 "_s + r.VipID + u" 卡赠 "_s + QString::number(-r.DRMoney) + u" 元已由会员中心退回,但退单组 "_s +
           QString::number(r.InputGroupID) + u" (原落单组 "_s + r.InputGroupID_BeforeReturn +
           u") 没有保存,请手工核对: "_s;
}

}  // namespace

// Each exit before the commit writes no Folio row. A central gift refund that was already booked
// is not undone here; it is only logged.
ReturnRowOutcome ReturnFolioItem(TSysset& sys, MemberGifts& gifts, const ReturnRowRequest& request,
                                 const std::function<void()>& firstWrite) {
    DbConnection& db = sys.venueDb;
    Prompter& prompter = sys.prompter();
    // The server time and the print location are read before anything else, so a database error
    // here ends the return with nothing booked or written.
    QDateTime now;
    QString printLocate;
    QSqlRecord src;
    try {
        now = ServerNow(sys);
        SqlQuery locate(db, u"Select R_PrintLocate  From OK_Room R INNER JOIN Master MT ON R.R_No=MT.R_No  "
                            u"INNER JOIN Folio F ON MT.MT_ID=F.MT_ID  Where F.F_ID=?"_s);
        locate.bind(request.fId).exec();
        if (locate.next()) printLocate = locate.text(u"R_PrintLocate"_s);
        locate.finish();
    } catch (const DbError& e) {
        prompter.ShowPrompt(e.text());
        return ReturnRowOutcome::Failed;
    }
    {
        SqlQuery source(db, u"Select MT.R_No,F.*  from Master MT INNER JOIN Folio F ON MT.MT_ID=F.MT_ID  Where F.F_ID=?"_s);
        source.bind(request.fId);
        // The row is read apart from the locking read below because its columns are copied into
        // the return row and the gift record.
        if (!SafeOpen(sys, source) || !source.next()) return ReturnRowOutcome::NotFound;
        src = source.record();
        source.finish();
    }
    auto text = [&](const char16_t* field) { return src.value(QString::fromUtf16(field)).toString(); };
    auto money = [&](const char16_t* field) { return Money::fromVariant(src.value(QString::fromUtf16(field))); };
    auto integer = [&](const char16_t* field) { return src.value(QString::fromUtf16(field)).toInt(); };

    // The trimmed flag drives the member refund and the payment recalculation; the untrimmed one
    // is compared for the clerk allowance.
    const QString flagUntrimmed = text(u"F_Flag");
    const QString flag = flagUntrimmed.trimmed();
    const QString vipId = text(u"F_VIPID").trimmed();
    const Money price = money(u"F_Price");
    const QString masterId = text(u"MT_ID");
    // The return row carries the negated quantity: returning 2 writes F_Quantity -2.
    const Money newQuantity = -request.quantity;

    // The gift credit goes back only for a row flagged F with free type 2 that is not a package
    // child and has a member id.
    const bool memberRefund = flag == u"F"_s && integer(u"F_FreeType") == 2 && integer(u"F_IfPackChild") == 0 &&
                              !vipId.isEmpty();
    VipGiftRecord gift;
    if (memberRefund) {
        gift.VipID = text(u"F_VIPID");
        try {
            gift.SysDate = BusinessDate(sys);
        } catch (const DbError& e) {
            prompter.ShowPrompt(e.text());
            return ReturnRowOutcome::Failed;
        }
        gift.DateTime = now.toString(u"yyyy-MM-dd hh:mm"_s);
        gift.Descript = u"退卡赠消费"_s;
        // Quantity and price are each rounded to integers before multiplying: 2 at 25 gives
        // DRMoney -50, and 1.5 at 25 reads as 2 × 25, so -50.
        gift.DRMoney = qint32(-asInteger(request.quantity) * asInteger(price));
        gift.FolioMasterID = masterId;
        gift.RoomNo = text(u"R_No");
        gift.InputGroupID = request.returnGroupId;
        gift.InputGroupID_BeforeReturn = text(u"F_InputGroupID");
        gift.ClerkName = sys.CurClerkName;
        gift.FoodNo = text(u"FD_No");
        gift.FoodName = text(u"F_FoodName");
        gift.FoodPrice = qint32(asInteger(price));
        gift.FoodQuantity = qint16(-asInteger(request.quantity));
    }
    // The settings are loaded on every call; VipWithCenter then decides between the central
    // booking here and the local one inside the transaction.
    LoadVipCenterSettings(sys, gifts.settings);
    const bool central = memberRefund && gifts.settings.VipWithCenter;
    // The central service is asked before the transaction: no lock waits on the network.
    if (central) {
        QString error;
        if (!BookVipGiftReturnCentral(gifts, gift, &error)) {
            prompter.ShowPrompt(error);
            // A refused central refund returns before any write, so nothing needs logging.
            return ReturnRowOutcome::RefundRefused;
        }
    }

    // Commission shares of a flower item, from the negative amount.
    int hdtc[6] = {0, 0, 0, 0, 0, 0};
    const QString promoter = text(u"F_CXMT_No").trimmed();
    try {
        if (integer(u"F_FlowerFlag") > 0 && !promoter.isEmpty()) {
            const CommissionShares s = commissionShares(db, promoter, text(u"FD_No"));
            if (s.found) {
                // The base is the negative quantity times the price, so each share comes out
                // negative.
                const Money base = times(newQuantity, price);
                hdtc[0] = share(s.dingFang, base);
                hdtc[1] = share(s.daiFang, base);
                hdtc[2] = share(s.benRen, base);
                hdtc[3] = share(s.lingDui, base);
                hdtc[4] = share(s.gongSi, base);
                hdtc[5] = share(s.sale, base);
            }
        }
    } catch (const DbError& e) {
        prompter.ShowPrompt(e.text());
        if (central) AppendErrorLine(sys.LogDir, sys.clock().now(), u"ReturnFolioItem Error:"_s, refundNote(gift) + e.text());
        return ReturnRowOutcome::Failed;
    }

    try {
        Transaction tx(db);
        // firstWrite runs before the locking read, so a record written by it is dropped together
        // with the row if the quantity check fails.
        if (firstWrite) firstWrite();

        // What is left of the source row now, whoever returned it meanwhile.
        SqlQuery left(db, u"Select F_Quantity - F_ReturnedQuantity Remaining, F_ReturnedQuantity From Folio"_s +
                              (db.dialect().isSqlServer() ? u" WITH(UPDLOCK,ROWLOCK)"_s : QString()) +
                              u" Where F_ID=?"_s);
        left.bind(request.fId).exec();
        if (!left.next()) return ReturnRowOutcome::NotFound;
        const Money remaining = left.money(u"Remaining"_s);
        const qint64 returnedBefore = asInteger(left.money(u"F_ReturnedQuantity"_s));
        left.finish();
        // With 3 ordered and 2 already returned, 1 remains; a request for 2 is refused and the
        // transaction is left without a commit.
        if (request.quantity > remaining) {
            prompter.ShowPrompt(text(u"F_FoodName").trimmed() + u" 只剩 "_s + remaining.toText() +
                                u" 可退,已有别处先退了,本次退单没有保存!"_s);
            if (central)
                AppendErrorLine(sys.LogDir, sys.clock().now(), u"ReturnFolioItem Error:"_s,
                                refundNote(gift) + u"可退数量不足"_s);
            return ReturnRowOutcome::TooMuch;
        }

        // The local booking runs after the quantity check and inside the transaction, so it shares
        // the transaction's outcome.
        if (memberRefund && !central) {
            QString error;
            if (!BookVipGiftReturnLocal(sys, gift, &error)) {
                prompter.ShowPrompt(error);
                return ReturnRowOutcome::RefundRefused;
            }
        }

        const int autoFreed = integer(u"F_AutoFreed");
        const QString sourcePrinter = text(u"F_PrinterNo");
        // Placeholders and binds must stay in the same order. The literals after the first 34
        // placeholders fill F_AddsName1/2 (''), F_SingleDiscounted, F_IfPrinted and F_IfTransed
        // (0), and F_ReceivedFlag (1). Further on, F_BanCi is 0 and F_PointNo and
        // F_AuthorizeClerkName are ''.
        SqlQuery insert(db,
            u"Insert Into Folio (MT_ID,FD_No,F_FoodName,F_Monad,F_InputClerkNo,F_InputClerk,F_SaleClerkNo,F_SaleClerk,"
            u"F_GroupID,F_FreeClerkNo,F_FreeClerkName,F_FreeLevelID,F_FreeLevelSetID,F_ParentFoodNo,F_LimitDisRate,"
            u"F_CXMT_No,F_CXMT_Name,F_Price,F_VipPrice,F_DisRate,F_CanDiscount,F_IfLowLimitRoomPrice,F_IfPack,"
            u"F_IfPackChild,F_AutoFreed,F_OpenRoomFoodFlag,F_FlowerFlag,F_Flag,F_Quantity,F_DingFangXianChouE,"
            u"F_CXMTDuoChouE,F_CXMTDanChouE,F_SaleXianChouE,F_AutoFreeCount,F_AddsName1,F_AddsName2,"
            u"F_SingleDiscounted,F_IfPrinted,F_IfTransed,F_ReceivedFlag,F_InputTime,F_InputLocate,F_PrinterNo,"
            u"F_InputGroupID,F_InputGroupCount,F_BanCi,F_PointNo,F_ReturnReason,F_AuthorizeClerkName,F_Note,"
            u"F_CancelCheckOutTimes,F_Return_OldFolioID,F_Return_OldSettleID,F_HDTC_DingFangRen,F_HDTC_DaiFangRen,"
            u"F_HDTC_CuXiaoBenRen,F_HDTC_LingDui,F_HDTC_GongSi,F_HDTC_Sale,F_VIPID,F_VIPCardNo,F_VIPName,"
            u"F_VIPTypeName) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'','',"
            u"0,0,0,1,?,?,?,?,?,0,'',?,'',?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
        for (const char16_t* field : {u"MT_ID", u"FD_No", u"F_FoodName", u"F_Monad", u"F_InputClerkNo", u"F_InputClerk",
                                      u"F_SaleClerkNo", u"F_SaleClerk", u"F_GroupID", u"F_FreeClerkNo",
                                      u"F_FreeClerkName", u"F_FreeLevelID", u"F_FreeLevelSetID", u"F_ParentFoodNo"})
            insert.bind(textOrNull(src, QString::fromUtf16(field)));
        // A number column copied "as text": an empty value stays empty (NULL).
        const QVariant limit = src.value(u"F_LimitDisRate"_s);
        insert.bind(limit.isNull() || limit.toString().isEmpty() ? QVariant() : QVariant(Money::fromVariant(limit).toText()));
        insert.bind(textOrNull(src, u"F_CXMT_No"_s)).bind(textOrNull(src, u"F_CXMT_Name"_s));
        insert.bind(price.toText()).bind(money(u"F_VipPrice").toText()).bind(money(u"F_DisRate").toText());
        for (const char16_t* field : {u"F_CanDiscount", u"F_IfLowLimitRoomPrice", u"F_IfPack", u"F_IfPackChild",
                                      u"F_AutoFreed", u"F_OpenRoomFoodFlag", u"F_FlowerFlag"})
            insert.bind(integer(field));
        insert.bind(flag).bind(newQuantity.toText());
        // The source's commission amounts are rounded to integers and negated.
        for (const char16_t* field : {u"F_DingFangXianChouE", u"F_CXMTDuoChouE", u"F_CXMTDanChouE", u"F_SaleXianChouE"})
            insert.bind(-asInteger(money(field)));
        // F_AutoFreeCount is copied only for an auto-freed row; otherwise it is 0.
        insert.bind(autoFreed != 0 ? integer(u"F_AutoFreeCount") : 0);
        // The printer number is the source printer's first character followed by the room's print
        // location: "K1" and "03" give "K03".
        insert.bind(ReturnTimeText(now)).bind(u"收银"_s).bind(QString(sourcePrinter.left(1) + printLocate));
        // A single-row return stores 0 as its group count; a list of 3 stores 3.
        insert.bind(request.returnGroupId).bind(request.rowCount <= 1 ? 0 : request.rowCount);
        insert.bind(request.reason.isNull() ? u""_s : request.reason);
        insert.bind(QString(text(u"F_Note") + sys.CurClerkName + u"[退]"_s));
        // F_Return_OldFolioID links the copy to its source; the sign-off list joins on it.
        insert.bind(request.cancelCheckOutTimes).bind(request.fId).bind(textOrNull(src, u"F_SettleID"_s));
        for (int value : hdtc) insert.bind(value);
        if (memberRefund) {
            for (const char16_t* field : {u"F_VIPID", u"F_VIPCardNo", u"F_VIPName", u"F_VIPTypeName"})
                insert.bind(textOrNull(src, QString::fromUtf16(field)));
        } else {
            for (int i = 0; i < 4; ++i) insert.bind(QVariant());
        }
        insert.exec();

        // Payments are recalculated only for an F row with a member id, whatever its free type.
        if (flag == u"F"_s && !vipId.isEmpty()) RecalcMasterPayments(sys, masterId);
        // The bill's figures follow the return in the same transaction, so the board and
        // the consumption viewer never show the returned amount as still owed.
        const Money returnedValue = times(price, request.quantity);
        // The master is reduced by the returned value at two decimals and by that value times the
        // row's F_DisRate: 2 at 25 gives 50.00, and with a rate of 0.8 gives 40.00.
        TakeReturnOffMaster(sys, masterId, flag, integer(u"F_IfPackChild") != 0, returnedValue.toText(2),
                            times(returnedValue, money(u"F_DisRate")).toText(2));
        RecalcMasterFoodTotals(sys, masterId);

        SqlQuery returned(db, u"Update Folio Set F_ReturnedQuantity=? Where F_ID=?"_s);
        // The returned quantity is stored as an integer: 1 before plus 2 now writes 3.
        returned.bind(returnedBefore + asInteger(request.quantity)).bind(request.fId).exec();

        const QString freeClerk = text(u"F_FreeClerkNo").trimmed();
        // The day and month allowances are both lowered by the same returned value.
        if (flagUntrimmed == u"F"_s && !freeClerk.isEmpty()) {
            const QString amount = times(price, request.quantity).toText();
            try {
                SqlQuery allowance(db, u" Update Clerk Set C_DayFreeMoney=C_DayFreeMoney - ? ,C_MonthFreeMoney=C_MonthFreeMoney - ? Where C_No=?"_s);
                allowance.bind(amount).bind(amount).bind(freeClerk).exec();
            } catch (const DbError&) {
                // The allowance is a courtesy figure; the return stands without it.
            }
        }
        tx.commit();
        return ReturnRowOutcome::Returned;
    } catch (const DbError& e) {
        prompter.ShowPrompt(u"退单没有保存: "_s + e.text());
        if (central) AppendErrorLine(sys.LogDir, sys.clock().now(), u"ReturnFolioItem Error:"_s, refundNote(gift) + e.text());
        return ReturnRowOutcome::Failed;
    }
}

}  // namespace servora
