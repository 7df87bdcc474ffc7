/*
 * Runs the admin tool's ledger subcommand end to end against a venue database kept in a file, then
 * checks the exit code, the text on stdout and stderr, and the workbook the command leaves behind.
 * Each test seeds stock documents through the LedgerVenue fixture and calls ledgerCommand, which
 * puts "ledger" in front of the arguments and captures both streams into strings. Any written
 * .xlsx is then read back through ReadWorkbook. Every output path lies in the fixture's own
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include "admin/admincommand.h"
#include "../ledgervenue_fixture.h"
#include "../ledgerxlsx_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Exit code plus the complete stdout and stderr text of one command run.
struct Outcome {
    int code;
    QString out;
    QString err;
};

class LedgerCommand : public LedgerVenue {
protected:
    // File storage gives the database a real path, so the command, which is handed only that path
    // through --db, sees the rows the test inserted.
    LedgerCommand() : LedgerVenue(TestStation::Storage::File) {}

    Outcome ledgerCommand(const QStringList& args) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code = admin::RunAdmin(QStringList{u"ledger"_s} + args, dir.path(), outStream, errStream);
        // QTextStream buffers its writes, so both streams are flushed before the strings are
        // copied into the Outcome; without this the captured text could be empty or cut short.
        outStream.flush();
        errStream.flush();
        return {code, out, err};
    }

    // Removed along with the fixture, so each test starts with no output file present.
    QTemporaryDir dir;
};

// Cases, in order: no --out, no --db, --from without --to, a date without zero padding, --from
// after --to, the unknown options --goods and --colour, --out with no value, and point 02, which
// the fixture sets up with PFS_WithStore 0.
TEST_F(LedgerCommand, BadArgumentsGetTheUsageAndExitCode2) {
    const QString db = s.databasePath();
    const QString out = dir.filePath(u"x.xlsx"_s);
    const QList<QStringList> cases = {
        {u"--db"_s, db},
        {u"--out"_s, out},
        {u"--db"_s, db, u"--out"_s, out, u"--from"_s, u"2026-03-01"_s},
        {u"--db"_s, db, u"--out"_s, out, u"--from"_s, u"2026-03-01"_s, u"--to"_s, u"2026-3-9"_s},
        {u"--db"_s, db, u"--out"_s, out, u"--from"_s, u"2026-03-09"_s, u"--to"_s, u"2026-03-01"_s},
        {u"--db"_s, db, u"--out"_s, out, u"--goods"_s, u"beer"_s},
        {u"--db"_s, db, u"--out"_s, out, u"--colour"_s, u"red"_s},
        {u"--db"_s, db, u"--out"_s},
        {u"--db"_s, db, u"--out"_s, out, u"--point"_s, u"02"_s},  // the kitchen keeps no stock
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Outcome result = ledgerCommand(args);
        EXPECT_EQ(result.code, admin::ExitUsage);
        EXPECT_TRUE(result.err.contains(u"usage:"_s)) << result.err.toStdString();
        // This is checked after every case, so no rejected argument list may create the output
        // file.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST_F(LedgerCommand, DatabaseErrorsExitWith1) {
    const QString out = dir.filePath(u"x.xlsx"_s);
    Outcome result = ledgerCommand({u"--db"_s, dir.filePath(u"missing.db"_s), u"--out"_s, out});
    EXPECT_EQ(result.code, admin::ExitFailed);
    EXPECT_TRUE(result.err.contains(u"cannot open"_s)) << result.err.toStdString();
    // A failed open must not leave behind a new empty database file at the missing path.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"missing.db"_s)));

    // With the detail table gone the database still opens, but the ledger query fails, and the
    // command reports that failure on stderr.
    s.exec(u"drop table CK_DanJuMingXi"_s);
    result = ledgerCommand({u"--db"_s, s.databasePath(), u"--out"_s, out});
    EXPECT_EQ(result.code, admin::ExitFailed);
    EXPECT_TRUE(result.err.contains(u"吧台进销存查询失败"_s)) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

// The same spreadsheet as the window, for one bar and a period, under the .xlsx rule.
TEST_F(LedgerCommand, WritesTheLedgerOfTheChosenBarAndPeriod) {
    // Goods 1 at bar 01 gets 10 in on 03-01, before the period, so its opening is 10. The issue on
    // 03-10 takes out 4, split into 3 sales and 1 兑存酒, which leaves a closing of 10 - 4 = 6.
    document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 10);
    document(4, -1, u"2026-03-10"_s, u"01"_s, 1, 4, {3, 1, 0, 0, 0});
    // This line is at bar 03, and the one after it is goods 3 in category 02, so both fall outside
    // --point 01 and --category 01. Goods 1, in category 0101, still matches category 01.
    document(4, -1, u"2026-03-10"_s, u"03"_s, 2, 6, {6, 0, 0, 0, 0});
    document(3, 1, u"2026-03-11"_s, u"01"_s, 3, 8);
    const Outcome result = ledgerCommand({u"--db"_s, s.databasePath(), u"--out"_s, dir.filePath(u"stock.XLSX"_s),
                                   u"--point"_s, u"01"_s, u"--from"_s, u"2026-03-05"_s, u"--to"_s,
                                   u"2026-03-12"_s, u"--category"_s, u"01"_s});
    ASSERT_EQ(result.code, admin::ExitOk) << result.err.toStdString();
    // ".XLSX" is not the exact lower-case extension, so ".xlsx" is appended. The full written path
    // appears on stdout, and the path as typed is never created.
    const QString written = dir.filePath(u"stock.XLSX.xlsx"_s);
    EXPECT_TRUE(result.out.contains(written)) << result.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"stock.XLSX"_s)));

    const QJsonArray rows = ReadWorkbook(written)[u"rows"_s].toArray();
    ASSERT_EQ(rows.size(), 2 + 1 + 1);  // goods 1 only: bar 03 and category 02 are filtered out
    const QJsonArray goods = rows[2].toArray();
    EXPECT_EQ(goods[0].toInt(), 1);
    EXPECT_EQ(goods[1].toString(), u"百威啤酒"_s);
    EXPECT_EQ(goods[5].toDouble(), 10.0);   // 期初
    EXPECT_EQ(goods[10].toDouble(), 3.0);   // 销售
    EXPECT_EQ(goods[14].toDouble(), 1.0);   // 兑存酒
    EXPECT_EQ(goods[15].toDouble(), 4.0);   // 出库合计
    EXPECT_EQ(goods[18].toDouble(), 6.0);   // 期末
}

// A figure beyond what the ledger holds refuses its goods item by name, column and value;
// the other goods are still written, and the command fails.
TEST_F(LedgerCommand, AFigureBeyondRangeIsNamedAndTheOtherGoodsAreWritten) {
    // 1e300 is beyond what the ledger can hold, so goods 1 is refused, while goods 2 with 5 is
    // still exported.
    document(3, 1, u"2026-03-10"_s, u"01"_s, 1, 1e300);
    document(3, 1, u"2026-03-10"_s, u"01"_s, 2, 5);
    const QString out = dir.filePath(u"stock.xlsx"_s);
    const Outcome result = ledgerCommand({u"--db"_s, s.databasePath(), u"--out"_s, out});
    EXPECT_EQ(result.code, admin::ExitFailed);
    EXPECT_TRUE(result.err.contains(u"货品 1 百威啤酒, QC_ShuLiang: 数量超出范围: 1e+300"_s)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"1 goods left out"_s)) << result.err.toStdString();
    const QJsonArray rows = ReadWorkbook(out)[u"rows"_s].toArray();
    ASSERT_EQ(rows.size(), 2 + 1 + 1);
    // The only data row left is goods 2, and its opening column reads 5.
    EXPECT_EQ(rows[2].toArray()[0].toInt(), 2);
    EXPECT_EQ(rows[2].toArray()[5].toDouble(), 5.0);
}

}  // namespace
