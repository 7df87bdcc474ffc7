/*
 * Exports a stock ledger to an .xlsx workbook through libxlsxwriter. One worksheet gets two title
 * rows, one sheet row per ledger row starting at the third row, a bold footer of SUM formulas, an
 * optional note two rows under the footer, column widths fitted to the widest text, and frozen
 * panes. Cell and footer formats are made once per column before any cell is written, so they line
 * up with LedgerColumns() by index. The lxw_error from book.close() decides whether the export
 * reports success.
 */
#include "inventory/ledgerxlsx.h"

#include "platform/core/xlsxworkbook.h"

#include <xlsxwriter.h>

#include <QList>
#include <algorithm>

#include "inventory/ledger.h"

using namespace Qt::StringLiterals;

namespace servora {

// Only an exact lower-case ".xlsx" ending is kept: "stock.xlsx" stays as it is, while "stock"
// becomes "stock.xlsx".
QString LedgerXlsxFileName(const QString& chosen) {
    return chosen.endsWith(u".xlsx"_s, Qt::CaseSensitive) ? chosen : chosen + u".xlsx"_s;
}

namespace {

// Spreadsheet column letters: 0 -> "A", 26 -> "AA".
QString columnName(int column) {
    QString name;
    // Bijective base 26, with letters taken from the right. For column 27: c=28 gives 'B', then
    // c=(28-1)/26=1 gives 'A', so the result is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// Width in character cells: a Chinese character takes two.
int displayWidth(const QString& text) {
    int width = 0;
    // Any code unit from U+2E80 up counts as two cells, so "合计" is 4 wide and "Qty" is 3.
    for (const QChar ch : text) width += ch.unicode() >= 0x2e80 ? 2 : 1;
    return width;
}

// Excel number format strings. General and None both fall through to "General", so a footer with
// format None still gets a valid format object.
const char* numberFormat(LedgerFormat format) {
    switch (format) {
        case LedgerFormat::Integer: return "0";
        case LedgerFormat::TwoDecimals: return "0.00";
        case LedgerFormat::GoodsNo: return "00000";
        case LedgerFormat::General:
        case LedgerFormat::None: break;
    }
    return "General";
}

}  // namespace

bool WriteLedgerXlsx(const QString& path, const StockLedger& ledger, QString* error) {
    const QList<LedgerColumn>& columns = LedgerColumns();
    const QList<LedgerRow>& rows = ledger.rows();
    XlsxWorkbook book(path);
    // A null workbook means nothing was opened for the path, and no sheet or format may be added
    // to it.
    if (!book.get()) {
        if (error) *error = u"无法建立文件 "_s + path;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "吧台进销存");

    lxw_format* title = workbook_add_format(book.get());
    format_set_bold(title);
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(title, LXW_BORDER_THIN);
    format_set_bg_color(title, 0xE8E8E8);

    // Both lists run parallel to columns. Index col picks the data-cell format and the footer
    // format of that column.
    QList<lxw_format*> cellFormats;
    QList<lxw_format*> footerFormats;
    for (const LedgerColumn& c : columns) {
        lxw_format* cell = workbook_add_format(book.get());
        format_set_num_format(cell, numberFormat(c.format));
        if (c.centred) format_set_align(cell, LXW_ALIGN_CENTER);
        cellFormats << cell;
        lxw_format* footer = workbook_add_format(book.get());
        format_set_num_format(footer, numberFormat(c.footer));
        format_set_bold(footer);
        format_set_top(footer, LXW_BORDER_THIN);
        footerFormats << footer;
    }

    // Two title rows: an upper title merged over its run of columns, a one-level title
    // over both rows.
    for (int col = 0; col < columns.size();) {
        const LedgerColumn& c = columns.at(col);
        if (c.upper.isEmpty()) {
            worksheet_merge_range(sheet, 0, col, 1, col, c.lower.toUtf8().constData(), title);
            ++col;
            continue;
        }
        // Extends over the run of adjacent columns that share this upper title. A run of one gets
        // a plain cell instead of a merge.
        int last = col;
        while (last + 1 < columns.size() && columns.at(last + 1).upper == c.upper) ++last;
        if (last > col)
            worksheet_merge_range(sheet, 0, col, 0, last, c.upper.toUtf8().constData(), title);
        else
            worksheet_write_string(sheet, 0, col, c.upper.toUtf8().constData(), title);
        // Under a grouped upper title, each column shows its own lower title in the second row
        // only.
        for (int k = col; k <= last; ++k)
            worksheet_write_string(sheet, 1, k, columns.at(k).lower.toUtf8().constData(), title);
        col = last + 1;
    }

    QList<int> widths;
    // Starting width is the lower title, or half the upper title because the upper title spans
    // several columns, whichever is larger, plus 2 cells of padding.
    for (const LedgerColumn& c : columns) widths << std::max(displayWidth(c.lower), displayWidth(c.upper) / 2) + 2;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const LedgerRow& row = rows.at(r);
        // Ledger row r goes to zero-based sheet row r+2, below the two title rows.
        const auto line = static_cast<lxw_row_t>(r + 2);
        for (int col = 0; col < columns.size(); ++col) {
            const LedgerColumn& c = columns.at(col);
            widths[col] = std::max(widths.at(col), displayWidth(LedgerCellText(row, c)) + 2);
            // Numeric columns are written as doubles and HP_No as a number, so the "00000" format
            // pads it on screen. Every other column is written as the grid's text.
            if (c.numeric)
                worksheet_write_number(sheet, line, col, row[c.qty].toDouble(), cellFormats.at(col));
            else if (c.field == u"HP_No"_s)
                worksheet_write_number(sheet, line, col, row.HP_No, cellFormats.at(col));
            else
                worksheet_write_string(sheet, line, col, LedgerCellText(row, c).toUtf8().constData(),
                                       cellFormats.at(col));
        }
    }

    // The footer: live sums with their values cached for readers that do not calculate.
    const auto footerRow = static_cast<lxw_row_t>(rows.size() + 2);
    worksheet_write_string(sheet, footerRow, 0, "合计", footerFormats.at(0));
    for (int col = 0; col < columns.size(); ++col) {
        const LedgerColumn& c = columns.at(col);
        if (c.footer == LedgerFormat::None) continue;
        double total = 0;
        // The cached total is only what non-calculating readers see. A MoneyRangeError leaves it
        // at 0 and does not stop the export.
        try {
            total = ledger.ColumnTotal(col).toDouble();
        } catch (const MoneyRangeError&) {
            // The spreadsheet's own sum still stands; only the cached value is left at 0.
        }
        // With no rows, the range would run backwards ("C3:C2"), so a plain number is written
        // instead of a formula.
        if (rows.isEmpty()) {
            worksheet_write_number(sheet, footerRow, col, total, footerFormats.at(col));
            continue;
        }
        // Sheet rows are 1-based here. Ten rows in column 2 give "C3:C12", covering sheet rows 3
        // to 12.
        const QString range = columnName(col) + u"3:"_s + columnName(col) + QString::number(rows.size() + 2);
        worksheet_write_formula_num(sheet, footerRow, col, QString(u"=SUM("_s + range + u')').toUtf8().constData(),
                                    footerFormats.at(col), total);
    }

    // Under the footer: which goods hold figures of print points that are no bar.
    if (const QString note = ledger.NoBarNote(); !note.isEmpty())
        worksheet_write_string(sheet, footerRow + 2, 0, note.toUtf8().constData(), nullptr);

    // Widths are capped at 40 cells, so one long text cannot widen its column without bound.
    for (int col = 0; col < columns.size(); ++col)
        worksheet_set_column(sheet, col, col, std::min(widths.at(col), 40), nullptr);
    // Keeps the two title rows and the first kLedgerFrozenColumns columns in view while scrolling.
    worksheet_freeze_panes(sheet, 2, kLedgerFrozenColumns);

    const lxw_error result = book.close();
    // The file is only known to be written once close succeeds. A failure here is reported with
    // libxlsxwriter's own reason text.
    if (result != LXW_NO_ERROR) {
        if (error) *error = u"文件保存失败: "_s + path + u" ("_s + QString::fromUtf8(lxw_strerror(result)) + u')';
        return false;
    }
    return true;
}

}  // namespace servora
