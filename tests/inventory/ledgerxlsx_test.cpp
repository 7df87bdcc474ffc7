/*
 * Checks the ledger spreadsheet export in two parts: LedgerXlsxFileName, which decides the written
 * file name, and WriteLedgerXlsx, which writes the workbook. Each written workbook is read back
 * through ReadWorkbook, an independent reader, and compared with the in-memory StockLedger column
 * by column against LedgerColumns, covering the title rows, data cells, number formats and the SUM
 * footer. The LedgerVenue fixture uses its default in-memory storage here, because the writer is
 * handed the ledger object rather than a database path.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "inventory/ledgerxlsx.h"
#include "ledgervenue_fixture.h"
#include "ledgerxlsx_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Only an exact lower-case ".xlsx" ending is kept; any other name gets ".xlsx" appended. Dots in
// folder names or in the middle of the file name do not count as an extension.
TEST(LedgerXlsxName, OnlyAnExactXlsxExtensionStays) {
    const struct {
        QString chosen, written;
    } cases[] = {
        {u"stock"_s, u"stock.xlsx"_s},
        {u"stock.xlsx"_s, u"stock.xlsx"_s},
        {u"stock.XLSX"_s, u"stock.XLSX.xlsx"_s},
        {u"stock.xls"_s, u"stock.xls.xlsx"_s},
        {u"/tmp/a.b/stock.2026.xlsx"_s, u"/tmp/a.b/stock.2026.xlsx"_s},
    };
    for (const auto& c : cases) EXPECT_EQ(LedgerXlsxFileName(c.chosen), c.written);
}

class LedgerXlsx : public LedgerVenue {};

// The workbook holds what the grid shows: titles, values, formats, footer sums.
TEST_F(LedgerXlsx, ReadBackEqualsTheGrid) {
    // Goods 1's 12 on 03-01 comes before the business day 03-14, so goods 1 has the largest
    // opening. Goods 2 and goods 3 (reached through menu item F005 and the forfeit) also get rows,
    // which makes three.
    document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 12);
    document(3, 1, u"2026-03-14"_s, u"01"_s, 1, 5);
    document(3, 1, u"2026-03-14"_s, u"03"_s, 2, 2.5);
    document(5, -1, u"2026-03-14"_s, u"01"_s, 1, 3);
    order(u"F001"_s, 2, u"N"_s, u"01"_s);
    order(u"F002"_s, 1, u"S"_s, u"03"_s);
    forfeit(u"F005"_s, 0.5, u"01"_s, u"2026-03-14"_s);
    run();
    ledger.SortByColumn(5);  // the export follows the grid's order
    // After the second call the rows are descending by the opening column, which the final check
    // confirms by finding goods 1 first.
    ledger.SortByColumn(5);
    ASSERT_EQ(ledger.rows().size(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"台账.xlsx"_s);
    QString error;
    ASSERT_TRUE(WriteLedgerXlsx(path, ledger, &error)) << error.toStdString();
    const QJsonObject book = ReadWorkbook(path);
    ASSERT_FALSE(book.isEmpty());

    EXPECT_EQ(book[u"title"_s].toString(), u"吧台进销存"_s);
    // openpyxl reports the top-left unfrozen cell, so F3 means the two title rows and columns A to
    // E stay fixed.
    EXPECT_EQ(book[u"freeze"_s].toString(), u"F3"_s);
    QStringList merged;
    for (const QJsonValue v : book[u"merged"_s].toArray()) merged << v.toString();
    // A to E each have a single title spanning both header rows; G1:J1, K1:P1 and Q1:R1 are the
    // group titles above their sub-columns.
    EXPECT_EQ(merged, (QStringList{u"A1:A2"_s, u"B1:B2"_s, u"C1:C2"_s, u"D1:D2"_s, u"E1:E2"_s, u"G1:J1"_s,
                                   u"K1:P1"_s, u"Q1:R1"_s}));

    const QJsonArray rows = book[u"rows"_s].toArray();
    const QJsonArray formats = book[u"formats"_s].toArray();
    const QList<LedgerColumn>& columns = LedgerColumns();
    // The layout is two title rows, one row per ledger row, then one footer row.
    ASSERT_EQ(rows.size(), 2 + ledger.rows().size() + 1);
    for (int c = 0; c < columns.size(); ++c) {
        const LedgerColumn& column = columns.at(c);
        SCOPED_TRACE(column.title().toStdString());
        const QJsonValue upper = rows[0].toArray()[c];
        const QJsonValue lower = rows[1].toArray()[c];
        // A column with no group title carries its lower title in row 1, the top of its merged
        // cell.
        if (column.upper.isEmpty()) {
            EXPECT_EQ(upper.toString(), column.lower);
        } else {
            // An upper title is written once, over the first of its columns.
            const bool first = c == 0 || columns.at(c - 1).upper != column.upper;
            EXPECT_EQ(upper.toString(), first ? column.upper : QString());
            EXPECT_EQ(lower.toString(), column.lower);
        }
        for (int r = 0; r < ledger.rows().size(); ++r) {
            const LedgerRow& row = ledger.rows().at(r);
            const QJsonValue cell = rows[2 + r].toArray()[c];
            const QString format = formats[2 + r].toArray()[c].toString();
            // Numeric cells are stored as numbers; Integer columns use format "0" and all others
            // "General".
            if (column.numeric) {
                EXPECT_DOUBLE_EQ(cell.toDouble(), row[column.qty].toDouble());
                EXPECT_EQ(format, column.format == LedgerFormat::Integer ? u"0"_s : u"General"_s);
            } else if (c == 0) {
                EXPECT_EQ(cell.toInt(), row.HP_No);
                EXPECT_EQ(format, u"00000"_s);
            } else {
                EXPECT_EQ(cell.toString(), LedgerCellText(row, column));
            }
        }
        const int footer = 2 + static_cast<int>(ledger.rows().size());
        const QJsonValue sum = rows[footer].toArray()[c];
        const QString formula = book[u"lastFormulas"_s].toArray()[c].toString();
        // The first footer cell holds the 合计 label instead of a sum.
        if (c == 0) {
            EXPECT_EQ(sum.toString(), u"合计"_s);
        } else if (column.footer == LedgerFormat::None) {
            EXPECT_TRUE(sum.isNull());
        } else {
            // The reader loads the cached results, so the footer value must equal ColumnTotal, and
            // the cell must also hold a SUM formula.
            EXPECT_DOUBLE_EQ(sum.toDouble(), ledger.ColumnTotal(c).toDouble());
            EXPECT_TRUE(formula.startsWith(u"=SUM("_s)) << formula.toStdString();
            EXPECT_EQ(formats[footer].toArray()[c].toString(),
                      column.footer == LedgerFormat::TwoDecimals ? u"0.00"_s : u"General"_s);
        }
    }
    // Descending by opening, as the grid was sorted.
    EXPECT_EQ(rows[2].toArray()[0].toInt(), 1);
}

// With no data rows the workbook still has both title rows and a footer, and its sums read 0.
TEST_F(LedgerXlsx, AnEmptyResultStillHasTitlesAndZeroSums) {
    run();
    ASSERT_TRUE(ledger.rows().isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(WriteLedgerXlsx(dir.filePath(u"empty.xlsx"_s), ledger));
    const QJsonArray rows = ReadWorkbook(dir.filePath(u"empty.xlsx"_s))[u"rows"_s].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].toArray()[0].toString(), u"合计"_s);
    // The default of -1 makes a missing footer cell fail the check instead of reading as 0.
    EXPECT_EQ(rows[2].toArray()[5].toDouble(-1), 0.0);
}

TEST_F(LedgerXlsx, AnUnwritablePlaceIsReported) {
    run();
    QString error;
    // The folder does not exist, so writing fails, and the message names the full path.
    EXPECT_FALSE(WriteLedgerXlsx(u"/nonexistent-folder/stock.xlsx"_s, ledger, &error));
    EXPECT_TRUE(error.contains(u"/nonexistent-folder/stock.xlsx"_s)) << error.toStdString();
}

}  // namespace
