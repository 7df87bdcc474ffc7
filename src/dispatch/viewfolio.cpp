/*
 * Backs the consumption viewer for one bill. open reads the header from Master joined with
 * RoomType, then the VIP card type name, and calls reload, which fetches the item rows either
 * summed per item and price or one per Folio line, depending on detail_. The public currentRow
 * picks the row that returnEnabled, reprintEnabled, startReturn and reprint act on. Each of these
 * first checks detail mode and the row range, so summed rows never offer a return or a reprint.
 * startReturn rereads the whole bill after a confirmed return, so the header totals and the lines
 * agree.
 */
#include "dispatch/viewfolio.h"

#include <QDateTime>

#include "dispatch/groupprint.h"
#include "dispatch/reprint.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Renders a money column with 0 decimals, as the header's totals show.
QString whole(const QVariant& value) { return Money::fromVariant(value).toText(0); }

// A date-time value is formatted directly. Text is taken as "date time": the 5 characters after
// the first blank, so "D 21:30:15" gives "21:30". Text without a blank gives an empty string.
QString hourMinute(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(u"HH:mm"_s);
    const QString text = value.toString();
    const qsizetype blank = text.indexOf(u' ');
    return blank >= 0 ? text.mid(blank + 1, 5) : QString();
}

}  // namespace

// Trace for a short number: "12345" gives "123" + "****" + mid(1, 4) = "2345", so "123****2345".
// "12" gives "12****12", because qMax keeps the start at 0.
QString MaskMobile(const QString& mobile) {
    if (mobile.isEmpty()) return {};
    return mobile.left(3) + u"****"_s + mobile.mid(qMax<qsizetype>(0, mobile.size() - 4), 4);
}

ViewFolio::ViewFolio(TSysset& sys, QStringList printerNos) : sys_(sys), printerNos_(std::move(printerNos)) {}

void ViewFolio::open(const QString& masterId) {
    masterId_ = masterId;
    // Resetting first means a bill with no row leaves every box empty instead of showing the
    // previous bill's values.
    header_ = ViewFolioHeader();
    QString vipType;
    {
        // The block ends this query before the VIP lookup runs. Because the join is an inner join,
        // a bill whose RT_ID has no RoomType row yields no header at all.
        SqlQuery q(sys_.venueDb, u"Select RT_Name,R_No,MT_TransInRoomNo,MT_SettleMode,MT_VIPTypeNo,MT_MobileNo,MT_Note,"
                                 u"MT_ReserveClerks,MT_CheckInDateTime, MT_LowLimitMoney,MT_FoodMoneyInLowlimitAfterDis,"
                                 u"MT_FoodMoney,MT_FoodMoneyNoSettleAfterDis From RoomType RT INNER JOIN Master MT ON "
                                 u"RT.RT_ID=MT.RT_ID  Where MT_ID=?"_s);
        q.bind(masterId).exec();
        if (q.next()) {
            header_.RoomType = q.text(u"RT_Name"_s);
            header_.RoomNo = q.text(u"R_No"_s);
            // Any nonzero settle mode counts as 先结账.
            header_.SettleMode = q.toInt(u"MT_SettleMode"_s) != 0 ? u"先结账"_s : u"后结帐"_s;
            header_.Mobile = MaskMobile(q.text(u"MT_MobileNo"_s));
            header_.Note = q.text(u"MT_Note"_s);
            header_.ReserveClerks = q.text(u"MT_ReserveClerks"_s);
            header_.CheckIn = hourMinute(q.value(u"MT_CheckInDateTime"_s));
            const Money low = q.money(u"MT_LowLimitMoney"_s);
            header_.LowLimit = low.toText(0);
            // The food money inside the low limit after discount, minus the low limit. For
            // example, 800 against a 1000 limit shows "-200".
            header_.OverLimit = (q.money(u"MT_FoodMoneyInLowlimitAfterDis"_s) - low).toText(0);
            header_.FoodMoney = whole(q.value(u"MT_FoodMoney"_s));
            header_.Unsettled = whole(q.value(u"MT_FoodMoneyNoSettleAfterDis"_s));
            vipType = q.text(u"MT_VIPTypeNo"_s);
        }
    }
    // vipType stays empty when the bill was not found or has no card type, so the second query is
    // skipped.
    if (!vipType.isEmpty()) {
        SqlQuery q(sys_.venueDb, u"Select VCT_Name From VipCardType  Where VCT_No=?"_s);
        q.bind(vipType).exec();
        if (q.next()) header_.VipType = q.text(u"VCT_Name"_s);
    }
    // reload uses masterId_ and the current detail_, so the items follow whichever mode is already
    // chosen.
    reload();
}

void ViewFolio::setDetail(bool detail) {
    detail_ = detail;
    reload();
}

void ViewFolio::reload() {
    const SqlDialect& d = sys_.venueDb.dialect();
    SqlQuery q(sys_.venueDb);
    if (!detail_) {
        // The summed query groups lines of the same item, price, unit, pack, settle and free
        // state. Min(F_ID) orders each group by its first entry. CanReturnQuantity is fixed at 0,
        // and pack children, auto-freed lines and zero-priced open-room items are left out.
        q.setSql(u"Select Min(F_ID) F_ID,MT.MT_State,MT.MT_ReserveClerk,MT_PreSettleFlag,FD_No,F_FoodName,F_Price,"
                 u"Sum(F_Quantity) F_Quantity,F_Monad, Sum(F_Price*F_Quantity*F_DisRate) F_Money,0 CanReturnQuantity,"
                 u"Coalesce(F_FreeClerkName,'') F_FreeClerkName, F_IfPack,F_SettleFlag,Case When F_Flag='F' then 1 "
                 u"else 0 end F_FreeFlag From Master MT INNER JOIN Folio F ON MT.MT_ID=F.MT_ID Where (F.MT_ID=?) "
                 u"And (F_Flag='N' Or F_Flag='F') And (Not ((F_IfPackChild=1) Or (F_AutoFreed=1))) And (Not "
                 u"((F_OpenRoomFoodFlag=1) And (F_Price=0))) Group By MT.MT_State,MT.MT_ReserveClerk,MT_PreSettleFlag,"
                 u"FD_No,F_FoodName,F_Price,F_Monad,F_IfPack,F_SettleFlag,F_Flag,Coalesce(F_FreeClerkName,'')  "
                 u"Order By F_ID"_s);
        q.bind(masterId_);
    } else {
        // Built on each detail reload from printerNos_; it supplies the expression aliased as
        // F_PrintGroupID.
        const ReprintStatements statements(sys_, printerNos_);
        // The detail query keeps every N or F line. Pack children, auto-freed lines and
        // zero-priced open-room items are indented by two leading spaces. The left join to
        // unexecuted Folio_ReturnList rows exposes FRL_LuRuRen and replaces the note with 退单处理中.
        q.setSql(u"Select MT.MT_State,MT_ReserveClerk,MT_PreSettleFlag,F.F_ID,FD_No, Case When (F_IfPackChild=1) Or "
                 u"(F_AutoFreed=1) Or (F_OpenRoomFoodFlag=1 And F_Price=0) then "_s +
                 d.concat({u"'  '"_s, u"F_FoodName"_s}) +
                 u" else F_FoodName end F_FoodName, F_Price,F_Quantity,F_Monad,F_Price*F_Quantity*F_DisRate F_Money,"
                 u"F_IfPack,F_IfPackChild,F_AutoFreed, F_Quantity - F_ReturnedQuantity CanReturnQuantity, "
                 u"F_SettleFlag,Case When F_Flag='F' then 1 else 0 end F_FreeFlag,F_InputGroupID,F_InputTime,"
                 u"F_OpenRoomFoodFlag, F_InputClerk,F_TransClerk,F_FreeClerkName,F_PayWayName,FRL.FRL_LuRuRen,"_s +
                 statements.groupColumn() +
                 u" F_PrintGroupID, Case When Not FRL.FRL_ID Is Null then '退单处理中' else F_Note end F_Note  "
                 u"From Master MT INNER JOIN Folio F ON MT.MT_ID=F.MT_ID  LEFT JOIN Folio_ReturnList FRL ON "
                 u"F.F_ID=FRL.F_ID And (FRL_ExecuteFlag=0) Where (F.MT_ID=?) And (F_Flag='N' Or F_Flag='F') "
                 u"Order By F.F_ID"_s);
        q.bind(masterId_);
    }
    q.exec();
    rows_ = q.fetchAll();
    // The clamp only catches a row past the new end. For example, row 7 of 8 detail lines becomes
    // 0 after switching to 3 summed rows.
    if (currentRow >= rows_.size()) currentRow = 0;
}

bool ViewFolio::returnEnabled() const {
    if (!detail_ || currentRow < 0 || currentRow >= rows_.size()) return false;
    const QSqlRecord& row = rows_.at(currentRow);
    // All of these must hold: quantity left to return above 0, the station's CanReturnFolio right,
    // not a pack child, not auto-freed, and the bill's state is "I" after trimming.
    return Money::fromVariant(row.value(u"CanReturnQuantity"_s)) > Money() && sys_.CanReturnFolio &&
           row.value(u"F_IfPackChild"_s).toInt() < 1 && row.value(u"F_AutoFreed"_s).toInt() < 1 &&
           row.value(u"MT_State"_s).toString().trimmed() == u"I"_s;
}

bool ViewFolio::reprintEnabled() const {
    if (!detail_ || currentRow < 0 || currentRow >= rows_.size()) return false;
    // Only rows with a non-blank print group can be reprinted.
    return !rows_.at(currentRow).value(u"F_PrintGroupID"_s).toString().trimmed().isEmpty();
}

bool ViewFolio::startReturn(const OperatorConfirmation& confirm, const ReturnWindowOpener& openReturn) {
    if (!detail_ || currentRow < 0 || currentRow >= rows_.size()) return false;
    const QSqlRecord row = rows_.at(currentRow);
    // A return already entered by someone and not yet executed blocks a new one; the prompt names
    // the item and that person.
    const QString pendingBy = row.value(u"FRL_LuRuRen"_s).toString();
    if (!pendingBy.isEmpty()) {
        sys_.prompter().ShowPrompt(u"酒水项目:"_s + row.value(u"F_FoodName"_s).toString() + u"有:"_s + pendingBy +
                                   u"申请的退单未处理!"_s);
        return false;
    }
    // Without a confirmation seam the return is refused silently.
    if (!confirm) return false;
    const std::optional<ConfirmedOperator> op = confirm(u"PFO_Right_06=1"_s, u"无吧台退单操作权限!"_s);
    if (!op) return false;
    // The confirmed operator becomes the station's current clerk before the window opens, and
    // stays so even if that window is cancelled.
    sys_.CurClerkNo = op->clerkNo;
    sys_.CurClerkName = op->clerkName;
    ReturnTarget target;
    target.inputGroupId = row.value(u"F_InputGroupID"_s).toString();
    target.foodNo = row.value(u"FD_No"_s).toString();
    target.openRoomItem = row.value(u"F_OpenRoomFoodFlag"_s).toInt() != 0;
    target.canReturn = Money::fromVariant(row.value(u"CanReturnQuantity"_s));
    target.fId = row.value(u"F_ID"_s).toLongLong();
    // When there is no opener, or the window closes without OK, the bill is not reread.
    if (!openReturn || !openReturn(target)) return false;
    // The header's totals changed with the return as much as the lines did.
    open(masterId_);
    return true;
}

bool ViewFolio::reprint(const TicketOutput& output) {
    // Reusing reprintEnabled also refuses summed mode and rows with no print group.
    if (!reprintEnabled()) return false;
    const QSqlRecord& row = rows_.at(currentRow);
    ReprintRequest request;
    request.printGroupId = row.value(u"F_PrintGroupID"_s).toString();
    request.runnerName = row.value(u"F_TransClerk"_s).toString();
    request.reserveClerk = row.value(u"MT_ReserveClerk"_s).toString();
    request.forViewer = true;
    // The result is ReprintGroup's; forViewer marks the request as coming from this viewer.
    return ReprintGroup(sys_, output, printerNos_, request);
}

}  // namespace servora
