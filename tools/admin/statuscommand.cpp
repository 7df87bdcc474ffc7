/*
 * Implements `status`, a snapshot of each print point's dispatch queue plus venue-wide counts,
 * with an exit code a monitor can act on. RunStatus parses StatusOptions and opens the venue
 * read-only. It then takes the time from ServerNow, reads point states and readTotals' counts, and
 * reads screen records when --state is given. Output is text or JSON. With --max-age, any point
 * whose oldest pending item is older than the limit is named on standard error, and the run ends
 * with ExitOverdue. One `now` value serves every age, so points and screens are measured alike.
 */
#include "admin/statuscommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "admin/venuedatabase.h"
#include "dispatch/pointstatus.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "screen/screenwaiting.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

const char kStatusUsage[] =
    "  status --db VENUE [--json] [--max-age SECONDS] [--state DIR]\n"
    "                            per print point: items and groups waiting, how long the\n"
    "                            oldest has waited, the last dispatch and its print group;\n"
    "                            exit 3 when one has waited longer than SECONDS. VENUE is an\n"
    "                            embedded venue file (PATH or sqlite:PATH) or an ODBC string\n"
    "                            (DRIVER=FreeTDS;...). With --state, the cards waiting on\n"
    "                            the screens whose records are in the stations' state folder DIR\n";

struct StatusOptions {
    QString db;
    bool json = false;
    qint64 maxAge = -1;  // -1: no limit
    QString stateDir;    // empty: no screens
};

// Option names are checked before values, so an unknown last word reports "unknown option" rather
// than "needs a value". Returns the first problem, or an empty string when the options are good.
QString parse(const QStringList& args, StatusOptions& o) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--json"_s) {
            o.json = true;
            continue;
        }
        if (a != u"--db"_s && a != u"--max-age"_s && a != u"--state"_s) return u"unknown option "_s + a;
        if (i + 1 >= args.size()) return a + u" needs a value"_s;
        const QString v = args.at(++i);
        if (a == u"--db"_s) {
            o.db = v;
        } else if (a == u"--state"_s) {
            o.stateDir = v;
        } else {
            bool ok = false;
            o.maxAge = v.toLongLong(&ok);
            // Zero is accepted as a limit, and then any wait over 0 s counts as overdue.
            if (!ok || o.maxAge < 0) return u"--max-age takes a number of seconds"_s;
        }
    }
    if (o.db.isEmpty()) return u"--db is required"_s;
    return {};
}

// Venue-wide counts, under the print points.
struct VenueTotals {
    int pending = 0;      // items (not payments) not printed yet, any printer
    int printed = 0;      // items printed
    int printGroups = 0;  // print groups written back
    int returns = 0;      // return records
    int openRooms = 0;    // open bills of the business date
};

// Five separate count statements run through CountOf, each filling one field.
VenueTotals readTotals(DbConnection& db) {
    VenueTotals t;
    t.pending = CountOf(db, u"Select Count(*) n From Folio Where F_Flag<>'P' And F_IfPrinted=0"_s);
    t.printed = CountOf(db, u"Select Count(*) n From Folio Where F_IfPrinted=1"_s);
    // A print group is a distinct pair of print set number and group ID among printed rows, so one
    // group ID under two set numbers counts twice.
    t.printGroups = CountOf(db,
                            u"Select Count(*) n From (Select Distinct F_OutPrintSetNo, F_PrintGroupID "
                            u"From Folio Where F_IfPrinted=1) G"_s);
    t.returns = CountOf(db, u"Select Count(*) n From Folio_ReturnList"_s);
    // Open bills count only on the business date, taken as the largest stored value of the date
    // parameter, whose name is bound to the one placeholder.
    t.openRooms = CountOf(db,
                          u"Select Count(*) n From Master Where MT_State='I' And MT_Date="
                          u"(Select Max(SP_Value) From OK_SysPara Where SP_Name=?)"_s,
                          {u"系统日期"_s});
    return t;
}

// A negative maxAge means no limit. A point with oldest age -1 is never overdue under a
// non-negative limit, because -1 is not greater than it.
bool overdue(const PointStatus& p, qint64 maxAge) {
    return maxAge >= 0 && p.oldestAgeSeconds > maxAge;
}

// A print group number is a number among numbers; null when there is none.
QJsonValue printGroupJson(const QString& group) {
    // Example: " 42 " becomes the JSON number 42 after trimming, "A7" stays the string "A7", and
    // an empty string becomes null.
    bool isNumber = false;
    const qint64 number = group.trimmed().toLongLong(&isNumber);
    if (isNumber) return QJsonValue(number);
    return group.isEmpty() ? QJsonValue() : QJsonValue(group);
}

QString timeText(const QDateTime& t) { return t.toString(u"yyyy-MM-dd hh:mm:ss"_s); }

qint64 screenAge(const ScreenWaiting& w, const QDateTime& now) {
    // Clamped at 0 so an oldest card stamped after `now` shows no negative age; -1 when the screen
    // has no oldest time.
    return w.oldest.isValid() ? std::max<qint64>(0, w.oldest.secsTo(now)) : -1;
}

void writeScreensText(QTextStream& out, const QList<ScreenWaiting>& screens, const QDateTime& now) {
    for (const ScreenWaiting& w : screens) {
        out << "screen " << w.printPoint << ": ";
        // An unreadable record is reported instead of any card count.
        if (!w.problem.isEmpty()) out << "record unreadable: " << w.problem << "\n";
        else if (w.cards == 0) out << "no cards waiting\n";
        else
            out << w.cards << (w.cards == 1 ? " card" : " cards") << " waiting, oldest since " << timeText(w.oldest)
                << " (" << screenAge(w, now) << " s)\n";
    }
}

QJsonArray screensJson(const QList<ScreenWaiting>& screens, const QDateTime& now) {
    QJsonArray list;
    for (const ScreenWaiting& w : screens) {
        const qint64 age = screenAge(w, now);
        // Null stands for an unknown age and for no problem.
        list.append(QJsonObject{{u"point"_s, w.printPoint},
                                {u"waitingCards"_s, w.cards},
                                {u"oldestAgeSeconds"_s, age >= 0 ? QJsonValue(age) : QJsonValue()},
                                {u"problem"_s, w.problem.isEmpty() ? QJsonValue() : QJsonValue(w.problem)}});
    }
    return list;
}

void writeText(QTextStream& out, const QList<PointStatus>& points, const VenueTotals& t, qint64 maxAge) {
    for (const PointStatus& p : points) {
        out << "point " << p.pointNo << " " << p.pointName << ": pending " << p.pendingRows
            << ", printed " << p.printed << "\n";
        // pendingRows decides whether anything waits, but the line reports pendingGroups; the age
        // appears only when it is known.
        if (p.pendingRows == 0) {
            out << "  waiting: none\n";
        } else {
            out << "  waiting: " << p.pendingGroups << (p.pendingGroups == 1 ? " group" : " groups");
            if (p.oldestAgeSeconds >= 0)
                out << ", oldest since " << timeText(p.oldestPending) << " (" << p.oldestAgeSeconds << " s)";
            if (overdue(p, maxAge)) out << ", longer than " << maxAge << " s";
            out << "\n";
        }
        // When only a print group is known, a dash is printed in place of the dispatch time.
        if (p.lastPrintGroup.isEmpty() && p.lastDispatch.isEmpty())
            out << "  last dispatch: none\n";
        else
            out << "  last dispatch: " << (p.lastDispatch.isEmpty() ? u"-"_s : p.lastDispatch)
                << ", print group " << p.lastPrintGroup << "\n";
    }
    out << "all: pending " << t.pending << ", printed " << t.printed << ", print groups "
        << t.printGroups << ", returns " << t.returns << ", open rooms " << t.openRooms << "\n";
}

void writeJson(QTextStream& out, const QDateTime& now, const QList<PointStatus>& points,
               const VenueTotals& t, qint64 maxAge, const QList<ScreenWaiting>& screens) {
    QJsonArray list;
    // The top-level overdue flag is true when any point is overdue, gathered in the same pass that
    // builds the list.
    bool anyOverdue = false;
    for (const PointStatus& p : points) {
        anyOverdue = anyOverdue || overdue(p, maxAge);
        list.append(QJsonObject{
            {u"no"_s, p.pointNo},
            {u"name"_s, p.pointName},
            {u"pendingGroups"_s, p.pendingGroups},
            {u"pendingRows"_s, p.pendingRows},
            {u"oldestPending"_s, p.oldestPending.isValid() ? QJsonValue(timeText(p.oldestPending)) : QJsonValue()},
            {u"oldestAgeSeconds"_s, p.oldestAgeSeconds >= 0 ? QJsonValue(p.oldestAgeSeconds) : QJsonValue()},
            {u"lastDispatch"_s, p.lastDispatch.isEmpty() ? QJsonValue() : QJsonValue(p.lastDispatch)},
            {u"lastPrintGroup"_s, printGroupJson(p.lastPrintGroup)},
            {u"printed"_s, p.printed},
            {u"overdue"_s, overdue(p, maxAge)},
        });
    }
    const QJsonObject venue{{u"pending"_s, t.pending},         {u"printed"_s, t.printed},
                            {u"printGroups"_s, t.printGroups}, {u"returns"_s, t.returns},
                            {u"openRooms"_s, t.openRooms}};
    // "checked" is the time every age in the document was measured against.
    const QJsonObject root{{u"checked"_s, timeText(now)},
                           {u"maxAgeSeconds"_s, maxAge >= 0 ? QJsonValue(maxAge) : QJsonValue()},
                           {u"overdue"_s, anyOverdue},
                           {u"points"_s, list},
                           {u"venue"_s, venue},
                           {u"screens"_s, screensJson(screens, now)}};
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// The command word is itself the first option, so it is joined back in front before RunStatus
// parses.
int runStatusGroup(const QString& command, const QStringList& rest, AdminContext& context) {
    return RunStatus(QStringList{command} + rest, context);
}

}  // namespace

int RunStatus(const QStringList& args, AdminContext& context) {
    StatusOptions o;
    const QString problem = parse(args, o);
    if (!problem.isEmpty()) {
        context.err << "servora-admin status: " << problem << "\nusage:\n" << kStatusUsage;
        return ExitUsage;
    }
    SystemClock clock;
    ErrorStreamPrompter prompter(context.err, u"status"_s);
    TSysset sys(clock, prompter, u"servora-admin-status"_s);
    // The final true opens an embedded venue file read-only.
    if (!OpenVenueDatabase(sys, o.db, u"status"_s, context.err, true)) return ExitFailed;
    QDateTime now;
    QList<PointStatus> points;
    VenueTotals totals;
    try {
        // Every point and screen age below is measured against this `now` from ServerNow.
        now = ServerNow(sys);
        points = ReadPointStatuses(sys, now);
        totals = readTotals(sys.venueDb);
    } catch (const std::exception& e) {
        // Any std::exception is caught; a DbError supplies its own text, and any other exception
        // falls back to what().
        const auto* db = dynamic_cast<const DbError*>(&e);
        context.err << "servora-admin status: cannot read the venue database: "
                    << (db ? db->text() : QString::fromUtf8(e.what())) << "\n";
        return ExitFailed;
    }
    // Without --state the screen list is empty and adds nothing to either output.
    const QList<ScreenWaiting> screens = o.stateDir.isEmpty() ? QList<ScreenWaiting>() : ReadScreenWaiting(o.stateDir);
    if (o.json) {
        writeJson(context.out, now, points, totals, o.maxAge, screens);
    } else {
        writeText(context.out, points, totals, o.maxAge);
        writeScreensText(context.out, screens, now);
    }

    // The overdue check runs after the output, so the full report is printed before the exit code
    // turns to 3.
    QStringList late;
    for (const PointStatus& p : points)
        if (overdue(p, o.maxAge)) late << p.pointNo;
    if (late.isEmpty()) return ExitOk;
    context.err << "servora-admin status: waiting longer than " << o.maxAge << " s at print point "
                << late.join(u", "_s) << "\n";
    return ExitOverdue;
}

extern const AdminCommandGroup kStatusCommands{"status", kStatusUsage, runStatusGroup};

}  // namespace servora::admin
