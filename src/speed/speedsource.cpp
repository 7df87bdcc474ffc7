/*
 * Rebuilds dispatch groups from the venue's item rows and merges them with the station logs'
 * groups. LoadVenueSpeedGroups runs one union query over the live and history tables. It folds
 * rows into groups by point, day and print group, and keeps each time's earliest value, cut to the
 * minute. MergeSpeedSources adds venue groups only for point-day pairs that no logged group
 * covers.
 */
#include "speed/speedsource.h"

#include <QHash>
#include <QSet>

#include "link/db/connection.h"
#include "link/db/query.h"
#include "link/db/sqldialect.h"
#include "link/db/sysset.h"
#include "platform/core/money.h"
#include "platform/core/textutil.h"
#include "speed/speedlog.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Takes printed items (F_IfPrinted=1) with F_Flag not 'P' between two bound day limits, plus the
// point when onePoint is set.
QString venueStatement(const SqlDialect& dialect, const QString& master, const QString& folio, bool onePoint) {
    return u"Select F.F_OutPrintSetNo PrintPoint, F.F_PrintGroupID PrintGroup, MT.MT_Date BusinessDay, MT.R_No RoomNo, "
           u"F.F_InputGroupID InputGroup, F.F_FoodName FoodName, F.F_Quantity Quantity, F.F_Monad Unit, "
           u"F.F_InputTime InputTime, F.F_PrintTime PrintTime, F.F_TransTime TransTime, "
           u"F.F_TransClerkNo RunnerNo, F.F_TransClerk RunnerName, F.F_ID ItemId From "_s +
           master + u" MT"_s + dialect.nolock() + u" INNER JOIN "_s + folio + u" F"_s + dialect.nolock() +
           u" ON MT.MT_ID=F.MT_ID Where (F.F_IfPrinted=1) And (F.F_Flag<>'P') And (MT.MT_Date>=?) And "
           u"(MT.MT_Date<=?)"_s +
           (onePoint ? u" And (F.F_OutPrintSetNo=?)"_s : QString());
}

// Drops seconds, e.g. 12:34:56 becomes 12:34:00. An invalid time stays invalid.
QDateTime toMinute(const QDateTime& t) {
    if (!t.isValid()) return t;
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

// A value that parses as a date gives yyyy-MM-dd; otherwise the first ten characters of its text
// are used.
QString dayText(const QVariant& value) {
    const QDateTime t = DateTimeFromVariant(value);
    return t.isValid() ? t.date().toString(u"yyyy-MM-dd"_s) : value.toString().left(10);
}

}  // namespace

QList<SpeedGroup> LoadVenueSpeedGroups(TSysset& sys, const QString& fromDay, const QString& toDay,
                                       const QString& printPoint) {
    DbConnection& db = sys.venueDb;
    const bool onePoint = !printPoint.isEmpty();
    const QString sql = venueStatement(db.dialect(), u"Master"_s, u"Folio"_s, onePoint) + u" Union All "_s +
                        venueStatement(db.dialect(), u"His_Master"_s, u"His_Folio"_s, onePoint);
    SqlQuery q(db, sql);
    // Placeholders bind in order, so each half of the union gets its own two or three values.
    for (int part = 0; part < 2; ++part) {
        q.bind(fromDay).bind(toDay);
        if (onePoint) q.bind(printPoint);
    }
    q.exec();

    QList<SpeedGroup> groups;
    QHash<QString, qsizetype> index;  // point + day + print group -> position
    while (q.next()) {
        const QString point = q.text(u"PrintPoint"_s);
        const QString printGroup = q.text(u"PrintGroup"_s);
        const QString day = dayText(q.value(u"BusinessDay"_s));
        // The separator keeps different triples apart: "1" with "12" cannot collide with "11" with
        // "2".
        const QString key = point + u'\x1f' + day + u'\x1f' + printGroup;
        auto it = index.find(key);
        if (it == index.end()) {
            SpeedGroup g;
            g.point = point;
            g.printGroup = printGroup;
            g.businessDay = day;
            g.room = q.text(u"RoomNo"_s);
            g.inputGroup = q.text(u"InputGroup"_s);
            g.minuteResolution = true;
            // A group stays a return only while every row's quantity is negative.
            g.isReturn = true;
            groups.append(g);
            it = index.insert(key, groups.size() - 1);
        }
        SpeedGroup& g = groups[*it];
        const Money quantity = Money::fromVariant(q.value(u"Quantity"_s));
        g.isReturn = g.isReturn && quantity.units() < 0;
        ++g.itemCount;
        g.items.append({q.text(u"FoodName"_s).trimmed(), quantity.toText(), q.text(u"Unit"_s)});
        const auto earliest = [](QDateTime& into, const QDateTime& t) {
            if (t.isValid() && (!into.isValid() || t < into)) into = t;
        };
        earliest(g.orderTime, toMinute(DateTimeFromVariant(q.value(u"InputTime"_s))));
        earliest(g.acceptedTime, toMinute(DateTimeFromVariant(q.value(u"PrintTime"_s))));
        const QDateTime transferred = toMinute(DateTimeFromVariant(q.value(u"TransTime"_s)));
        // A transfer counts only with a runner number. runnerTime keeps the earliest transfer, but
        // the runner comes from the last such row read.
        if (transferred.isValid() && !q.text(u"RunnerNo"_s).isEmpty()) {
            earliest(g.runnerTime, transferred);
            g.runnerNo = q.text(u"RunnerNo"_s);
            g.runnerName = q.text(u"RunnerName"_s);
        }
    }
    // The venue keeps one moment for the ticket: its print time.
    for (SpeedGroup& g : groups) g.shownTime = g.acceptedTime;
    return groups;
}

// One logged group for a point on a day hides every venue group of that point and day. Logged
// groups come first, in their order.
QList<SpeedGroup> MergeSpeedSources(const QList<SpeedGroup>& logged, const QList<SpeedGroup>& venue) {
    QSet<QString> covered;
    for (const SpeedGroup& g : logged) covered.insert(g.point + u'\x1f' + g.businessDay);
    QList<SpeedGroup> merged = logged;
    for (const SpeedGroup& g : venue)
        if (!covered.contains(g.point + u'\x1f' + g.businessDay)) merged << g;
    return merged;
}

SpeedData LoadSpeedData(TSysset& sys, const QStringList& logFiles, const QString& fromDay, const QString& toDay,
                        const QString& printPoint) {
    SpeedData data;
    QList<SpeedGroup> logged;
    // A log that fails to read leaves `logged` empty, so the venue's groups stand in for all of
    // it.
    try {
        logged = SpeedLog::loadFiles(logFiles, fromDay, toDay, printPoint);
    } catch (const SpeedLogError& e) {
        data.logProblem = e.text();
    }
    data.groups = MergeSpeedSources(logged, LoadVenueSpeedGroups(sys, fromDay, toDay, printPoint));
    return data;
}

}  // namespace servora
