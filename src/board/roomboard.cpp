/*
 * Loads one page of the room board from the venue database and keeps what the panel draws.
 * FillGrid builds the room statement from the region, printer locations and legend ticks, reads
 * every row and drops rooms of unticked legends. It then cuts out the requested page, cancels
 * overdue reservations among the rooms placed on it and recounts rooms by state. Cells, paging and
 * counts are compared with the previous load so the panel can skip repaints, and failures become a
 * logged one-line caption.
 */
#include "board/roomboard.h"

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/locationmatch.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

const QString kFillGridError = u" FillGrid Error:"_s;

// Clears the load-in-progress mark on every way out of a load.
class LoadMark {
public:
    explicit LoadMark(bool& mark) : mark_(mark), before_(mark) { mark_ = true; }
    // A page command may load while a timer load waits in a message box: the inner load
    // must not clear the outer one's mark.
    ~LoadMark() { mark_ = before_; }
    LoadMark(const LoadMark&) = delete;
    LoadMark& operator=(const LoadMark&) = delete;

private:
    bool& mark_;
    bool before_;
};

int sumColumn(const SqlQuery& q, const QString& column) { return VariantToInt(q.value(column), column); }

}  // namespace

// Each caption is the legend name followed by its count in brackets, such as 空房 (12), in
// LegendIndex order; the lock legend shows the merged-room count.
std::array<QString, LegendCount> LegendCaptions(const RoomCounts& c) {
    auto caption = [](const QString& name, int count) -> QString {
        return name + u" ("_s + QString::number(count) + u')';
    };
    return {caption(u"空房"_s, c.Null),         caption(u"带位房"_s, c.Lead),
            caption(u"已预订"_s, c.Reserve),    caption(u"已开房"_s, c.OpenedCur),
            caption(u"结账中"_s, c.Settle),     caption(u"清洁房"_s, c.Clear),
            caption(u"并台房"_s, c.Merge),      caption(u"维修房"_s, c.Bad)};
}

// The order of the tests matters. Repair outranks any bill, and a bill state outranks the room
// flag: a reserved room with flag 1 shows as led in, while flags 4 and 6 apply only to rooms
// without an R, I, S or L bill.
LegendIndex LegendOf(const TRoomState& room) {
    if (room.UnderRepair) return LegendBadRoom;
    const QString& state = room.MasterState;
    if (state == u"R"_s) return room.RoomFlag == 1 ? LegendLeadRoom : LegendReserveRoom;
    if (state == u"I"_s) return LegendInRoom;
    if (state == u"S"_s) return LegendSettleRoom;
    if (state == u"L"_s) return LegendClearingRoom;
    switch (room.RoomFlag) {
        case 1: return LegendLeadRoom;
        case 4: return LegendClearingRoom;
        case 6: return LegendLockRoom;
        default: return LegendNullRoom;
    }
}

// A failed open leaves only the two fixed choices, so combo indexes 0 and 1 always mean this print
// point and all rooms.
QStringList LoadRegionChoices(TSysset& sys) {
    QStringList choices{u"本出品区域"_s, u"全部区域"_s};
    SqlQuery q(sys.venueDb, u"Select * from RoomRegion"_s);
    if (SafeOpen(sys, q)) {
        while (q.next()) choices << q.text(u"RR_Name"_s);
    }
    return choices;
}

// Any exception is caught and turned into false; nothing is logged.
bool ReleaseRoom(TSysset& sys, const QString& roomNo) {
    try {
        SqlQuery q(sys.venueDb,
                   u"Update OK_Room Set R_Flag=0,R_IfLocked=0,R_LockClerk='',R_Services0=Null,"
                   u"R_Services1=Null,R_Services2=Null,R_Services3=Null,R_ServiceFlag=0  Where R_No=?"_s);
        q.bind(roomNo).exec();
        return true;
    } catch (...) {
        return false;
    }
}

RoomBoard::RoomBoard(TSysset& sys) : sys_(sys) {}

void RoomBoard::setRegion(int index, const QString& text) {
    regionIndex_ = index;
    regionText_ = text;
}

void RoomBoard::setGridSize(int columns, int rows) {
    columns_ = qMax(0, columns);
    rows_ = qMax(0, rows);
}

// Cells are stored row by row: column 2, row 1 on a 5-column grid is entry 7. A position outside
// the grid, past the loaded cells or on an empty cell answers null.
const TRoomState* RoomBoard::cellAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    const qsizetype i = static_cast<qsizetype>(row) * columns_ + column;
    if (i >= cells_.size() || !cells_.at(i)) return nullptr;
    return &*cells_.at(i);
}

// Appends its placeholder values to values in the order they appear, so it must run after the
// business date is bound. Precedence: all rooms adds nothing; a named region (index 2 up) filters
// on its name; otherwise the printer locations; otherwise the transfer location, when the
// summary-payment settings call for it.
QString RoomBoard::areaCondition(QList<QVariant>& values) const {
    if (regionIndex_ == RegionAll) return {};
    if (regionIndex_ >= 2) {
        values << regionText_;
        return u" And (RR_Name=?)"_s;
    }
    if (!printLocates_.isEmpty()) {
        QString terms;
        for (const QString& locate : printLocates_) {
            terms += terms.isEmpty() ? u" R_PrintLocate=?"_s : u" Or R_PrintLocate=?"_s;
            values << locate;
        }
        return u" And ("_s + terms + u')';
    }
    if (sys_.ShouKuanHuiZongFlag && sys_.HallPayMode == 1 && !sys_.TransFoodLocate.isEmpty()) {
        const LocationCondition same =
            LocationEquals(sys_.venueDb.dialect(), u"R_TransFoodLocate"_s, sys_.TransFoodLocate);
        values << same.values;
        return u" And ( "_s + same.text + u')';
    }
    // A print point without printer locations (and not in transfer mode) sees every room:
    // a board that stays blank would look broken to the bar.
    return {};
}

// values may be null when only the text is wanted. The business date is bound first because the
// bill subquery's MT_Date=? comes before any area placeholder.
QString RoomBoard::roomQueryText(QList<QVariant>* values) const {
    const QString nl = sys_.venueDb.dialect().nolock();
    QList<QVariant> bound;
    bound << BusinessDate(sys_);
    QStringList lines;
    lines << u"SELECT R.R_NO, R.RT_ID, RT.RT_Name, R.RR_ID, R.R_LowRoomPrice,R_IfShowInHall, "
             u"R.R_Flag,R.R_IfBad,R.R_OpenTimes,R.R_ManCount,R.R_SettleMode,R_RoomMoneyMode,"
             u"R.R_ServiceFlag,R_Services,R_ServicesType,R_TransOutRoomNo, R_PriceID,"
             u"R_GroupPriceID,R_PrintLocate,R.R_WithWC,R_BadReason,R_MergeRoomNo,R_RoomType,"
             u"R_CountSales,CMT.*, Coalesce(DA2.DA_ZhiWu,'') RewardZW, DA2.DA_XingMing "
             u"RewardClerkXingMing,DA2.DA_YiMing RewardClerkYiMing,DA.DA_ShouJiHao  FROM OK_Room R"_s +
                 nl + u" INNER JOIN RoomRegion RR"_s + nl +
                 u" On R.RR_ID=RR.RR_ID INNER JOIN  RoomType RT"_s + nl +
                 u" ON R.RT_ID = RT.RT_ID LEFT OUTER JOIN  (Select MT.MT_ID,MT.R_No as GR_No,"
                 u"MT.MT_Date, MT.MT_State, MT.MT_GuestName,MT_MobileNo,MT_Appellation, "
                 u"MT_LowLimitMoney,MT.MT_ReserveClerkNo,MT.MT_ReserveClerk, MT.MT_FreeMoney,"
                 u"MT.MT_FoodMoney,MT.MT_FoodMoneyInLowlimitAfterDis,MT_ManCount MT_GuestsCount, "
                 u"MT_GongGuanLeaderName,MT_ReserveClerkGroup,MT_GongGuanCount,MT_TransInRoomNo,"
                 u"MT_MergeInRoomNo,MT_FoodMoneyNoSettle, MT.MT_IFVIP,MT.MT_IFGroup,"
                 u"MT.MT_ReserveFlag,MT.MT_CheckInDateTime, MT.MT_CheckOutDateTime, "
                 u"MT_PreSettleFlag,MT_SettleDateTime,MT_RewardClerk,MT_CheckInClerk,"
                 u"MT_ServiceRate, MT_ReserveDateTime,MT_ArriveDateTime,MT_Note,"
                 u"MT_ReserveIfAutoCancelRoom,MT_AutoCancelTime,  MT_PriceID,MT_RewardClerkNo,"
                 u"MT_ContinueConsume,MT_WillPayAfterRound,MT_SettleMode  From Master MT"_s +
                 nl +
                 u"   Where (MT.MT_State='R'   Or MT.MT_State='I'   Or MT.MT_State='L'   Or "
                 u"MT.MT_State='S') And    (MT.MT_Date=?))   As CMT ON R.R_NO = CMT.GR_No "
                 u"Left Join RS_DangAn DA"_s +
                 nl + u" On MT_ReserveClerkNo=DA.DA_ID  LefT JOIN RS_DangAn DA2"_s + nl +
                 u" On CMT.MT_RewardClerkNo=Da2.DA_ID"_s;
    // Rooms under repair are read only while their legend is ticked.
    lines << (shown_[LegendBadRoom] ? u" Where (1=1) "_s : u" Where (R_IfBad=0) "_s);
    const QString area = areaCondition(bound);
    if (!area.isEmpty()) lines << area;
    lines << u" Order By R_OrderNum"_s;
    if (values) *values = bound;
    return lines.join(u'\n');
}

RoomBoard::LoadResult RoomBoard::FillGrid(int page) {
    LoadMark mark(loading_);
    // A closed connection returns before any state changes, so cells, paging and lastLoadChanged_
    // stay as they were.
    if (!sys_.venueDb.isOpen()) return LoadResult::ConnectionClosed;
    try {
        QList<QVariant> values;
        const QString sql = roomQueryText(&values);
        // Every row is read before anything else runs on the connection (the reservation
        // check writes), and the count is needed for the paging anyway.
        QList<RoomRow> rows;
        // The reader is built from the query's column layout and outlives the query, because
        // read() decodes the extracted rows later and the cancel check reads from them too.
        std::optional<RoomRowReader> reader;
        {
            SqlQuery qryRoomStatu(sys_.venueDb, sql);
            for (const QVariant& v : values) qryRoomStatu.bind(v);
            if (!SafeOpen(sys_, qryRoomStatu)) return LoadResult::QueryFailed;
            reader.emplace(qryRoomStatu.record());
            while (qryRoomStatu.next()) rows.append(reader->extract(qryRoomStatu));
            // Closes the result set so the connection is free for the cancel updates and the count
            // statements below.
            qryRoomStatu.finish();
        }
        // Rooms of unticked legends are left out before the paging, so pages stay full.
        QList<qsizetype> shownRows;
        QList<TRoomState> shownRooms;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            TRoomState room = reader->read(rows.at(i));
            if (!shown_[LegendOf(room)]) continue;
            // shownRows keeps each shown room's index into rows, so its raw row can be found again
            // for the cancel check.
            shownRows << i;
            shownRooms << std::move(room);
        }
        const qsizetype recordCount = shownRooms.size();
        const qsizetype cellsPerPage = static_cast<qsizetype>(columns_) * rows_;
        // A grid too small for one cell has no pages rather than a division by zero.
        const int pagesBefore = pageCount_;
        const bool upBefore = pageUpEnabled_;
        const bool downBefore = pageDownEnabled_;
        // Ceiling division: 25 shown rooms on a 4-by-3 grid of 12 cells give 2 full pages plus 1,
        // so 3 pages.
        pageCount_ = cellsPerPage > 0
                         ? static_cast<int>(recordCount / cellsPerPage +
                                            (recordCount % cellsPerPage ? 1 : 0))
                         : 0;
        // A page of 0 or below is treated as page 1. Example: page 3 with 12-cell pages skips 24
        // rooms.
        const qsizetype skip = static_cast<qsizetype>(qMax(page, 1) - 1) * cellsPerPage;
        // Rooms that disappeared leave the page beyond the last: show the first page's rooms.
        const qsizetype first = skip < recordCount ? skip : 0;
        if (pageCount_ < 2) {
            pageUpEnabled_ = false;
            pageDownEnabled_ = false;
        } else {
            pageUpEnabled_ = page > 1;
            pageDownEnabled_ = page < pageCount_;
        }

        QList<std::optional<TRoomState>> cells(cellsPerPage);
        qsizetype next = first;
        for (qsizetype i = 0; i < cellsPerPage; ++i) {
            if (next >= recordCount) continue;
            cells[i] = shownRooms.at(next);
            // Cancelling runs only for rooms placed on this page, and the cell keeps the state
            // read above, so a cancelled reservation shows on the next load.
            cancelOverdueReservation(*cells[i], *reader, rows.at(shownRows.at(next)));
            ++next;
        }
        // Compared before cells_ is replaced: any change of cells, page count or button state
        // counts as a change for the repaint decision.
        lastLoadChanged_ = cells != cells_ || pageCount_ != pagesBefore ||
                           pageUpEnabled_ != upBefore || pageDownEnabled_ != downBefore;
        cells_ = std::move(cells);

        RoomCounts counts;
        // If the count statements fail, the old counts stay and the load still answers Loaded;
        // only a real difference in the counts marks a change.
        if (readCounts(counts)) {
            if (!counts_ || !(*counts_ == counts)) lastLoadChanged_ = true;
            counts_ = counts;
        }
        return LoadResult::Loaded;
    } catch (const DbError& e) {
        recordFailure(e.text());
    } catch (const std::exception& e) {
        recordFailure(QString::fromUtf8(e.what()));
    }
    return LoadResult::Failed;
}

void RoomBoard::recordFailure(const QString& text) {
    const QDateTime when = sys_.clock().now();
    AppendErrorLine(sys_.LogDir, when, kFillGridError, text);
    QString oneLine = text;
    // Line breaks of any kind become spaces so the caption stays on one line; the error file is
    // given the text as it was.
    oneLine.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    errorLine_ = when.toString(u"yyyy-MM-dd hh:mm:ss"_s) + u'\t' + kFillGridError + oneLine;
}

void RoomBoard::cancelOverdueReservation(const TRoomState& room, const RoomRowReader& reader,
                                         const RoomRow& row) {
    // Only reserved bills whose row asks for automatic cancelling are considered.
    if (room.MasterState != u"R"_s || !reader.reserveIfAutoCancel(row)) return;
    // A reservation without a cancel time is never cancelled by the board: without one there
    // is nothing to have run out.
    const QDateTime cancelAt = reader.autoCancelTime(row);
    if (!cancelAt.isValid()) return;
    const QDateTime now = ServerNow(sys_);
    // The database's clock decides: with a cancel time of 19:00, a server time of 19:00 or later
    // cancels.
    if (now < cancelAt) return;
    SqlQuery cancel(sys_.venueDb,
                    u"Update Master Set MT_State='C' ,MT_CancelReserveClerk='系统自动' ,"
                    u"MT_CancelReserveDateTime=? Where R_No=? And MT_State='R'"_s);
    // The cancel time is written to the minute, then the room is reset through ReleaseRoom, whose
    // result is not checked.
    cancel.bind(now.toString(u"yyyy-MM-dd hh:mm"_s)).bind(room.RoomNo).exec();
    ReleaseRoom(sys_, room.RoomNo);
}

// Both statements count only rooms with R_CountSales=1 and leave out bills with MT_ContinueConsume
// set. The second joins each room to its active bill, so a room without one has a null MT_ID and
// counts as free.
std::array<QString, 2> RoomCountStatements(const SqlDialect& dialect) {
    const QString nl = dialect.nolock();
    // Only open, reserved and settling bills can count, so only those are read: the venue's
    // bill history grows every night and must not slow the board (the index on state and
    // room finds them). The total of open bills the suite also sums is shown nowhere.
    return {u"Select Sum(Case When MT_State='I' then 1 else 0 end) "
            u"CountOpenedCur, Sum(Case When MT_State='R' then 1 else 0 end) CountReserve, "
            u"Sum(Case When MT_State='S' then 1 else 0 end) CountSettle  from Master MT,Ok_Room R "
            u"Where (R.R_No=MT.R_No) And (MT.MT_State='I' Or MT.MT_State='R' Or MT.MT_State='S') "
            u"And (MT_ContinueConsume=0) And (R.R_CountSales=1)"_s,
            u"Select Sum(Case When MT_ID Is Null then 1 else 0 end) CountNull, Sum(Case When "
            u"R_Flag=1 then 1 else 0 end) CountLead, Sum(Case When R_Flag=4 then 1 else 0 end) "
            u"CountClear, Sum(Case When R_Flag=6 then 1 else 0 end) CountMerge, Sum(Case When "
            u"R.R_IfBad=1 then 1 else 0 end) CountBad  From Ok_Room R"_s +
                nl + u" Left JOIN Master MT"_s + nl +
                u" ON R.R_No=MT.R_No And (MT.MT_State='R'   Or MT.MT_State='I'   Or "
                u"MT.MT_State='S')  And (MT_ContinueConsume=0) Where (R.R_CountSales=1)"_s};
}

// Runs the two statements one after the other on one query object; a failed open answers false and
// the caller keeps its old counts. A statement that returns no row leaves its fields at zero.
bool RoomBoard::readCounts(RoomCounts& counts) {
    const std::array<QString, 2> statements = RoomCountStatements(sys_.venueDb.dialect());
    SqlQuery q(sys_.venueDb, statements[0]);
    if (!SafeOpen(sys_, q)) return false;
    if (q.next()) {
        counts.OpenedCur = sumColumn(q, u"CountOpenedCur"_s);
        counts.Reserve = sumColumn(q, u"CountReserve"_s);
        counts.Settle = sumColumn(q, u"CountSettle"_s);
    }
    q.finish();
    q.setSql(statements[1]);
    if (!SafeOpen(sys_, q)) return false;
    if (q.next()) {
        counts.Null = sumColumn(q, u"CountNull"_s);
        counts.Lead = sumColumn(q, u"CountLead"_s);
        counts.Clear = sumColumn(q, u"CountClear"_s);
        counts.Merge = sumColumn(q, u"CountMerge"_s);
        counts.Bad = sumColumn(q, u"CountBad"_s);
    }
    q.finish();
    return true;
}

RoomBoard::LoadResult RoomBoard::pageUp() {
    currentPage_ = qMax(1, currentPage_ - 1);
    return FillGrid(currentPage_);
}

RoomBoard::LoadResult RoomBoard::pageDown() {
    // Clamped to pageCount_ and then to at least 1, so with no pages it stays at 1. Example: page
    // 3 of 3 stays 3 and reloads.
    currentPage_ = qMax(1, qMin(pageCount_, currentPage_ + 1));
    return FillGrid(currentPage_);
}

}  // namespace servora
