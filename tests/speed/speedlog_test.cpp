/*
 * Tests the per-point speed log file, the writer that turns dispatched groups into log rows, and
 * the service that runs that writer on its own thread. SpeedLog is tested directly: round-tripping
 * the fixture day, selecting by business day and point, counting reprints, setting bump times,
 * pruning old days, and refusing a file that is not a log. The SpeedLogWriter tests use a
 * FakeClock and a configuration of log path, 400 and error folder, and check field mapping, the
 * default for missing times, error-file notes and recovery, and pruning when the log is first
 * opened. The last test sends signals from a separate QObject and reads the log after the service
 * closes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "speed/speedlog.h"
#include "speed/speedlogwriter.h"
#include "speedday_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Reads the error file for the given day from the folder, or returns an empty string when it
// cannot be opened. The failure tests count notes in it.
QString errorLines(const QString& dir, const QDate& day) {
    QFile file(QDir(dir).filePath(ErrorFileName(day)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Times chosen to the second: ordered 20:25:00, shown 20:29:58, runner card 20:29:59, accepted
// 20:30:01.
DispatchedGroupInfo dispatchedGroup(const QString& printGroup) {
    DispatchedGroupInfo info;
    info.time = u"2026-03-14 20:30"_s;
    info.RoomNo = u"V01"_s;
    info.PrintGroupID = printGroup;
    info.InputGroupID = u"77"_s;
    info.ItemCount = 2;
    info.PrintPointNo = u"01"_s;
    info.BusinessDate = u"2026-03-14"_s;
    info.OrderTime = At("2026-03-14 20:25:00");
    info.ShownTime = At("2026-03-14 20:29:58");
    info.AcceptedTime = At("2026-03-14 20:30:01");
    info.RunnerNo = u"0001"_s;
    info.RunnerName = u"小李"_s;
    info.RunnerTime = At("2026-03-14 20:29:59");
    info.Items = {{u"百威啤酒"_s, u"2"_s, u"瓶"_s}, {u"开心果"_s, u"1"_s, u"份"_s}};
    return info;
}

TEST(SpeedLog, KeepsEveryFieldOfEveryGroupAndReadsADayRangeAndAPoint) {
    QTemporaryDir dir;
    const QString path = SpeedLog::pathFor(dir.path(), u"01"_s);
    EXPECT_TRUE(path.endsWith(u"/servora-speed-01.db"_s));
    const QList<SpeedGroup> day = FixtureDay();
    SpeedGroup yesterday = day.first();
    yesterday.businessDay = u"2026-03-13"_s;
    {
        SpeedLog log(path);
        for (const SpeedGroup& g : day) log.append(g);
        log.append(yesterday);
    }
    const SpeedLog reader(path, SpeedLog::Mode::ReadOnly);
    // The comparison against the whole list also checks that rows come back in the order they were
    // appended.
    EXPECT_EQ(reader.load(u"2026-03-14"_s, u"2026-03-14"_s), day);
    EXPECT_EQ(reader.load(u"2026-03-13"_s, u"2026-03-13"_s), QList<SpeedGroup>{yesterday});
    EXPECT_EQ(reader.load(u"2026-03-13"_s, u"2026-03-14"_s).size(), day.size() + 1);
    // Only the three Carried groups of the fixture belong to point 02, even though they sit in
    // point 01's file.
    EXPECT_EQ(reader.load(u"2026-03-14"_s, u"2026-03-14"_s, u"02"_s).size(), 3);
    EXPECT_TRUE(reader.load(u"2026-03-15"_s, u"2026-03-20"_s).isEmpty());
}

TEST(SpeedLog, AMonthIsItsBusinessDaysEvenWhereTheirTimesCrossMidnight) {
    QTemporaryDir dir;
    const QString path = SpeedLog::pathFor(dir.path(), u"01"_s);
    struct Night {
        const char* day;
        const char* ordered;
        const char* accepted;
    };
    // Each business day's last group is served after midnight, in the next month's first hours.
    const QList<Night> nights = {
        {"2025-11-30", "2025-11-30 23:59:10", "2025-12-01 00:03:20"},
        {"2025-12-01", "2025-12-01 20:00:00", "2025-12-01 20:00:01"},
        {"2025-12-31", "2025-12-31 23:58:59", "2026-01-01 00:01:00"},
        {"2026-01-01", "2026-01-01 19:30:00", "2026-01-01 19:31:00"},
    };
    QList<SpeedGroup> written;
    {
        SpeedLog log(path);
        for (const Night& n : nights) {
            // Each group's runner time is 59 s after acceptance, so the runner field is stored
            // here too.
            SpeedGroup g = Printed("1", n.ordered, n.accepted, 1);
            g.businessDay = QString::fromLatin1(n.day);
            g.runnerTime = g.acceptedTime.addSecs(59);
            log.append(g);
            written << g;
        }
    }
    const QList<SpeedGroup> december = SpeedLog(path, SpeedLog::Mode::ReadOnly).load(u"2025-12-01"_s, u"2025-12-31"_s);
    // Selection goes by business day: 11-30's group, accepted on 12-01, is left out, and 12-31's,
    // accepted on 01-01, is kept.
    EXPECT_EQ(december, written.mid(1, 2));
    ASSERT_EQ(december.size(), 2);
    // From 23:58:59 to 00:01:00 is 1 s plus 120 s, which is 121 s.
    EXPECT_EQ(december.last().ticketWait(), 121);
    EXPECT_EQ(december.last().acceptedTime.date(), QDate(2026, 1, 1));
}

TEST(SpeedLog, ReprintsCountOnTheNewestGroupOfThatNumber) {
    QTemporaryDir dir;
    SpeedLog log(SpeedLog::pathFor(dir.path(), u"01"_s));
    SpeedGroup older = Printed("1", "2026-03-13 20:00:00", "2026-03-13 20:01:00", 1);
    older.businessDay = u"2026-03-13"_s;
    log.append(older);
    log.append(Printed("1", "2026-03-14 20:00:00", "2026-03-14 20:01:00", 1));
    // Both groups are numbered 1 at point 01, and only the 03-14 one gains the reprints. A point
    // or group with no match returns false.
    EXPECT_TRUE(log.addReprint(u"01"_s, u"1"_s));
    EXPECT_TRUE(log.addReprint(u"01"_s, u"1"_s));
    EXPECT_FALSE(log.addReprint(u"02"_s, u"1"_s));
    EXPECT_FALSE(log.addReprint(u"01"_s, u"99"_s));
    EXPECT_EQ(log.load(u"2026-03-14"_s, u"2026-03-14"_s).first().reprints, 2);
    EXPECT_EQ(log.load(u"2026-03-13"_s, u"2026-03-13"_s).first().reprints, 0);
    EXPECT_TRUE(log.setBumpTime(u"01"_s, u"1"_s, At("2026-03-14 20:03:00")));
    EXPECT_EQ(log.load(u"2026-03-14"_s, u"2026-03-14"_s).first().bumpTime, At("2026-03-14 20:03:00"));
}

TEST(SpeedLog, PruneRemovesBusinessDaysOlderThanTheKeptDays) {
    QTemporaryDir dir;
    SpeedLog log(SpeedLog::pathFor(dir.path(), u"01"_s));
    for (const char* day : {"2025-02-10", "2025-02-11", "2025-02-12", "2026-03-14"}) {
        SpeedGroup g = Printed("1", "2026-03-14 20:00:00", "2026-03-14 20:01:00", 1);
        g.businessDay = QString::fromLatin1(day);
        log.append(g);
    }
    // The count returned is the number of rows removed.
    EXPECT_EQ(log.prune(QDate(2026, 3, 14), 0), 0);  // 0 keeps everything
    // 2025-02-10 is 397 days before 2026-03-14, 2025-02-11 396.
    EXPECT_EQ(log.prune(QDate(2026, 3, 14), 396), 1);
    const QList<SpeedGroup> left = log.load(u"2000-01-01"_s, u"2100-01-01"_s);
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(left.first().businessDay, u"2025-02-11"_s);
}

TEST(SpeedLog, AFileThatIsNotALogIsRefusedInWords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"servora-speed-01.db"_s);
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The text is long enough to fill more than a page.
    junk.write("this is not a database, only text that fills a page or so ........................");
    junk.close();
    try {
        SpeedLog log(path);
        FAIL() << "a text file opened as the log";
    } catch (const SpeedLogError& e) {
        // The error's text names the file path, so the message tells which file was refused.
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
    }
    // Read-only mode throws on a missing file instead of creating it.
    EXPECT_THROW(SpeedLog(dir.filePath(u"missing.db"_s), SpeedLog::Mode::ReadOnly), SpeedLogError);
    // Several files at once pass over the missing ones.
    EXPECT_TRUE(SpeedLog::loadFiles({dir.filePath(u"missing.db"_s)}, u"2026-03-14"_s, u"2026-03-14"_s).isEmpty());
}

TEST(SpeedLogWriter, WritesTheDispatchCyclesGroupsToTheSecond) {
    QTemporaryDir dir;
    FakeClock clock(At("2026-03-14 20:30:05"));
    const QString path = SpeedLog::pathFor(dir.path(), u"01"_s);
    SpeedLogWriter writer({path, 400, dir.path()}, clock);
    writer.record(dispatchedGroup(u"17"_s));
    writer.countReprint(u"01"_s, u"17"_s);
    // An empty problem() means the record and the reprint were both written.
    EXPECT_TRUE(writer.problem().isEmpty());

    const QList<SpeedGroup> logged = SpeedLog(path).load(u"2026-03-14"_s, u"2026-03-14"_s);
    ASSERT_EQ(logged.size(), 1);
    const SpeedGroup& g = logged.first();
    EXPECT_EQ(g.point, u"01"_s);
    EXPECT_EQ(g.printGroup, u"17"_s);
    EXPECT_EQ(g.inputGroup, u"77"_s);
    EXPECT_EQ(g.room, u"V01"_s);
    EXPECT_EQ(g.itemCount, 2);
    EXPECT_EQ(g.items.size(), 2);
    EXPECT_EQ(g.items.first(), (SpeedItem{u"百威啤酒"_s, u"2"_s, u"瓶"_s}));
    EXPECT_EQ(g.orderTime, At("2026-03-14 20:25:00"));
    EXPECT_EQ(g.acceptedTime, At("2026-03-14 20:30:01"));
    EXPECT_EQ(g.runnerName, u"小李"_s);
    EXPECT_EQ(g.reprints, 1);
    // A runner confirmed: the wait runs to the moment the group came up, then to the card.
    EXPECT_EQ(g.ticketWait(), 298);
    EXPECT_EQ(g.runnerWait(), 1);
}

TEST(SpeedLogWriter, AGroupMarkedAfterARestartKeepsItsMarkingMinute) {
    QTemporaryDir dir;
    FakeClock clock(At("2026-03-14 20:30:05"));
    SpeedLogWriter writer({SpeedLog::pathFor(dir.path(), u"01"_s), 400, dir.path()}, clock);
    DispatchedGroupInfo info = dispatchedGroup(u"18"_s);
    // With every time invalid, the accepted time falls back to the clock's 20:30:05 cut to the
    // minute, 20:30:00, and no ticket wait can be computed.
    info.OrderTime = info.ShownTime = info.AcceptedTime = info.RunnerTime = QDateTime();
    writer.record(info);
    const QList<SpeedGroup> logged =
        SpeedLog(SpeedLog::pathFor(dir.path(), u"01"_s)).load(u"2026-03-14"_s, u"2026-03-14"_s);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.first().acceptedTime, At("2026-03-14 20:30:00"));
    EXPECT_FALSE(logged.first().ticketWait().has_value());
}

TEST(SpeedLogWriter, AFailingLogIsNotedOnceAndHealsWhenTheFolderComesBack) {
    QTemporaryDir dir;
    FakeClock clock(At("2026-03-14 20:30:05"));
    // A plain file where the log's folder should be: nothing can be written below it.
    const QString blocked = dir.filePath(u"state"_s);
    QFile obstacle(blocked);
    ASSERT_TRUE(obstacle.open(QIODevice::WriteOnly));
    obstacle.close();
    const QString path = SpeedLog::pathFor(blocked, u"01"_s);
    SpeedLogWriter writer({path, 400, dir.path()}, clock);
    writer.record(dispatchedGroup(u"1"_s));
    writer.record(dispatchedGroup(u"2"_s));
    writer.countReprint(u"01"_s, u"1"_s);
    EXPECT_FALSE(writer.problem().isEmpty());
    const QString noted = errorLines(dir.path(), clock.now().date());
    // Two records and a reprint all fail, but the error file gets only one "SpeedLog:" note, and
    // problem() stays set.
    EXPECT_EQ(noted.count(u"SpeedLog:"_s), 1) << noted.toStdString();
    EXPECT_TRUE(noted.contains(u"出品不受影响"_s));

    // Once the folder path is free, the next record opens the log, clears problem() and writes a
    // recovery note.
    ASSERT_TRUE(QFile::remove(blocked));
    writer.record(dispatchedGroup(u"3"_s));
    EXPECT_TRUE(writer.problem().isEmpty());
    EXPECT_TRUE(errorLines(dir.path(), clock.now().date()).contains(u"出品时效记录已恢复写入"_s));
    const QList<SpeedGroup> logged = SpeedLog(path).load(u"2026-03-14"_s, u"2026-03-14"_s);
    ASSERT_EQ(logged.size(), 1);
    // Groups 1 and 2 were not written while the log failed, so only group 3 is in it.
    EXPECT_EQ(logged.first().printGroup, u"3"_s);
}

TEST(SpeedLogWriter, PrunesOldDaysWhenItFirstOpensTheLog) {
    QTemporaryDir dir;
    const QString path = SpeedLog::pathFor(dir.path(), u"01"_s);
    {
        SpeedLog log(path);
        // 2025-01-01 is 437 days before 2026-03-14, more than the 400 in the writer's
        // configuration, so it is pruned when the writer first opens the log.
        SpeedGroup old = Printed("1", "2025-01-01 20:00:00", "2025-01-01 20:01:00", 1);
        old.businessDay = u"2025-01-01"_s;
        log.append(old);
    }
    FakeClock clock(At("2026-03-14 20:30:05"));
    SpeedLogWriter writer({path, 400, dir.path()}, clock);
    writer.record(dispatchedGroup(u"1"_s));
    const QList<SpeedGroup> left = SpeedLog(path).load(u"2000-01-01"_s, u"2100-01-01"_s);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().businessDay, u"2026-03-14"_s);
}

// The cycle's signal reaches the writer on its own thread; closing the service writes what
// was sent before.
class Sender final : public QObject {
    Q_OBJECT
signals:
    // Matches the argument type of SpeedLogWriter::record, so the connection can take the place of
    // the dispatch cycle's signal.
    void groupDispatched(const DispatchedGroupInfo& info);
};

TEST(SpeedLogService, WritesOnItsOwnThreadAndFlushesOnClose) {
    QTemporaryDir dir;
    FakeClock clock(At("2026-03-14 20:30:05"));
    const QString path = SpeedLog::pathFor(dir.path(), u"01"_s);
    {
        SpeedLogService service({path, 400, dir.path()}, clock);
        // The writer has been moved off the test thread, so the connection below is queued.
        EXPECT_NE(service.writer()->thread(), QThread::currentThread());
        Sender sender;
        QObject::connect(&sender, &Sender::groupDispatched, service.writer(), &SpeedLogWriter::record);
        // The 20 records are queued on the writer's thread, and closing the service must write
        // them all.
        for (int i = 1; i <= 20; ++i) emit sender.groupDispatched(dispatchedGroup(QString::number(i)));
        // SpeedReprintNoted returns a callable for point 01. Called with "20", it counts a
        // reprint, and that is queued after the records so it finds group 20.
        SpeedReprintNoted(&service, u"01"_s)(u"20"_s);
        // With no service the returned callable is empty.
        EXPECT_FALSE(SpeedReprintNoted(nullptr, u"01"_s));
    }
    const QList<SpeedGroup> logged = SpeedLog(path).load(u"2026-03-14"_s, u"2026-03-14"_s);
    ASSERT_EQ(logged.size(), 20);
    // The last row is group 20, so the rows kept the order the signals were emitted in.
    EXPECT_EQ(logged.last().printGroup, u"20"_s);
    EXPECT_EQ(logged.last().reprints, 1);
}

}  // namespace

#include "speedlog_test.moc"
