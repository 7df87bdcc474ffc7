#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "link/db/dberror.h"
#include "link/db/linkhealer.h"
#include "link/db/query.h"
#include "platform/core/waitms.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Serves events until the connection is open again or the time is up; the time it took.
qint64 waitUntilOpen(TestStation& station, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!station.db().isOpen() && timer.elapsed() < limitMs) WaitMs(5);
    return timer.elapsed();
}

QString errorFile(TestStation& station) {
    QFile file(QDir(station.dir()).filePath(u"err_2026-03-14.txt"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int rows(TestStation& station) { return station.scalar(u"select count(*) from Probe"_s).toInt(); }

}  // namespace

TEST(LinkHealer, WaitsFiveSecondsThenDoublesUpToAMinute) {
    TestStation station(TestStation::Storage::File);
    LinkHealer healer(station.sys());
    QStringList lines;
    QObject::connect(&healer, &LinkHealer::statusChanged, &healer,
                     [&lines](const QString& text) { lines << text; });
    // A database that cannot be reached: every attempt fails.
    station.db().useSqlite(QDir(station.dir()).filePath(u"gone/venue.db"_s));
    healer.check();
    EXPECT_TRUE(healer.waiting());
    EXPECT_EQ(healer.nextDelayMs(), 5000);
    EXPECT_EQ(healer.statusText(), u"数据库已断开，5秒后自动重连"_s);
    QList<int> delays;
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(healer.attempt());
        delays << healer.nextDelayMs();
    }
    EXPECT_EQ(delays, (QList<int>{10000, 20000, 40000, 60000, 60000, 60000}));
    EXPECT_EQ(healer.failedAttempts(), 6);
    EXPECT_EQ(healer.statusText(), u"数据库已断开，已重试6次，60秒后再试"_s);
    // The day's error file notes the loss and the first failure's reason, not every retry.
    const QString log = errorFile(station);
    EXPECT_EQ(log.count(u"LinkHealer"_s), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(u"数据库文件不存在"_s)) << log.toStdString();

    // The database is back: the next attempt opens it and the schedule starts over.
    station.db().useSqlite(station.databasePath());
    EXPECT_TRUE(healer.attempt());
    EXPECT_FALSE(healer.waiting());
    EXPECT_EQ(healer.failedAttempts(), 0);
    EXPECT_EQ(healer.statusText(), QString::fromUtf16(kLinkRecoveredText));
    EXPECT_TRUE(errorFile(station).contains(u"数据库连接已恢复"_s));
}

TEST(LinkHealer, ReconnectsByItselfWithinTheBackoff) {
    TestStation station(TestStation::Storage::File);
    station.exec(u"create table Probe (n integer)"_s);
    station.exec(u"insert into Probe values (1)"_s);
    LinkHealer healer(station.sys(), ReconnectSchedule{80, 640, 10});
    int recoveries = 0;
    QObject::connect(&healer, &LinkHealer::reconnected, &healer, [&recoveries] { ++recoveries; });
    healer.start();

    station.db().close();  // the link drops
    const qint64 took = waitUntilOpen(station, 3000);
    ASSERT_TRUE(station.db().isOpen());
    EXPECT_GE(took, 40);   // not before the first delay
    EXPECT_LT(took, 600);  // but within it (the watch looks every 10 ms)
    EXPECT_EQ(recoveries, 1);
    EXPECT_EQ(rows(station), 1);

    // Reopened by someone else (the main server's "202"): noticed, nothing more done.
    station.db().close();
    WaitMs(30);
    EXPECT_TRUE(healer.waiting());
    station.db().open();
    WaitMs(30);
    EXPECT_EQ(recoveries, 2);
    EXPECT_FALSE(healer.waiting());
}

// A link lost inside a transaction and healed before the transaction's owner goes on: the
// rest of the transaction must not land on the new connection by itself.
TEST(LinkHealer, ATransactionCutByTheLossWritesNothingEvenAfterTheLinkIsBack) {
    TestStation station(TestStation::Storage::File);
    station.exec(u"create table Probe (n integer)"_s);
    DbConnection& db = station.db();
    {
        Transaction tx(db);
        SqlQuery(db, u"insert into Probe values (1)"_s).exec();
        db.close();
        ASSERT_TRUE(db.open());  // healed while a box waited
        EXPECT_TRUE(db.transactionLost());
        try {
            SqlQuery(db, u"insert into Probe values (2)"_s).exec();
            ADD_FAILURE() << "a statement of the lost transaction ran";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.isGeneralFailure());  // the new connection stays open
        }
        EXPECT_THROW(tx.commit(), DbError);  // never reported as saved
    }
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(rows(station), 0);

    // Lost after the last statement, before the commit: still not saved.
    {
        Transaction tx(db);
        SqlQuery(db, u"insert into Probe values (3)"_s).exec();
        db.close();
        EXPECT_THROW(tx.commit(), DbError);
    }
    ASSERT_TRUE(db.open());
    EXPECT_EQ(rows(station), 0);

    // The next transaction on the healed connection works as ever.
    {
        Transaction tx(db);
        SqlQuery(db, u"insert into Probe values (4)"_s).exec();
        tx.commit();
    }
    EXPECT_EQ(rows(station), 1);
}
