/*
 * Lays out and prints the ledger on A4 sheets measured in millimetres. The layout is computed once
 * from the ledger: column widths from measured text, orientation, a scale for overwide tables,
 * rows per page and the page count. paintPage then draws one page in millimetre units, multiplied
 * by the device's dots per millimetre. PrintLedger drives paintPage over every page of a printer.
 * The preview dialog uses it for its pages and for a PDF saved from its toolbar.
 */
#include "inventory/ui/ledgerprint.h"

#include <QAction>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "inventory/ledger.h"
#include "inventory/ui/ledgermodel.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A4 and the space kept free around the print, in millimetres.
constexpr double kPaperShort = 210;
constexpr double kPaperLong = 297;
constexpr double kMargin = 10;
constexpr double kCellPadding = 1.5;  // each side
constexpr double kRowHeight = 6;
constexpr double kTitleRowHeight = 6;
constexpr double kHeadingHeight = 18;  // report title and filter line
constexpr double kPageFootHeight = 8;  // page number
constexpr double kBodyPoints = 9;
// The reference resolution only affects measuring; widths are converted back to millimetres.
constexpr double kReferenceDpi = 600;

QFont bodyFont() {
    QFont font(u"Noto Sans CJK SC"_s);
    font.setPointSizeF(kBodyPoints);
    return font;
}

// Text width in millimetres, measured once on a reference device.
double textWidthMm(const QString& text, const QFont& font) {
    // Measuring on a fixed-resolution image makes the widths the same whatever screen or printer
    // is in use.
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Dots per metre is dots per inch divided by the metres in an inch.
        image.setDotsPerMeterX(static_cast<int>(kReferenceDpi / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(kReferenceDpi / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &reference).horizontalAdvance(text) * 25.4 / kReferenceDpi;
}

// Converts a rectangle in millimetres to device units, with k in dots per millimetre.
QRectF mm(double x, double y, double w, double h, double k) { return {x * k, y * k, w * k, h * k}; }

}  // namespace

LedgerPrintLayout::LedgerPrintLayout(const StockLedger& ledger, QString title)
    : ledger_(ledger), title_(std::move(title)) {
    const QFont font = bodyFont();
    QFont bold = font;
    bold.setBold(true);
    const QList<LedgerColumn>& columns = LedgerColumns();
    for (int c = 0; c < columns.size(); ++c) {
        const LedgerColumn& column = columns.at(c);
        double width = textWidthMm(column.lower, bold);
        // An upper title shares its width with the columns beneath it.
        const auto span = std::count_if(columns.begin(), columns.end(),
                                        [&](const LedgerColumn& o) { return !column.upper.isEmpty() && o.upper == column.upper; });
        // The upper title's width is shared evenly: a 30 mm upper title over three columns asks
        // each for at least 10 mm.
        if (span > 0) width = std::max(width, textWidthMm(column.upper, bold) / static_cast<double>(span));
        width = std::max(width, textWidthMm(c == 0 ? u"合计"_s : ledger.FooterText(c), bold));
        for (const LedgerRow& row : ledger.rows()) width = std::max(width, textWidthMm(LedgerCellText(row, column), font));
        // Padding is added and the width rounded up to half a millimetre: 12.3 plus 3 gives 15.3,
        // doubled 30.6, ceiling 31, halved 15.5.
        widths_ << std::ceil((width + 2 * kCellPadding) * 2) / 2;  // half millimetres
    }

    const double table = tableWidthMm();
    // Portrait is used while the table fits in the 190 mm between the margins.
    landscape_ = table > kPaperShort - 2 * kMargin;
    const QSizeF paper = paperMm();
    // Example: a 350 mm table in landscape gets a scale of 277 / 350, about 0.79.
    scale_ = std::min(1.0, (paper.width() - 2 * kMargin) / table);
    const double body = paper.height() - 2 * kMargin - kHeadingHeight - kPageFootHeight - 2 * kTitleRowHeight * scale_;
    // At scale 1 in portrait the body is 297 - 20 - 18 - 8 - 12 = 239 mm, giving 39 rows of 6 mm.
    rowsPerPage_ = std::max(1, static_cast<int>(std::floor(body / (kRowHeight * scale_))));
    // The rows and then the footer row, which needs a place of its own.
    const auto lines = static_cast<int>(ledger.rows().size()) + 1;
    // Example: 39 rows per page and 39 rows make 40 lines, so 2 pages, the second holding only the
    // footer.
    pageCount_ = (lines + rowsPerPage_ - 1) / rowsPerPage_;
}

QSizeF LedgerPrintLayout::paperMm() const {
    return landscape_ ? QSizeF(kPaperLong, kPaperShort) : QSizeF(kPaperShort, kPaperLong);
}

double LedgerPrintLayout::tableWidthMm() const {
    double width = 0;
    for (double w : widths_) width += w;
    return width;
}

int LedgerPrintLayout::rowsOnPage(int page) const {
    const int first = page * rowsPerPage_;
    // The clamp gives 0 on a page past the last row, such as a page holding only the footer.
    return std::clamp(static_cast<int>(ledger_.rows().size()) - first, 0, rowsPerPage_);
}

void LedgerPrintLayout::paintPage(QPainter& painter, int page, double k) const {
    const QList<LedgerColumn>& columns = LedgerColumns();
    const QSizeF paper = paperMm();
    const QFont font = bodyFont();
    QFont bold = font;
    bold.setBold(true);
    QFont titleFont = font;
    titleFont.setPointSizeF(15);
    titleFont.setBold(true);

    painter.save();
    painter.setPen(QPen(Qt::black, 0.2 * k));
    // Heading: the report's title and its filters.
    painter.setFont(titleFont);
    // The heading and page number are drawn before scaling, so they keep full size even when the
    // table is scaled.
    painter.drawText(mm(kMargin, kMargin, paper.width() - 2 * kMargin, 9, k), Qt::AlignCenter, title_);
    painter.setFont(font);
    painter.drawText(mm(kMargin, kMargin + 10, paper.width() - 2 * kMargin, 6, k), Qt::AlignLeft | Qt::AlignVCenter,
                     ledger_.ResultHeading());
    painter.drawText(mm(kMargin, paper.height() - kMargin - 6, paper.width() - 2 * kMargin, 6, k), Qt::AlignCenter,
                     u"第 %1 页 / 共 %2 页"_s.arg(page + 1).arg(pageCount_));

    // The table, scaled to the page width when it is wider.
    painter.translate(kMargin * k, (kMargin + kHeadingHeight) * k);
    // After this the mm() rectangles are in table millimetres scaled down to fit the page width.
    painter.scale(scale_, scale_);
    QList<double> left;
    double x = 0;
    for (double w : widths_) {
        left << x;
        x += w;
    }
    const double width = x;

    // Two title rows: an upper title over its run of columns, a one-level title over both.
    painter.setFont(bold);
    painter.fillRect(mm(0, 0, width, 2 * kTitleRowHeight, k), QColor(0xe8, 0xe8, 0xe8));
    // The loop moves one run at a time: a column with no upper title takes both title rows, while
    // a run of shared upper text takes one upper box and one lower box per column.
    for (int c = 0; c < columns.size();) {
        const LedgerColumn& column = columns.at(c);
        if (column.upper.isEmpty()) {
            const QRectF r = mm(left.at(c), 0, widths_.at(c), 2 * kTitleRowHeight, k);
            painter.drawRect(r);
            painter.drawText(r, Qt::AlignCenter, column.lower);
            ++c;
            continue;
        }
        int last = c;
        while (last + 1 < columns.size() && columns.at(last + 1).upper == column.upper) ++last;
        const QRectF upper = mm(left.at(c), 0, left.at(last) + widths_.at(last) - left.at(c), kTitleRowHeight, k);
        painter.drawRect(upper);
        painter.drawText(upper, Qt::AlignCenter, column.upper);
        for (int j = c; j <= last; ++j) {
            const QRectF r = mm(left.at(j), kTitleRowHeight, widths_.at(j), kTitleRowHeight, k);
            painter.drawRect(r);
            painter.drawText(r, Qt::AlignCenter, columns.at(j).lower);
        }
        c = last + 1;
    }

    auto line = [&](double y, auto textOf) {
        for (int c = 0; c < columns.size(); ++c) {
            const QRectF r = mm(left.at(c), y, widths_.at(c), kRowHeight, k);
            painter.drawRect(r);
            painter.drawText(r.adjusted(kCellPadding * k, 0, -kCellPadding * k, 0), LedgerColumnAlignment(c), textOf(c));
        }
    };
    painter.setFont(font);
    const int first = page * rowsPerPage_;
    const int count = rowsOnPage(page);
    double y = 2 * kTitleRowHeight;
    for (int i = 0; i < count; ++i, y += kRowHeight)
        line(y, [&](int c) { return LedgerCellText(ledger_.rows().at(first + i), columns.at(c)); });
    // Only the last page closes with the footer line, placed right after that page's rows.
    if (page == pageCount_ - 1) {
        painter.setFont(bold);
        line(y, [&](int c) { return c == 0 ? u"合计"_s : ledger_.FooterText(c); });
    }
    painter.restore();
}

void PrintLedger(const LedgerPrintLayout& layout, QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Full-page mode puts the painter's origin at the paper's corner, which paintPage expects.
    printer.setFullPage(true);
    QPainter painter;
    // If the printer cannot be opened, nothing is printed and no error is reported here.
    if (!painter.begin(&printer)) return;
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Each page after the first starts a new sheet; calling newPage before the first would
        // leave a blank one.
        if (page > 0) printer.newPage();
        layout.paintPage(painter, page, dotsPerMm);
    }
    painter.end();
}

void ShowLedgerPrintPreview(const StockLedger& ledger, Prompter& prompter, QWidget* parent) {
    const LedgerPrintLayout layout(ledger, u"吧台进销存"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(u"吧台进销存"_s);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"预览 - 吧台进销存"_s);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&layout](QPrinter* target) { PrintLedger(layout, *target); });
    // The added actions go on the first toolbar found in the dialog; without one, the dialog
    // offers only its own controls.
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        // Stations without a printer keep the report as a PDF file.
        bar->addSeparator();
        QAction* save = bar->addAction(u"保存"_s);
        QObject::connect(save, &QAction::triggered, &dialog, [&] {
            const QString path = QFileDialog::getSaveFileName(&dialog, u"保存为 PDF"_s, u"吧台进销存.pdf"_s,
                                                              u"PDF (*.pdf)"_s);
            if (path.isEmpty()) return;
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(path);
            PrintLedger(layout, pdf);
            // A file missing after printing is taken as a failed save and reported through the
            // prompter.
            if (!QFileInfo::exists(path)) prompter.ShowPrompt(u"文件保存失败: "_s + path);
        });
        QAction* exit = bar->addAction(u"退出"_s);
        QObject::connect(exit, &QAction::triggered, &dialog, &QDialog::reject);
    }
    dialog.exec();
}

}  // namespace servora
