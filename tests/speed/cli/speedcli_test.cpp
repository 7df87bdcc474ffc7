/*
 * Runs the admin tool's "speed" command in process against a file-backed station and a temporary
 * log folder, and checks its JSON, text and spreadsheet output and its exit codes. The fixture's
 * constructor sets the station's business date, adds the venue's minute times and writes the
 * hand-worked fixture day into the log before any test runs. Each test goes through speed(), which
 * captures both output streams and the exit code. json() adds the database, log folder and --json
 * flag, parses the output, and hands back the top-level object that row() searches by point and
 * hour.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "admin/admincommand.h"
#include "speed/speedlog.h"
#include "../speedday_fixture.h"
#include "../speedvenue_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Result of one command run: exit code plus everything written to standard output and standard
// error.
struct Outcome {
    int code;
    QString out;
    QString err;
};

class SpeedCommand : public ::testing::Test {
protected:
    SpeedCommand() : st(TestStation::Storage::File) {
        AddVenueMinuteTimes(st);
        // The command's default period ends on this date when no --from/--to is given, as
        // WithoutDatesTheBusinessDayAndAPointAlone checks.
        st.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        // Every fixture group goes into point 01's file, including point 02's, and the log object
        // goes out of scope before any command runs.
        SpeedLog log(SpeedLog::pathFor(logDir.path(), u"01"_s));
        for (const SpeedGroup& g : FixtureDay()) log.append(g);
    }

    Outcome speed(const QStringList& args) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // dir is passed as the command's working folder and stays apart from logDir, which holds
        // only the log.
        const int code = admin::RunAdmin(QStringList{u"speed"_s} + args, dir.path(), outStream, errStream);
        outStream.flush();
        errStream.flush();
        return {code, out, err};
    }
    // Uses EXPECT rather than ASSERT, so a failed run or a parse error is still reported and an
    // empty object comes back; the caller's checks then fail on default values.
    QJsonObject json(const QStringList& args) {
        const Outcome r = speed(QStringList{u"--db"_s, st.databasePath(), u"--log"_s, logDir.path(), u"--json"_s} + args);
        EXPECT_EQ(r.code, admin::ExitOk) << r.err.toStdString();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        return doc.object();
    }
    // Linear search of the "hours" array. With no match it returns an empty object, so later reads
    // give 0 or false rather than crashing.
    static QJsonObject row(const QJsonObject& summary, const QString& point, int hour) {
        for (const QJsonValue& v : summary.value(u"hours"_s).toArray())
            if (v[u"point"_s].toString() == point && v[u"hour"_s].toInt() == hour) return v.toObject();
        return {};
    }

    TestStation st;
    QTemporaryDir dir;
    QTemporaryDir logDir;
};

TEST_F(SpeedCommand, JsonHoldsTheLoggedDayAndTheVenuesMinuteDaysMarked) {
    const QJsonObject s = json({u"--from"_s, u"2026-03-12"_s, u"--to"_s, u"2026-03-14"_s});
    EXPECT_EQ(s[u"period"_s][u"from"_s].toString(), u"2026-03-12"_s);
    EXPECT_EQ(s[u"target"_s].toInt(), 300);
    EXPECT_EQ(s[u"total"_s][u"groups"_s].toInt(), 14);
    EXPECT_EQ(s[u"total"_s][u"returns"_s].toInt(), 2);
    const QJsonArray points = s[u"points"_s].toArray();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0][u"point"_s].toString(), u"01"_s);
    EXPECT_EQ(points[0][u"groups"_s].toInt(), 10);
    EXPECT_TRUE(points[0][u"minuteResolution"_s].toBool());
    EXPECT_EQ(points[1][u"groups"_s].toInt(), 4);

    const QJsonObject eight = row(s, u"01"_s, 20);  // the logged evening
    // Point 01's hour-20 waits, ignoring the untimed group and the return, are 20, 60, 150, 300.
    // The median is (60+150)/2 = 105. For p90 the rank is 0.9*3 = 2.7, which gives 150 + 0.7*150 =
    // 255.
    EXPECT_DOUBLE_EQ(eight[u"ticket"_s][u"median"_s].toDouble(), 105);
    EXPECT_DOUBLE_EQ(eight[u"ticket"_s][u"p90"_s].toDouble(), 255);
    EXPECT_DOUBLE_EQ(eight[u"ticket"_s][u"longest"_s].toDouble(), 300);
    EXPECT_EQ(eight[u"untimed"_s].toInt(), 1);
    EXPECT_EQ(eight[u"reprints"_s].toInt(), 2);
    EXPECT_FALSE(eight[u"minuteResolution"_s].toBool());
    const QJsonObject nine = row(s, u"01"_s, 21);  // the venue's minutes of 03-13
    EXPECT_EQ(nine[u"ticket"_s][u"median"_s].toDouble(), 120);
    EXPECT_EQ(nine[u"runner"_s][u"median"_s].toDouble(), 180);
    EXPECT_TRUE(nine[u"minuteResolution"_s].toBool());

    const QJsonArray slowest = s[u"slowest"_s].toArray();
    ASSERT_FALSE(slowest.isEmpty());
    // Group 4 waited from 20:30:00 to 20:35:00, 300 s, the longest wait in the logged day.
    EXPECT_EQ(slowest[0][u"printGroup"_s].toString(), u"4"_s);
    EXPECT_EQ(slowest[0][u"wait"_s].toDouble(), 300);
    EXPECT_EQ(slowest[0][u"orderTime"_s].toString(), u"2026-03-14 20:30:00"_s);
    EXPECT_EQ(slowest[0][u"items"_s].toArray().size(), 1);
}

TEST_F(SpeedCommand, WithoutDatesTheBusinessDayAndAPointAlone) {
    const QJsonObject day = json({});
    EXPECT_EQ(day[u"period"_s][u"to"_s].toString(), u"2026-03-14"_s);
    EXPECT_EQ(day[u"total"_s][u"groups"_s].toInt(), 11);
    EXPECT_FALSE(day[u"total"_s][u"minuteResolution"_s].toBool());
    const QJsonObject kitchen = json({u"--point"_s, u"02"_s, u"--target"_s, u"90"_s});
    ASSERT_EQ(kitchen[u"points"_s].toArray().size(), 1);
    // With no dates only the logged day counts, so the runner waits are 120, 360 and 600. The rank
    // is 0.9*2 = 1.8, which gives 360 + 0.8*240 = 552.
    EXPECT_EQ(kitchen[u"points"_s][0][u"runner"_s][u"p90"_s].toDouble(), 552);
    EXPECT_EQ(kitchen[u"target"_s].toInt(), 90);
}

TEST_F(SpeedCommand, TextAndSpreadsheet) {
    const Outcome text = speed({u"--db"_s, st.databasePath(), u"--log"_s, logDir.path()});
    EXPECT_EQ(text.code, admin::ExitOk) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(u"point 01"_s)) << text.out.toStdString();
    // The same hour-20 figures as the JSON, written as minutes:seconds. Groups 1 to 5 hold
    // 2+1+3+1+2 = 9 items, and the return is not among the 5 groups.
    EXPECT_TRUE(text.out.contains(u"20:00-21:00: groups 5, items 9, wait median 1:45 p90 4:15 longest 5:00"_s))
        << text.out.toStdString();

    // Given without an extension: the command writes the file with ".xlsx" appended.
    const QString xlsx = dir.filePath(u"speed"_s);
    const Outcome sheet = speed({u"--db"_s, st.databasePath(), u"--log"_s, logDir.path(), u"--xlsx"_s, xlsx});
    EXPECT_EQ(sheet.code, admin::ExitOk) << sheet.err.toStdString();
    EXPECT_TRUE(QFileInfo(xlsx + u".xlsx"_s).size() > 0);
}

TEST_F(SpeedCommand, BadArgumentsGetTheUsageAndExitCode2) {
    const QString db = st.databasePath();
    // In order: no --db, a date that is not zero-padded, --from after --to, --json together with
    // --xlsx, a target that is not a number, an unknown option, and --db with no value.
    const QList<QStringList> cases = {
        {},
        {u"--from"_s, u"2026-03-01"_s},
        {u"--db"_s, db, u"--from"_s, u"2026-3-1"_s},
        {u"--db"_s, db, u"--from"_s, u"2026-03-09"_s, u"--to"_s, u"2026-03-01"_s},
        {u"--db"_s, db, u"--json"_s, u"--xlsx"_s, u"x.xlsx"_s},
        {u"--db"_s, db, u"--target"_s, u"soon"_s},
        {u"--db"_s, db, u"--colour"_s, u"red"_s},
        {u"--db"_s},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Outcome r = speed(args);
        EXPECT_EQ(r.code, admin::ExitUsage);
        EXPECT_TRUE(r.err.contains(u"usage:"_s)) << r.err.toStdString();
    }
    // Arguments that parse but name a database that does not exist are a failure, not a usage
    // error.
    const Outcome missing = speed({u"--db"_s, dir.filePath(u"nothing.db"_s)});
    EXPECT_EQ(missing.code, admin::ExitFailed);
}

}  // namespace
