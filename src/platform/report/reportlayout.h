#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "platform/report/reportdesign.h"

class QPainter;

namespace servora {

class ReportScope;

// One drawing call of a laid-out page, in device dots.
struct ReportDrawOp {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QFont font;
    int flags = 0;
    QLineF line;
    double penWidth = 1;
    bool dashed = false;
};

struct ReportLaidOutPage {
    QSizeF size;  // dots
    QList<ReportDrawOp> ops;
};

// A report laid out for a device resolution. Continuous (receipt) designs make one page as
// long as its content.
struct ReportLayout {
    double dpi = 0;
    double widthMm = 0;
    double heightMm = 0;  // 0: continuous, each page as long as its content
    QList<ReportLaidOutPage> pages;

    QSizeF pageSizeMm(int page) const;
};

// Lays the design out at `dpi` dots per inch. Needs a GUI application (fonts). Throws
// ReportError for an expression that names an unknown dataset or field.
ReportLayout LayoutReport(const ReportDesign& design, ReportScope& scope, double dpi);

// Draws one page on a painter whose device has the layout's resolution.
void PaintReportPage(QPainter& painter, const ReportLaidOutPage& page);

}  // namespace servora
