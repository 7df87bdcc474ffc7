/*
 * Tests the admin status command through admin::RunAdmin, with its output captured into strings. A
 * fixture builds a file-backed venue with two print points and some Folio rows, and the tests read
 * the report it gives back. They check the text and JSON reports, the --max-age exit code, usage
 * errors, and a missing venue file. They also cover disk faults and the --state folder of screen
 * records.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QTemporaryDir>

#include "admin/admincommand.h"
#include "admin/statuscommand.h"
#include "screen/screenrecord.h"
#include "support/teststation.h"
#include "../dispatch/venuefaults_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;
using servora::testing::VenueFaults;

namespace {

// Exit code of one admin run with everything it wrote to standard output and standard error.
struct Result {
    int code;
    QString out;
    QString err;
};

// Each run gets a fresh temporary folder as RunAdmin's second argument. Both streams are flushed
// before returning so the strings hold all the text written to them.
Result runAdmin(const QStringList& args) {
    QTemporaryDir dir;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = admin::RunAdmin(args, dir.path(), outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

// An embedded venue file with a bar (printer 11) whose oldest waiting item was entered an
// hour ago by the computer's clock, the time the tool reads from the database, and one
// group it dispatched; a kitchen (31) with nothing.
class StatusCommandVenue : public ::testing::Test {
protected:
    // Bar 01 maps to printer 11 and kitchen 02 to printer 31. Printer 11 gets three unprinted
    // rows: two in group 1 an hour old and one in group 2 a minute old. That gives pending 3, 2
    // groups, and an oldest time an hour back. The fourth row is marked printed by point 01 in
    // print group 17, which gives printed 1 and the last dispatch. Printer 31 has no rows, so the
    // kitchen reports zeros and none.
    void SetUp() override {
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}, {"PFS_SetCode", u"11"_s}});
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"02"_s}, {"PFS_Name", u"厨房"_s}, {"PFS_SetCode", u"31"_s}});
        st.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
        st.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"I"_s}});
        const QDateTime now = QDateTime::currentDateTime();
        // Same format the status report prints, so the expected text can be built from this
        // string.
        oldest = now.addSecs(-3600).toString(u"yyyy-MM-dd hh:mm:ss"_s);
        for (const auto& [group, at] : {std::pair{1, oldest}, std::pair{1, oldest},
                                        std::pair{2, now.addSecs(-60).toString(u"yyyy-MM-dd hh:mm:ss"_s)}})
            st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", group}, {"F_PrinterNo", u"11"_s},
                                   {"F_Flag", u"N"_s}, {"F_InputTime", at}});
        // Group 0 and F_IfPrinted 1 keep this row out of the waiting count; its print time and
        // group are what the last-dispatch line reports.
        st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", 0}, {"F_PrinterNo", u"11"_s},
                               {"F_Flag", u"N"_s}, {"F_IfPrinted", 1}, {"F_OutPrintSetNo", u"01"_s},
                               {"F_PrintTime", u"2026-03-14 20:05"_s}, {"F_PrintGroupID", u"17"_s}});
    }
    // Prepends status --db with the venue path to any options a test adds.
    QStringList status(const QStringList& more = {}) {
        return QStringList{u"status"_s, u"--db"_s, st.databasePath()} + more;
    }

    // File storage, so the admin run can open the venue by its path while the fixture keeps its
    // own connection.
    TestStation st{TestStation::Storage::File};
    QString oldest;
};

}  // namespace

// A full or failing disk with no other connection open: the status opens the venue for
// reading only and reports as usual; every write the file layer is asked for fails.
TEST_F(StatusCommandVenue, ReportsOnAFullOrFailingDisk) {
    // Closing the fixture's connection leaves the status run as the only one open on the file.
    st.db().close();
    // Both faults must give the same counts as a healthy disk; SCOPED_TRACE prints the fault's
    // number so a failure shows which one it was.
    for (const auto fault : {VenueFaults::Fault::DiskFull, VenueFaults::Fault::IoError}) {
        SCOPED_TRACE(static_cast<int>(fault));
        VenueFaults faults(st.databasePath());
        faults.arm(st.db(), fault, VenueFaults::Moment::Now);
        const Result r = runAdmin(status());
        EXPECT_EQ(r.code, admin::ExitOk) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(u"point 01 吧台: pending 3, printed 1\n"_s)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(u"all: pending 3, printed 1"_s)) << r.out.toStdString();
    }
}

TEST_F(StatusCommandVenue, TextPerPointAndTheDemoAlias) {
    const Result r = runAdmin(status());
    ASSERT_EQ(r.code, admin::ExitOk) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"point 01 吧台: pending 3, printed 1\n  waiting: 2 groups, oldest since "_s + oldest))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"  last dispatch: 2026-03-14 20:05, print group 17\n"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"point 02 厨房: pending 0, printed 0\n  waiting: none\n  last dispatch: none\n"_s))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"all: pending 3, printed 1, print groups 1, returns 0"_s)) << r.out.toStdString();

    // The demo alias takes the venue path with no --db and must print the same first line as the
    // status run.
    const Result alias = runAdmin({u"demo"_s, u"status"_s, st.databasePath()});
    EXPECT_EQ(alias.code, admin::ExitOk);
    // The ages may have grown by a second between the two runs; the points' first lines may not.
    EXPECT_EQ(alias.out.section(u'\n', 0, 0), r.out.section(u'\n', 0, 0));
    EXPECT_TRUE(alias.out.contains(u"point 02 厨房: pending 0, printed 0\n"_s));
}

// --max-age: a monitor's check. Older than the limit exits 3 and names the point; the
// JSON says the same per point.
TEST_F(StatusCommandVenue, MaxAgeAndJson) {
    struct Case {
        const char* name;
        QStringList options;
        int code;
        bool barOverdue;
    };
    // 7200 lies above the one-hour wait and 1800 below it, so only the last case is overdue and
    // exits ExitOverdue. The options come in any order, with --json last in that case.
    const QList<Case> cases = {
        {"no limit", {u"--json"_s}, admin::ExitOk, false},
        {"limit above the oldest wait", {u"--json"_s, u"--max-age"_s, u"7200"_s}, admin::ExitOk, false},
        {"limit below it", {u"--max-age"_s, u"1800"_s, u"--json"_s}, admin::ExitOverdue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = runAdmin(status(c.options));
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        QJsonParseError parseError;
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8(), &parseError).object();
        ASSERT_EQ(parseError.error, QJsonParseError::NoError) << r.out.toStdString();
        EXPECT_EQ(root.value(u"overdue"_s).toBool(), c.barOverdue);
        const QJsonArray points = root.value(u"points"_s).toArray();
        ASSERT_EQ(points.size(), 2);
        const QJsonObject bar = points.at(0).toObject();
        EXPECT_EQ(bar.value(u"no"_s).toString(), u"01"_s);
        EXPECT_EQ(bar.value(u"pendingRows"_s).toInt(), 3);
        EXPECT_EQ(bar.value(u"pendingGroups"_s).toInt(), 2);
        EXPECT_EQ(bar.value(u"oldestPending"_s).toString(), oldest);
        // Thirty seconds of slack covers the time between SetUp and the run.
        EXPECT_NEAR(bar.value(u"oldestAgeSeconds"_s).toDouble(), 3600, 30);
        EXPECT_EQ(bar.value(u"lastDispatch"_s).toString(), u"2026-03-14 20:05"_s);
        EXPECT_TRUE(bar.value(u"lastPrintGroup"_s).isDouble()) << "a number among numbers";
        EXPECT_EQ(bar.value(u"lastPrintGroup"_s).toInt(), 17);
        EXPECT_EQ(bar.value(u"overdue"_s).toBool(), c.barOverdue);
        const QJsonObject kitchen = points.at(1).toObject();
        // The kitchen has nothing waiting and nothing printed, so both its age and its last print
        // group are JSON null, and it is never overdue.
        EXPECT_TRUE(kitchen.value(u"oldestAgeSeconds"_s).isNull());
        EXPECT_TRUE(kitchen.value(u"lastPrintGroup"_s).isNull());
        EXPECT_FALSE(kitchen.value(u"overdue"_s).toBool());
        EXPECT_EQ(r.err.contains(u"print point 01"_s), c.barOverdue) << r.err.toStdString();
    }
}

// Every bad use fails with empty output and a non-empty error. The cases are a missing --db, a
// --max-age that is not a number, negative or without a value, an unknown option, and a venue file
// that does not exist.
TEST_F(StatusCommandVenue, BadUseAndAMissingVenue) {
    struct Case {
        QStringList args;
        int code;
    };
    const QString missing = st.dir() + u"/missing.db"_s;
    const QList<Case> cases = {
        {{u"status"_s, u"--json"_s}, admin::ExitUsage},
        {status({u"--max-age"_s, u"soon"_s}), admin::ExitUsage},
        {status({u"--max-age"_s, u"-5"_s}), admin::ExitUsage},
        {status({u"--max-age"_s}), admin::ExitUsage},
        {status({u"--verbose"_s, u"1"_s}), admin::ExitUsage},
        {{u"status"_s, u"--db"_s, missing}, admin::ExitFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = runAdmin(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
    // A failed open must not leave a new empty database behind at the missing path.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The words of a mistake name the mistake; the venue may be named as the station names it.
TEST_F(StatusCommandVenue, UnknownOptionsAndTheSqliteForm) {
    struct Case { QStringList options; QString unknown; };
    // The unknown option is named whether it stands alone, carries a value, or follows a valid
    // option.
    const Case cases[] = {
        {{u"--bogus"_s}, u"--bogus"_s},
        {{u"--bogus"_s, u"1"_s}, u"--bogus"_s},
        {{u"--json"_s, u"-x"_s}, u"-x"_s},
    };
    for (const Case& c : cases) {
        const Result r = runAdmin(status(c.options));
        EXPECT_EQ(r.code, admin::ExitUsage);
        EXPECT_TRUE(r.err.contains(u"unknown option "_s + c.unknown)) << r.err.toStdString();
    }
    // The sqlite: prefix, as the station writes its database path, is accepted by --db too.
    const Result r = runAdmin({u"status"_s, u"--db"_s, u"sqlite:"_s + st.databasePath()});
    EXPECT_EQ(r.code, admin::ExitOk) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"point 01 吧台"_s)) << r.out.toStdString();
}

// --state: the cards waiting on each screen whose record is in the folder, with the age of
// the oldest; a screen with none says so.
TEST_F(StatusCommandVenue, ScreensOfTheStateFolder) {
    QTemporaryDir state;
    const QDateTime now = QDateTime::currentDateTime();
    {
        ScreenRecord bar(ScreenRecord::pathFor(state.path(), u"01"_s));
        // Cards shown 25 and 3 minutes ago; the older one sets the oldest time, 1500 seconds back.
        for (int minutes : {25, 3}) {
            ScreenCard card;
            card.printPoint = u"01"_s;
            card.printGroup = QString::number(minutes);
            card.room = u"V01"_s;
            card.orderTime = now.addSecs(-60LL * minutes);
            card.shownAt = card.orderTime;
            card.items = {{minutes, u"科罗娜"_s, u"1"_s, u"瓶"_s, {}, {}, false, false}};
            bar.show(card);
        }
        // A record for point 02 with no cards is still listed, as a screen with no cards waiting.
        ScreenRecord kitchen(ScreenRecord::pathFor(state.path(), u"02"_s));
    }
    const Result text = runAdmin(status({u"--state"_s, state.path()}));
    ASSERT_EQ(text.code, admin::ExitOk) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(u"screen 01: 2 cards waiting, oldest since "_s +
                                  now.addSecs(-1500).toString(u"yyyy-MM-dd hh:mm:ss"_s)))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(u"screen 02: no cards waiting\n"_s)) << text.out.toStdString();

    const Result json = runAdmin(status({u"--json"_s, u"--state"_s, state.path()}));
    const QJsonArray screens = QJsonDocument::fromJson(json.out.toUtf8()).object()[u"screens"_s].toArray();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0][u"point"_s].toString(), u"01"_s);
    EXPECT_EQ(screens[0][u"waitingCards"_s].toInt(), 2);
    // Five seconds of slack covers the time between building the cards and the run.
    EXPECT_NEAR(screens[0][u"oldestAgeSeconds"_s].toDouble(), 1500, 5);
    EXPECT_TRUE(screens[1][u"oldestAgeSeconds"_s].isNull());
}
