/*
 * Builds the SQL of the printed-items window and of one print group's reprint, choosing columns
 * and conditions by the print point's dispatch mode, then runs it. ReprintStatements wraps
 * DispatchStatements and adds the group column, the dispatched condition and the two queries.
 * ReprintGroup runs the reprint query, totals the rows and hands them either to the direct layout
 * or to the template printer. LoadPrintedFolio, PrintedFolioRooms and FilterPrintedRows feed the
 * window: the first two read the database, and the last narrows the loaded rows in memory.
 */
#include "dispatch/reprint.h"

#include "dispatch/dispatchgroup.h"
#include "dispatch/groupamounts.h"
#include "dispatch/groupprint.h"
#include "dispatch/layoutticket.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
// Turns a null QString into an empty one, so the stored print point number and location are never
// null, whatever the settings held.
QString text(const QString& value) { return value.isNull() ? u""_s : value; }
}  // namespace

ReprintStatements::ReprintStatements(const TSysset& sys, const QStringList& printerNos)
    : statements_(DispatchMode::fromSettings(sys), printerNos, sys.TransFoodLocate, sys.venueDb.dialect()),
      dialect_(sys.venueDb.dialect()),
      printPointNo_(text(sys.PrintPointNo)),
      transFoodLocate_(text(sys.TransFoodLocate)) {}

// Mix-print is tested before transfer, so it wins when both are on. The suffix is appended as
// text: with mixPrintTimes "2" the column is F_PrintGroupID_Mix2.
QString ReprintStatements::groupColumn() const {
    const DispatchMode& mode = statements_.mode();
    if (mode.mixPrint) return u"F_PrintGroupID_Mix"_s + mode.mixPrintTimes;
    if (mode.transfer()) return u"F_TransGroupID"_s;
    return u"F_PrintGroupID"_s;
}

// Mix-print is matched by its numbered mix printer column, and transfer by the location filter.
// Any other mode is matched by the out print set, which must equal this print point.
SqlPart ReprintStatements::doneCondition() const {
    const DispatchMode& mode = statements_.mode();
    if (mode.mixPrint)
        return SqlPart(u" (F_IfMixPrinted=0) And (F_MixPrinterNo"_s + mode.mixPrintTimes + u"=?)"_s, {printPointNo_});
    // The room's runner location matches the print point's as dispatch matched it ("02" is 2).
    if (mode.transfer()) return SqlPart(u" (F_IfTransed=1)"_s) + statements_.locationFilter();
    return SqlPart(u" (F_IfPrinted=1) And (F_OutPrintSetNo=?)"_s, {printPointNo_});
}

SqlPart ReprintStatements::printedList() const {
    // Package children and auto-freed items get two leading spaces through the dialect's concat.
    // The mode's group column is aliased F_PrintGroupID, so the window reads one name in every
    // mode.
    SqlPart part(u"Select MT.R_No,MT.MT_ReserveClerk,F.F_ID,F.FD_No, Case When (F_IfPackChild=1 Or F_AutoFreed=1) then "_s +
                 dialect_.concat({u"'  '"_s, u"F_FoodName"_s}) +
                 u" else F_FoodName end F_FoodName, F.F_Flag,F.F_Price,F.F_Quantity, F.F_Monad,F.F_InputTime,"
                 u"F.F_InputClerk,F.F_InputLocate,F_TransClerk, F.F_FreeClerkName,F_InputGroupID,"_s +
                 groupColumn() + u" F_PrintGroupID,F_PrintTime,F.F_Note From OK_Room R INNER JOIN Master MT"_s +
                 dialect_.nolock() + u" ON R.R_No=MT.R_No INNER JOIN Folio F"_s + dialect_.nolock() +
                 u" ON MT.MT_ID=F.MT_ID  Where "_s);
    part += doneCondition();
    // Newest input group first; inside a group, rows come in entry order.
    part.text += u" Order By F_InputGroupID Desc,F_ID"_s;
    return part;
}

SqlPart ReprintStatements::reprintQuery(const QString& printGroupId, bool forViewer) const {
    const DispatchMode& mode = statements_.mode();
    // Rows flagged 'P' are left out. F_Money is computed per row as price times quantity times
    // discount rate. The reserve clerk column is read only for the viewer.
    SqlPart part(u"Select MT.R_No,F.MT_ID,MT.MT_LowLimitMoney,"_s + (forViewer ? u"MT.MT_ReserveClerk,"_s : QString()) +
                 u" F_ID,Case When (F_IfPackChild=1 Or F_AutoFreed=1) then "_s +
                 dialect_.concat({u"'  '"_s, u"F_FoodName"_s}) +
                 u" else F_FoodName end FoodName, F_Price,F_Quantity,F_Price * F_Quantity * F_DisRate F_Money,F_Monad,"
                 u"F_InputTime,F_InputClerk,F_AddsName1,F_Note, F_Flag,F_IfPackChild,F_IfLowLimitRoomPrice,F_FlowerFlag,"
                 u"F_SettleFlag,F_PayWayName,F_AuthorizeClerkName  From OK_Room R INNER JOIN Master MT ON R.R_No=MT.R_No "
                 u"INNER JOIN Folio F ON MT.MT_ID=F.MT_ID Where (F_Flag<>'P')"_s);
    if (mode.mixPrint) {
        part += SqlPart(u" And (F_PrintGroupID_Mix"_s + mode.mixPrintTimes + u"=?) And (F_MixPrint"_s +
                            mode.mixPrintTimes + u"=1)"_s,
                        {printGroupId});
    } else if (mode.transfer()) {
        part += SqlPart(u" And (F_TransGroupID=?) And (F_IfTransed=1)"_s, {printGroupId});
    } else {
        part += SqlPart(u" And (F_PrintGroupID=?) And (F_IfPrinted=1)"_s, {printGroupId});
    }
    // Transfer mode narrows by location, and the other modes narrow by printer.
    part += mode.transfer() ? statements_.locationFilter() : statements_.printerFilter();
    // In entry order, so that the first item (a return or not) decides the ticket's mark.
    part.text += u" Order By F_ID"_s;
    return part;
}

bool ReprintGroup(TSysset& sys, const TicketOutput& output, const QStringList& printerNos,
                  const ReprintRequest& request) {
    // A blank id or a missing canvas answers false before the database is touched.
    if (request.printGroupId.trimmed().isEmpty() || !output.canvas) return false;
    const ReprintStatements statements(sys, printerNos);
    const SqlPart statement = statements.reprintQuery(request.printGroupId.trimmed(), request.forViewer);
    SqlQuery q(sys.venueDb, statement.text);
    statement.bindTo(q);
    q.exec();
    const QList<QSqlRecord> rows = q.fetchAll();
    // An id that matches no rows prints nothing and answers false.
    if (rows.isEmpty()) return false;

    QList<GroupItem> items;
    Money total;
    for (const QSqlRecord& row : rows) {
        GroupItem item = GroupItem::fromRecord(row);
        // Only 'N' rows that are not package children count. For example, items of 10 and 5.5 plus
        // a package child give 15.5, which is then rounded half up.
        if (item.F_Flag.trimmed() == u"N"_s && item.F_IfPackChild == 0) total += item.F_Money;
        items.append(item);
    }
    total = RoundHalfUpMoney(total);
    // The master, the room and the low limit are all read from the first row.
    const QSqlRecord& first = rows.first();
    const Money lowLimit = Money::fromVariant(first.value(u"MT_LowLimitMoney"_s));

    // BillFormat 0 prints the fixed layout; any other value needs the template printer. Both paths
    // set the amount due to zero, mark the low limit as reached and flag the ticket as a reprint.
    if (sys.BillFormat == 0) {
        LayoutTicketValues values;
        values.MasterID = first.value(u"MT_ID"_s).toString();
        values.RoomNo = first.value(u"R_No"_s).toString();
        values.PrintGroupID = request.printGroupId.trimmed();
        values.RunnerName = request.runnerName;
        values.ReserveClerk = request.reserveClerk;
        values.LowLimitMoney = lowLimit;
        values.Total = total;
        values.AmountDue = Money();
        values.LowLimitReached = true;
        values.Reprint = true;
        return DoFunDirectPrint(sys, *output.canvas, output.venueName, items, values);
    }
    // The template path answers true once the callback has run; it reads no result from the
    // printer.
    if (!output.templatePrinter) return false;
    TemplateTicketArgs args;
    args.Items = items;
    args.MasterID = first.value(u"MT_ID"_s).toString();
    args.RoomNo = first.value(u"R_No"_s).toString();
    args.PrintGroupID = request.printGroupId.trimmed();
    args.RunnerName = request.runnerName;
    args.LowLimitMoney = lowLimit;
    args.Total = total;
    args.AmountDue = Money();
    args.LowLimitReached = true;
    args.Reprint = true;
    args.VenueName = output.venueName;
    output.templatePrinter(sys, *output.canvas, args);
    return true;
}

QList<QSqlRecord> FilterPrintedRows(const QList<QSqlRecord>& rows, const QString& room, const QString& foodNo) {
    // The room filter is off when no room is given or the room is kAllRooms. The item code is
    // compared trimmed against the trimmed FD_No, while the room is compared as it stands.
    const bool byRoom = !room.isEmpty() && room != QString::fromUtf16(kAllRooms);
    const QString code = foodNo.trimmed();
    QList<QSqlRecord> out;
    for (const QSqlRecord& row : rows) {
        if (byRoom && row.value(u"R_No"_s).toString() != room) continue;
        if (!code.isEmpty() && row.value(u"FD_No"_s).toString().trimmed() != code) continue;
        out.append(row);
    }
    return out;
}

QStringList PrintedFolioRooms(TSysset& sys) {
    // kAllRooms always comes first, followed by the rooms with R_LimitToVod=0 in query order.
    QStringList rooms{QString::fromUtf16(kAllRooms)};
    SqlQuery q(sys.venueDb, u"Select R_No From Ok_Room  Where (R_LimitToVod=0)"_s);
    q.exec();
    while (q.next()) rooms << q.text(u"R_No"_s);
    return rooms;
}

QList<QSqlRecord> LoadPrintedFolio(TSysset& sys, const QStringList& printerNos) {
    // A fresh ReprintStatements is built on each call, so the current settings decide the mode and
    // the filters.
    const SqlPart statement = ReprintStatements(sys, printerNos).printedList();
    SqlQuery q(sys.venueDb, statement.text);
    statement.bindTo(q);
    q.exec();
    return q.fetchAll();
}

}  // namespace servora
