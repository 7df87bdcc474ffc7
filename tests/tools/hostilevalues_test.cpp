/*
 * Seeds a demo venue with the admin tool, plants 1e300 in a stock document line, a menu price and
 * an open room's minimum charge, then runs the admin and simulator binaries against it as separate
 * processes. Each run must end normally with its expected exit code and must never die on an
 * uncaught exception. Where a run fails, its error stream must name the offending row and value.
 * The ledger runs must still write their workbook.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The demo venue with figures no amount can hold planted where the tools read them: a bar's
// stock document line, a menu price and an open room's minimum charge, each 1e300.
class HostileVenue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        venue = dir.filePath(u"venue.db"_s);
        QProcess seed;
        // SERVORA_ADMIN_BIN is the admin binary's path; seeding gets up to 60 seconds.
        seed.start(QString::fromUtf8(SERVORA_ADMIN_BIN), {u"demo"_s, u"seed"_s, venue});
        ASSERT_TRUE(seed.waitForFinished(60000));
        ASSERT_EQ(seed.exitCode(), 0) << seed.readAllStandardError().toStdString();

        // A named connection, removed again at the end of SetUp.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"hostile"_s);
        db.setDatabaseName(venue);
        ASSERT_TRUE(db.open());
        {
            QSqlQuery q(db);
            auto run = [&](const QString& sql) {
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            };
            run(u"Select HP_Name From CK_HuoPin Where HP_No=1"_s);
            ASSERT_TRUE(q.next());
            goodsName = q.value(0).toString().trimmed();
            // Document 9001 and its single line for goods 1 carry the oversized quantity.
            run(u"Insert Into CK_DanJu (DJ_ID, DJ_DanJuLeiBie, DJ_FangXiang, DJ_DanJuRiQi, DJ_ChuPinDianNo, "
                u"DJ_JieZhuanBiaoZhi) Values (9001, 3, 1, '2020-01-02', '01', 0)"_s);
            run(u"Insert Into CK_DanJuMingXi (DJMX_ID, DJ_ID, HP_No, DJMX_ShuLiang) Values (9001, 9001, 1, 1e300)"_s);
            // The first food in use that has a print class; its price becomes 1e300, and its
            // number and name must appear in the waiter's error.
            run(u"Select FD_No, FD_Name From Food Where FD_IfUsed=1 And FD_PrintClass<>'' Order By FD_No"_s);
            ASSERT_TRUE(q.next());
            foodNo = q.value(0).toString().trimmed();
            foodName = q.value(1).toString().trimmed();
            run(u"Update Food Set FD_Price1=1e300 Where FD_No='%1'"_s.arg(foodNo));
            // The first master row in state 'I' by MT_ID; its minimum charge becomes 1e300.
            run(u"Select MT_ID From Master Where MT_State='I' Order By MT_ID"_s);
            ASSERT_TRUE(q.next());
            masterId = q.value(0).toString();
            run(u"Update Master Set MT_LowLimitMoney=1e300 Where MT_ID='%1'"_s.arg(masterId));
        }
        db.close();
        // The handle is dropped first because removeDatabase warns while any QSqlDatabase for the
        // connection is still alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"hostile"_s);
    }

    QTemporaryDir dir;
    QString venue;
    QString goodsName, foodNo, foodName, masterId;
};

struct ProcessRun {
    int code = -1;
    // crashed starts true, so a run that times out counts as a crash and fails the ASSERT in the
    // test.
    bool crashed = true;
    QString out, err;
};

ProcessRun run(const char* program, const QStringList& args) {
    QProcess p;
    p.start(QString::fromUtf8(program), args);
    ProcessRun r;
    // Gives up after 60 seconds and returns the default result.
    if (!p.waitForFinished(60000)) return r;
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

// Every tool that reads the venue meets the planted values and ends in its own words: the
// commands that sum or choose the rows name the row and the value and fail, the others
// report as usual; none ends on an uncaught exception.
TEST_F(HostileVenue, EveryToolNamesTheValueOrGoesOnAndNoneAborts) {
    const QString book = dir.filePath(u"ledger.xlsx"_s);
    struct Case {
        const char* name;
        const char* program;
        QStringList args;
        int code;           // the exit status the tool must end with
        QStringList said;   // what its error stream must name
        bool writesBook = false;
    };
    const QString goods = u"货品 1 "_s + goodsName;
    // 1e+300 is how the tools print the planted value in their messages.
    const Case cases[] = {
        {"ledger, all bars, business day", SERVORA_ADMIN_BIN, {u"ledger"_s, u"--db"_s, venue, u"--out"_s, book},
         1, {goods, u"1e+300"_s}, true},
        {"ledger, bar 01", SERVORA_ADMIN_BIN,
         {u"ledger"_s, u"--db"_s, venue, u"--out"_s, book, u"--point"_s, u"01"_s}, 1, {goods, u"1e+300"_s}, true},
        {"ledger, history", SERVORA_ADMIN_BIN,
         {u"ledger"_s, u"--db"_s, venue, u"--out"_s, book, u"--from"_s, u"2020-01-01"_s, u"--to"_s, u"2099-12-31"_s},
         1, {goods, u"DB_ShuLiang"_s, u"1e+300"_s}, true},
        {"status", SERVORA_ADMIN_BIN, {u"status"_s, u"--db"_s, venue}, 0, {}},
        {"status as JSON", SERVORA_ADMIN_BIN, {u"status"_s, u"--db"_s, venue, u"--json"_s}, 0, {}},
        {"demo status", SERVORA_ADMIN_BIN, {u"demo"_s, u"status"_s, venue}, 0, {}},
        {"waiters' terminal", SERVORA_SIM_BIN,
         {u"waiter"_s, u"--database"_s, venue, u"--rate"_s, u"0.2"_s, u"--duration"_s, u"3"_s, u"--seed"_s, u"7"_s},
         1, {u"菜品 %1 %2, FD_Price1: 数量超出范围: 1e+300"_s.arg(foodNo, foodName), u"MT_LowLimitMoney"_s, masterId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the existence check below sees only this run's workbook.
        QFile::remove(book);
        const ProcessRun r = run(c.program, c.args);
        ASSERT_FALSE(r.crashed) << r.err.toStdString();
        // "terminate called" is what the C++ runtime prints when an exception escapes main.
        EXPECT_FALSE(r.err.contains(u"terminate called"_s)) << r.err.toStdString();
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        for (const QString& words : c.said) {
            EXPECT_TRUE(r.err.contains(words)) << words.toStdString() << "\n" << r.err.toStdString();
        }
        if (c.writesBook) {
            EXPECT_TRUE(QFileInfo::exists(book)) << "the other goods are still written";
        }
    }
}
