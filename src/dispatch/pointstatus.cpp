/*
 * Gathers the admin status of every print point. Each PrintFoodSet row is rebuilt into its
 * dispatch mode and printer lists and then into DispatchStatements. Three statements then run per
 * point: pending work, last dispatch and printed count, each read as a single record through
 * firstRow. The pending statement is the same one ReadPendingWork runs, so both report the same
 * count. The time helper makes a time column usable whether the database returns a datetime or
 * text.
 */
#include "dispatch/pointstatus.h"

#include "dispatch/dispatchtime.h"
#include "dispatch/printerlists.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A time column as SQL Server (a datetime) or the embedded database (text) gives it.
QDateTime timeOf(const QVariant& value) {
    // A null value, such as Min over no rows, means no time and gives an invalid QDateTime.
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    const QString text = value.toString().trimmed();
    // Formats go from most to least precise, and the first that parses wins; text that matches
    // none gives an invalid time.
    for (const QString& format : {u"yyyy-MM-dd hh:mm:ss.zzz"_s, u"yyyy-MM-dd hh:mm:ss"_s,
                                  u"yyyy-MM-dd hh:mm"_s, u"yyyy-MM-dd"_s}) {
        // Each pattern is as long as the text it matches (yyyy takes 4 digits, zzz 3), so left()
        // drops anything trailing; a value cut at minutes fails the first two formats and matches
        // the third.
        const QDateTime t = QDateTime::fromString(text.left(format.size()), format);
        if (t.isValid()) return t;
    }
    return {};
}

// The dispatch mode of one print point's row, with the venue's system parameters.
DispatchMode modeOf(const QSqlRecord& row, const TSysset& sys) {
    DispatchMode mode;
    // Flag columns are read as integers, and any nonzero value counts as set.
    mode.mixPrint = VariantToInt(row.value(u"PFS_IfMixPrint"_s)) != 0;
    mode.mixPrintTimes = row.value(u"PFS_MixPrintTimes"_s).toString();
    mode.hallPayMode = sys.HallPayMode;
    mode.hallDispatchMode = sys.HallDispatchMode;
    mode.shouKuanHuiZong = VariantToInt(row.value(u"PFS_ShouKuanHuiZongFlag"_s)) != 0;
    // A mix-print point never asks for a card, whatever the column says; copyProfile at login
    // applies the same rule.
    mode.transNeedCard = !mode.mixPrint && VariantToInt(row.value(u"PFS_TransNeedCard"_s)) != 0;
    return mode;
}

// Only the first row is kept, and the query is finished before returning so the connection is free
// for the next statement. With no row the record is empty and its values read as null.
QSqlRecord firstRow(DbConnection& db, const SqlPart& statement) {
    SqlQuery q(db, statement.text);
    statement.bindTo(q);
    q.exec();
    QSqlRecord row;
    if (q.next()) row = q.record();
    q.finish();
    return row;
}

}  // namespace

// Count(Distinct) ignores null group ids, which is why LoneItems counts those items separately;
// Min gives the oldest input time, null when nothing is pending.
SqlPart PointStatusStatements::pending(const DispatchStatements& statements) {
    return statements.pendingItems(
        u"Count(*) PendingRows, Count(Distinct F.F_InputGroupID) InputGroups, "
        u"Sum(Case When F.F_InputGroupID Is Null Then 1 Else 0 End) LoneItems, "
        u"Min(F.F_InputTime) OldestInput"_s);
}

SqlPart PointStatusStatements::lastDispatch(const DispatchMode& mode, const QString& pointNo,
                                            const SqlDialect& dialect) {
    // The literal '' keeps the same PrintTime and PrintGroup columns as the plain branch. With no
    // time to sort by, the newest row is the one with the highest F_ID.
    if (mode.mixPrint) {
        // The mix-print marks carry the print point and group number but no time. The
        // suffix was checked when the point's statements were made.
        const QString& t = mode.mixPrintTimes;
        // The column names are built from the suffix: suffix "2" reads F_PrintGroupID_Mix2,
        // F_MixPrinterNo2 and F_MixPrint2.
        return SqlPart(u"Select "_s + dialect.top(1) + u"'' PrintTime, F_PrintGroupID_Mix"_s + t +
                           u" PrintGroup From Folio"_s + dialect.nolock() + u" Where (F_MixPrinterNo"_s +
                           t + u"=?) And (F_MixPrint"_s + t + u"=1) Order By F_ID Desc"_s + dialect.limit(1),
                       {pointNo});
    }
    // Plain points take the newest by print time, and F_ID breaks ties between items printed at
    // the same moment.
    return SqlPart(u"Select "_s + dialect.top(1) + u"F_PrintTime PrintTime, F_PrintGroupID PrintGroup From Folio"_s +
                       dialect.nolock() +
                       u" Where (F_OutPrintSetNo=?) And (F_IfPrinted=1) Order By F_PrintTime Desc, F_ID Desc"_s +
                       dialect.limit(1),
                   {pointNo});
}

// Counts on F_OutPrintSetNo and F_IfPrinted for every point, mix-print or not.
SqlPart PointStatusStatements::printedCount(const QString& pointNo) {
    return SqlPart(u"Select Count(*) Printed From Folio Where (F_OutPrintSetNo=?) And (F_IfPrinted=1)"_s,
                   {pointNo});
}

QList<PointStatus> ReadPointStatuses(TSysset& sys, const QDateTime& now) {
    DbConnection& db = sys.venueDb;
    QList<QSqlRecord> points;
    {
        SqlQuery q(db, u"Select PFS_No, PFS_Name, PFS_SetCode, PFS_IfMixPrint, PFS_MixPrintTimes, "
                       u"PFS_TransFoodLocate, PFS_TransNeedCard, PFS_ShouKuanHuiZongFlag "
                       u"From PrintFoodSet Order By PFS_No"_s);
        q.exec();
        points = q.fetchAll();
    }
    QList<PointStatus> result;
    for (const QSqlRecord& row : points) {
        PointStatus status;
        status.pointNo = row.value(u"PFS_No"_s).toString().trimmed();
        status.pointName = row.value(u"PFS_Name"_s).toString().trimmed();
        QString setCode = row.value(u"PFS_SetCode"_s).toString().trimmed();
        QStringList printerNos, printLocates;
        // setCode is a local copy because LoadPrinterLists consumes it.
        LoadPrinterLists(setCode, printerNos, printLocates);
        const DispatchMode mode = modeOf(row, sys);
        const DispatchStatements statements(mode, printerNos,
                                            row.value(u"PFS_TransFoodLocate"_s).toString(), db.dialect());

        const QSqlRecord pending = firstRow(db, PointStatusStatements::pending(statements));
        status.pendingRows = VariantToInt(pending.value(u"PendingRows"_s));
        status.pendingGroups = VariantToInt(pending.value(u"InputGroups"_s)) +
                               VariantToInt(pending.value(u"LoneItems"_s));
        status.oldestPending = timeOf(pending.value(u"OldestInput"_s));
        // The age is clamped at zero, so an input time ahead of `now` reads as 0 and not as a
        // negative age; with no valid time it stays -1.
        if (status.oldestPending.isValid())
            status.oldestAgeSeconds = std::max<qint64>(0, status.oldestPending.secsTo(now));

        const QSqlRecord last =
            firstRow(db, PointStatusStatements::lastDispatch(mode, status.pointNo, db.dialect()));
        // An empty record means the point has dispatched nothing, and lastDispatch stays empty.
        if (!last.isEmpty()) {
            const QDateTime printed = timeOf(last.value(u"PrintTime"_s));
            // Mix-print rows give '', which fails timeOf and is shown as empty; a text time
            // matching no format is shown as stored.
            status.lastDispatch = printed.isValid() ? DispatchTimeText(printed)
                                                    : last.value(u"PrintTime"_s).toString().trimmed();
            status.lastPrintGroup = last.value(u"PrintGroup"_s).toString().trimmed();
        }
        status.printed = VariantToInt(
            firstRow(db, PointStatusStatements::printedCount(status.pointNo)).value(u"Printed"_s));
        result.append(status);
    }
    return result;
}

}  // namespace servora
