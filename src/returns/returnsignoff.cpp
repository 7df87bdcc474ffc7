/*
 * Serves the return sign-off window. LoadReturnList lists the business day's return records,
 * newest first, either all of them or only the unsigned ones, and CanSignOff checks the selected
 * one. TuiDanQianShou::setup must run before confirm: it stores the Folio id and loads the rows to
 * show. confirm then marks every return record of that stored id as signed, using the current row
 * only for the question.
 */
#include "returns/returnsignoff.h"

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "returns/multireturn.h"

using namespace Qt::StringLiterals;

namespace servora {

QList<QSqlRecord> LoadReturnList(TSysset& sys, bool onlyUnsigned) {
    const QString date = BusinessDate(sys);
    SqlQuery q(sys.venueDb,
               u"Select MT.MT_ID,MT.R_No,FRL.F_ID,F.FD_No,F.F_FoodName,F.F_Price,F_InputGroupID,F_GroupID,"
               u"F_OpenRoomFoodFlag,F_IfPack, FRL.FRL_TuiDanShu,FRL_LuRuRen,FRL_LuRuShiJian,FRL_ExecuteFlag, "
               u"FRL_TuiDanZhiXingRen,FRL_TuiDanZhiXingShiJian,FRL_TuiDanQianShouFlag,FRL_TuiDanQianShouRen,"
               u"FRL_TuiDanQianShouShiJian  From Master MT INNER JOIN Folio F ON MT.MT_ID=F.MT_ID INNER JOIN "
               u"Folio_ReturnList FRL ON F.F_ID=FRL.F_ID  Where (FRL_SysDate=?)"_s +
                   (onlyUnsigned ? u" And (FRL_TuiDanQianShouFlag=0)"_s : QString()) +
                   u" Order By FRL.FRL_ID DESC"_s);
    // Dated by the business date, so records from the previous day no longer appear after the date
    // changes.
    q.bind(date).exec();
    return q.fetchAll();
}

bool CanSignOff(const QList<QSqlRecord>& rows, int current) {
    // An index outside the list answers false; otherwise only a record whose sign-off flag is 0
    // can be signed.
    if (current < 0 || current >= rows.size()) return false;
    return rows.at(current).value(u"FRL_TuiDanQianShouFlag"_s).toInt() == 0;
}

void TuiDanQianShou::setup(const QString& inputGroupId, const QString& groupId, bool openRoomItem,
                           qint64 fId, const QString& foodNo) {
    fId_ = fId;
    const SqlDialect& d = sys_.venueDb.dialect();
    SqlQuery q(sys_.venueDb);
    // Without a group id, the rows are the row's own return records with the record's quantity.
    // With one, they are source rows joined to their return copies, with the copy's quantity
    // negated back to positive.
    if (groupId.trimmed().isEmpty()) {
        q.setSql(u"Select F.F_ID, F_FoodName, F_InputGroupID,F_Note,F_SettleFlag,FRL.FRL_TuiDanShu F_Quantity  "
                 u"from Folio_ReturnList FRL INNER JOIN Folio F ON (FRL.F_ID=F.F_ID) Where (F.F_ID=?) Order By F.F_ID"_s);
        q.bind(fId);
    } else {
        const QString head = u"Select MT.MT_CancelCheckOutTimes,F.F_ID, Case When "_s;
        const QString tail = u" else F.F_FoodName end F_FoodName, F.F_InputGroupID,F.F_Note,F.F_SettleFlag, "
                             u"- R_F.F_Quantity F_Quantity from Master MT INNER JOIN Folio F ON (MT.MT_ID=F.MT_ID) "
                             u"INNER JOIN Folio R_F ON F.F_ID=R_F.F_Return_OldFolioID Where "_s;
        // The dialect builds the concatenation that indents companion rows by two spaces.
        const QString indented = d.concat({u"'  '"_s, u"F.F_FoodName"_s});
        // For an open-room item, the rows are the group's open-room rows, with the free ones
        // (price 0) indented. Otherwise they are the package children and auto-freed items of the
        // group under this food, plus the selected row itself.
        if (openRoomItem) {
            q.setSql(head + u"(F.F_Price=0) then "_s + indented + tail +
                     u"(F.F_InputGroupID=?) And (F.F_OpenRoomFoodFlag=1) Order By F.F_ID"_s);
            q.bind(IdValue(inputGroupId));
        } else {
            q.setSql(head + u"(F.F_IfPackChild=1) Or (F.F_AutoFreed=1) then "_s + indented + tail +
                     u"(((F.F_InputGroupID=?) And (F.F_ParentFoodNo=?)) Or  (F.F_ID=?)) Order By F.F_ID"_s);
            q.bind(IdValue(inputGroupId)).bind(foodNo).bind(fId);
        }
    }
    q.exec();
    rows_ = q.fetchAll();
    // currentRow is reset to 0 on each setup.
    currentRow = 0;
}

TuiDanQianShou::Result TuiDanQianShou::confirm() {
    if (rows_.isEmpty()) return Result::Nothing;
    // currentRow is clamped into the list, so an out-of-range selection names the first or last
    // row.
    const QSqlRecord& current = rows_.at(qBound(0, currentRow, int(rows_.size()) - 1));
    Prompter& prompter = sys_.prompter();
    if (prompter.ShowPrompt(u"是否确认对:"_s + current.value(u"F_FoodName"_s).toString() + u"退单进行签收操作?"_s,
                            PromptYesNoButtons) != PromptYes)
        return Result::StayOpen;
    try {
        // Sign-off times are written to the minute, unlike return times, which include seconds.
        const QString now = ServerNow(sys_).toString(u"yyyy-MM-dd hh:mm"_s);
        SqlQuery q(sys_.venueDb, u"Update Folio_ReturnList Set FRL_TuiDanQianShouFlag=1, FRL_TuiDanQianShouRen=? "
                                 u",FRL_TuiDanQianShouShiJian=? Where F_ID=?"_s);
        q.bind(sys_.CurClerkName.isNull() ? u""_s : sys_.CurClerkName).bind(now).bind(fId_).exec();
    } catch (const DbError& e) {
        prompter.ShowPrompt(e.text());
        return Result::StayOpen;
    }
    return Result::Ok;
}

}  // namespace servora
