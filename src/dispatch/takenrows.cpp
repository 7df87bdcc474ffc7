/*
 * Finds which items of a pending mark already carry another marker's numbers, and words the
 * error-file line for them. markedBy picks the columns that record who marked a row in the current
 * dispatch mode. ReadTakenItems reads the group's Folio rows in batches through the caller's
 * connection. It compares those columns with the mark's own print group and point, so a mark of
 * our own that is being replayed does not count as taken.
 */
#include "dispatch/takenrows.h"

#include <algorithm>

#include "dispatch/markjournal.h"
#include "link/db/connection.h"
#include "link/db/query.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The columns that say who marked a row in the mode: the print point (none in transfer
// mode) and the print group.
struct MarkedBy {
    QString point;
    QString group;
};

MarkedBy markedBy(const DispatchMode& mode) {
    if (mode.mixPrint)
        return {u"F_MixPrinterNo"_s + mode.mixPrintTimes, u"F_PrintGroupID_Mix"_s + mode.mixPrintTimes};
    // Transfer mode records only a group column, so point stays empty: it is not selected and not
    // compared.
    if (mode.pendingUntilTransferred()) return {QString(), u"F_TransGroupID"_s};
    return {u"F_OutPrintSetNo"_s, u"F_PrintGroupID"_s};
}

}  // namespace

QList<qint64> ReadTakenItems(DbConnection& db, const DispatchStatements& statements,
                             const PendingMark& mark) {
    // Ids are bound at most 500 per statement; for example, 1203 ids run three statements with
    // 500, 500 and 203 placeholders.
    constexpr qsizetype kIdsPerStatement = 500;
    const MarkedBy by = markedBy(statements.mode());
    // The point column is added only when the mode has one, so q.value(by.point) is never asked of
    // a column that was not selected.
    const QString columns = u"F_ID, "_s + by.group + (by.point.isEmpty() ? QString() : u", "_s + by.point);
    QList<qint64> taken;
    const QList<qint64>& ids = mark.itemIds;
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const qsizetype count = std::min(kIdsPerStatement, ids.size() - from);
        QString marks;
        for (qsizetype i = 0; i < count; ++i) marks += i == 0 ? u"?"_s : u",?"_s;
        SqlQuery q(db, u"Select "_s + columns + u" From Folio Where (F_ID In ("_s + marks +
                           u")) And (F_Flag<>'P') And ("_s + PendingColumn(statements.mode()) +
                           u"<>0)"_s);
        for (qsizetype i = from; i < from + count; ++i) q.bind(ids.at(i));
        q.exec();
        while (q.next()) {
            // Marked by this very group (a marking that committed before the station
            // stopped, replayed from the journal) is not taken.
            const bool ours = q.value(by.group).toString().trimmed() == mark.PrintGroupID &&
                              (by.point.isEmpty() || q.value(by.point).toString().trimmed() == mark.PrintPointNo);
            // Only the database values are trimmed before comparing; a row whose group or point
            // differs from the mark counts as taken.
            if (!ours) taken << q.value(u"F_ID"_s).toLongLong();
        }
    }
    // Sorted so the error line lists the ids in ascending order, whatever the batch or database
    // order.
    std::sort(taken.begin(), taken.end());
    return taken;
}

QString TakenItemsLine(const PendingMark& mark, const QList<qint64>& taken) {
    QStringList ids;
    for (const qint64 id : taken) ids << QString::number(id);
    // A mark with no input group is worded as items printed on their own, not as an empty group
    // number.
    const QString group = mark.InputGroupID.isEmpty() ? u"单独出品的项目"_s
                                                      : u"点单组 "_s + mark.InputGroupID;
    return u"出品点 "_s + mark.PrintPointNo + u" 的出品单 "_s + mark.PrintGroupID + u" ("_s + group +
           u") 中的项目 "_s + ids.join(u',') +
           u" 已被其他出品点出品并记录, 本点未重复记录; 请检查各出品点的打印机编号是否重叠"_s;
}

}  // namespace servora
