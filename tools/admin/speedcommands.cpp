/*
 * Implements `speed`, a report of how fast each print point served over a range of business days.
 * runSpeed parses SpeedOptions and opens the venue database through a TSysset. It then settles the
 * day range and the target, loads dispatch data with LoadSpeedData from the log files logFiles
 * gathers, and summarises the groups with SummariseSpeed. The summary is written once, as indented
 * JSON, as an .xlsx file, or as writeText's plain text. The group's command word is treated as the
 * first option rather than as a subcommand.
 */
#include <QDate>
#include <algorithm>
#include <QFileInfo>
#include <QJsonDocument>

#include "admin/admincommand.h"
#include "admin/venuedatabase.h"
#include "link/db/dbhelpers.h"
#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "speed/speedexport.h"
#include "speed/speedlog.h"
#include "speed/speedsettings.h"
#include "speed/speedsource.h"
#include "startup/logplaces.h"
#include "startup/profilefile.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

const char kSpeedUsage[] =
    "  speed --db VENUE [--from yyyy-MM-dd] [--to yyyy-MM-dd] [--point NO] [--log FILE|DIR]...\n"
    "        [--target SECONDS] [--json | --xlsx FILE]\n"
    "                            how fast each print point served (出品时效): groups, items and\n"
    "                            waits per point and hour, the 20 slowest groups; the business day\n"
    "                            unless dated; from the stations' dispatch logs (default: the state\n"
    "                            folder of the configuration), else the venue's minute times\n";

struct SpeedOptions {
    QString db;
    QString from;
    QString to;
    QString point;
    QStringList logs;
    // -1 means --target was not given, so the target from the profile's speed settings applies.
    int target = -1;
    bool json = false;
    QString xlsx;
};

// Returns the first problem as text, or an empty string when the options are good. Every option
// except --json takes the next argument as its value, even one that starts with --, so `--db
// --json` sets db to `--json`. --log may repeat and collects every path.
QString parse(const QStringList& args, SpeedOptions& o) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--json"_s) {
            o.json = true;
            continue;
        }
        if (i + 1 >= args.size()) return a + u" needs a value"_s;
        const QString v = args.at(++i);
        if (a == u"--db"_s) o.db = v;
        else if (a == u"--from"_s) o.from = v;
        else if (a == u"--to"_s) o.to = v;
        else if (a == u"--point"_s) o.point = v;
        else if (a == u"--log"_s) o.logs << v;
        else if (a == u"--xlsx"_s) o.xlsx = v;
        else if (a == u"--target"_s) {
            bool ok = false;
            o.target = v.toInt(&ok);
            // A failed conversion is refused, and so are zero and negative seconds.
            if (!ok || o.target <= 0) return u"--target takes a number of seconds"_s;
        } else {
            return u"unknown option "_s + a;
        }
    }
    if (o.db.isEmpty()) return u"--db is required"_s;
    if (o.json && !o.xlsx.isEmpty()) return u"--json and --xlsx go one at a time"_s;
    // Each date that was given must parse as yyyy-MM-dd; an empty one is skipped.
    for (const QString& date : {o.from, o.to})
        if (!date.isEmpty() && !QDate::fromString(date, u"yyyy-MM-dd"_s).isValid())
            return date + u" is not a date yyyy-MM-dd"_s;
    // The two dates are compared as strings, which for validated yyyy-MM-dd text follows calendar
    // order.
    if (!o.from.isEmpty() && !o.to.isEmpty() && o.from > o.to) return u"--from is after --to"_s;
    return {};
}

// The station's state folder as the configuration names it.
QString configuredStateDir(const QString& configPath) {
    // Station/StateDir wins when set. Otherwise ChooseLogDir picks the folder from the configured
    // LogDir, the configuration path and the user state folder.
    const ProfileFile profile = ProfileFile::load(configPath);
    const QString stateDir = profile.readString(u"Station"_s, u"StateDir"_s, QString());
    if (!stateDir.isEmpty()) return stateDir;
    return ChooseLogDir(profile.readString(u"Station"_s, u"LogDir"_s, QString()), configPath, UserStateLogDir());
}

QStringList logFiles(const SpeedOptions& o, const QString& configPath) {
    QStringList files;
    // Without --log the configured state folder is the only place searched; any --log replaces it
    // entirely.
    const QStringList places = o.logs.isEmpty() ? QStringList{configuredStateDir(configPath)} : o.logs;
    for (const QString& place : places) {
        // A folder contributes the files SpeedLog::filesIn lists there; anything else is taken as
        // a file path exactly as given.
        if (QFileInfo(place).isDir()) files += SpeedLog::filesIn(place);
        else files << place;
    }
    return files;
}

// For each point, prints its hourly rows first and then its all-day row, followed by the slowest
// groups. Hour rows are matched to a point by scanning the whole hour list once per point.
void writeText(QTextStream& out, const SpeedSummary& s, const SpeedPeriod& period) {
    out << "出品时效 " << period.fromDay << " .. " << period.toDay << ", target "
        << SpeedDurationText(period.targetSeconds) << "\n";
    const auto line = [&](const SpeedRow& r, const QString& label) {
        // A row with no ticket waits passes -1 to SpeedDurationText instead of its empty median,
        // p90 and longest values.
        out << "  " << label << ": groups " << r.groups << ", items " << r.items << ", wait median "
            << SpeedDurationText(r.ticket.count ? r.ticket.median : -1) << " p90 "
            << SpeedDurationText(r.ticket.count ? r.ticket.p90 : -1) << " longest "
            << SpeedDurationText(r.ticket.count ? static_cast<double>(r.ticket.longest) : -1);
        // The runner, untimed, returns and reprints parts appear only when their counts are
        // nonzero.
        if (r.runner.count) out << ", runner median " << SpeedDurationText(r.runner.median);
        if (r.untimed) out << ", " << r.untimed << " without order time";
        if (r.returns) out << ", returns " << r.returns;
        if (r.reprints) out << ", reprints " << r.reprints;
        if (r.minuteResolution) out << " (minute times)";
        out << "\n";
    };
    for (const SpeedRow& p : s.points) {
        out << "point " << p.point << "\n";
        for (const SpeedRow& h : s.hours)
            if (h.point == p.point) line(h, SpeedHourLabel(h.hour));
        line(p, u"all day"_s);
    }
    if (!s.slowest.isEmpty()) out << "slowest:\n";
    // ticketWait() is dereferenced for every listed group, so each group in s.slowest is relied on
    // to carry a wait.
    for (const SpeedGroup& g : s.slowest)
        out << "  " << g.point << " #" << g.printGroup << " " << g.room << " " << g.itemCount << " items, ordered "
            << SpeedTimeText(g.orderTime) << ", waited " << SpeedDurationText(static_cast<double>(*g.ticketWait()))
            << "\n";
}

int runSpeed(const QString& command, const QStringList& rest, AdminContext& context) {
    SpeedOptions o;
    QStringList args = rest;
    // The dispatcher hands over the first word as the command, so `speed --db v.db` arrives as
    // command `--db`; it is put back in front before parsing.
    if (!command.isEmpty()) args.prepend(command);
    const QString problem = parse(args, o);
    if (!problem.isEmpty()) {
        context.err << "servora-admin speed: " << problem << "\nusage:\n" << kSpeedUsage;
        return ExitUsage;
    }
    SystemClock clock;
    ErrorStreamPrompter prompter(context.err, u"speed"_s);
    TSysset sys(clock, prompter, u"servora-admin-speed"_s);
    // Opened without the read-only flag, unlike status.
    if (!OpenVenueDatabase(sys, o.db, u"speed"_s, context.err)) return ExitFailed;

    const ProfileFile profile = ProfileFile::load(context.configPath);
    SpeedPeriod period;
    period.point = o.point;
    // A positive --target overrides the configured target.
    period.targetSeconds = o.target > 0 ? o.target : ReadSpeedSettings(profile).targetSeconds;
    SpeedData data;
    try {
        // Without dates the business day; --from alone runs to the business day, --to alone
        // is that one day.
        const QString today = o.from.isEmpty() || o.to.isEmpty() ? BusinessDate(sys) : QString();
        if (o.from.isEmpty() && o.to.isEmpty()) {
            period.fromDay = period.toDay = today;
        } else if (o.to.isEmpty()) {
            period.fromDay = o.from;
            // std::max on the date strings keeps the range from running backwards when --from lies
            // after the business day, which then gives a one-day range.
            period.toDay = std::max(o.from, today);
        } else {
            period.fromDay = o.from.isEmpty() ? o.to : o.from;
            period.toDay = o.to;
        }
        // Loads the data for the settled range, restricted to --point when that option is given.
        data = LoadSpeedData(sys, logFiles(o, context.configPath), period.fromDay, period.toDay, o.point);
    } catch (const DbError& e) {
        context.err << "servora-admin speed: " << e.text() << "\n";
        return ExitFailed;
    }
    // A log problem is printed as a warning and the report still follows.
    if (!data.logProblem.isEmpty()) context.err << "servora-admin speed: " << data.logProblem << "\n";
    const SpeedSummary summary = SummariseSpeed(data.groups);
    if (o.json) {
        context.out << QString::fromUtf8(QJsonDocument(SpeedSummaryJson(summary, period)).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    if (!o.xlsx.isEmpty()) {
        // The suffix is added when absent, so `--xlsx report` writes report.xlsx.
        const QString path = o.xlsx.endsWith(u".xlsx"_s) ? o.xlsx : o.xlsx + u".xlsx"_s;
        QString error;
        if (!WriteSpeedXlsx(path, summary, period, &error)) {
            context.err << "servora-admin speed: " << error << "\n";
            return ExitFailed;
        }
        // The count reported is the number of loaded groups, not the number of summary rows.
        context.out << "wrote " << data.groups.size() << " groups to " << path << "\n";
        return ExitOk;
    }
    writeText(context.out, summary, period);
    return ExitOk;
}

}  // namespace

// The group is registered with an extra true flag, and kSpeedUsage doubles as its help text.
extern const AdminCommandGroup kSpeedCommands{"speed", kSpeedUsage, runSpeed, true};

}  // namespace servora::admin
