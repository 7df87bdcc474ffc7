#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace servora {

class Prompter;
class StockLedger;

// The printed ledger on A4: each column as wide as its widest title, cell or sum (measured
// in millimetres), portrait when that fits, landscape otherwise, and scaled down to the
// page width when even landscape is too narrow. Every page repeats the heading and the two
// title rows; the footer sums close the last page.
class LedgerPrintLayout {
public:
    LedgerPrintLayout(const StockLedger& ledger, QString title);

    bool landscape() const { return landscape_; }
    double scale() const { return scale_; }  // 1 when the table fits as it is
    int pageCount() const { return pageCount_; }
    QSizeF paperMm() const;
    const QList<double>& columnWidthsMm() const { return widths_; }
    double tableWidthMm() const;

    // Paints one page; the painter's device has `dotsPerMm` and its origin at the paper's
    // top left corner.
    void paintPage(QPainter& painter, int page, double dotsPerMm) const;

private:
    int rowsOnPage(int page) const;

    const StockLedger& ledger_;
    QString title_;
    QList<double> widths_;
    bool landscape_ = false;
    double scale_ = 1;
    int rowsPerPage_ = 1;
    int pageCount_ = 1;
};

// Prints every page of the layout on the printer (A4, the layout's orientation, full page).
void PrintLedger(const LedgerPrintLayout& layout, QPrinter& printer);

// "打印(&P)": the preview of the printout, from which it is printed or saved as PDF.
void ShowLedgerPrintPreview(const StockLedger& ledger, Prompter& prompter, QWidget* parent);

}  // namespace servora
