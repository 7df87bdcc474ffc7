/*
 * Turns a report design into pages of drawing calls at a given resolution, and draws such a page
 * on a painter. LayoutReport hands the design and a shared ReportScope to a one-shot Layouter,
 * whose run opens the first page, adds every master-data band once per row of its dataset, then
 * the summary bands, closes the last page, and only then fills in page numbers. Every band passes
 * through place, which evaluates conditions and expressions, drops the rows of hidden items and
 * grows wrapped text. addBand moves the result to the cursor and the left margin, breaking the
 * page when a body band would reach the footer area. Continuous designs never break and end as one
 * page as tall as their content.
 */
#include "platform/report/reportlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/report/reporterror.h"
#include "platform/report/reportexpression.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A band laid out at the top of an empty strip: its height and its drawing calls.
struct PlacedBand {
    // Whole dots, rounded up; the ops are relative to the band's top-left corner, without page
    // margins.
    double height = 0;
    QList<ReportDrawOp> ops;
};

// A vertical span in dots, top to bottom, of an item that does not print.
struct Interval {
    double from;
    double to;
};

class Layouter {
public:
    Layouter(const ReportDesign& design, ReportScope& scope, double dpi)
        : design_(design), scope_(scope), dpi_(dpi) {}

    ReportLayout run();

private:
    // Millimetres to device dots: 72 mm at 203 dpi is 575.4 dots, which startPage rounds up to a
    // 576-dot page width.
    double dots(double mm) const { return mm * dpi_ / 25.4; }
    // A page height of zero or less marks a receipt-style design with no page breaks.
    bool continuous() const { return design_.page.height <= 0; }
    QFont fontFor(const ReportFont& f) const;
    PlacedBand place(const ReportBand& band) const;
    void addBands(BandKind kind);
    void addBand(const ReportBand& band);
    void addMasterData(const ReportBand& band);
    void startPage();
    void finishPage();
    double footerHeight() const;

    const ReportDesign& design_;
    ReportScope& scope_;
    double dpi_;
    ReportLayout layout_;
    ReportLaidOutPage page_;
    // Cursor in dots from the page's top edge; the next band starts here.
    double y_ = 0;
    double contentTop_ = 0;
    bool pageOpen_ = false;
    // A page break only happens once a body band is on the page, so a band taller than the free
    // space still goes on a fresh page instead of breaking forever.
    bool pageHasBody_ = false;
};

QFont Layouter::fontFor(const ReportFont& f) const {
    QFont font(f.family.isEmpty() ? design_.font.family : f.family);
    // Design font family and size fill in where the item gives none; points become pixels, so 10
    // pt at 203 dpi is 28 px, never below 1.
    const double size = f.size > 0 ? f.size : design_.font.size;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * dpi_ / 72.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Unshaped glyphs are the font's own characters: the text of PDF reports stays exact.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

PlacedBand Layouter::place(const ReportBand& band) const {
    struct Laid {
        const ReportItem* item;
        double top, bottom;  // dots, as designed
        ReportDrawOp op;
        double growth = 0;
    };
    QList<Laid> shown;
    QList<Interval> hidden;
    for (const ReportItem& item : band.items) {
        // A line may be drawn upward, so its span runs from the smaller to the larger of its two y
        // values.
        const double top = dots(item.kind == ReportItem::Kind::Line ? std::min(item.y, item.y2) : item.y);
        const double bottom = item.kind == ReportItem::Kind::Line ? dots(std::max(item.y, item.y2))
                                                                 : dots(item.y + item.height);
        // A hidden item keeps only its span, which may later be given back.
        if (!scope_.holds(item.printIf)) {
            hidden.append({top, bottom});
            continue;
        }
        Laid laid{&item, top, bottom, {}, 0};
        if (item.kind == ReportItem::Kind::Line) {
            laid.op.kind = ReportDrawOp::Kind::Line;
            laid.op.line = QLineF(dots(item.x), dots(item.y), dots(item.x2), dots(item.y2));
            laid.op.penWidth = std::max(1.0, dots(item.thickness));
            laid.op.dashed = item.dashed;
        } else {
            laid.op.kind = ReportDrawOp::Kind::Text;
            laid.op.text = scope_.expand(item.text, item.format);
            laid.op.font = fontFor(item.font);
            int align = Qt::AlignLeft;
            if (item.align == ReportAlign::Center) align = Qt::AlignHCenter;
            if (item.align == ReportAlign::Right) align = Qt::AlignRight;
            laid.op.flags = align | Qt::AlignTop | (item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
            laid.op.rect = QRectF(dots(item.x), top, dots(item.width), bottom - top);
            // Wrapped text is measured at its designed width in a practically unlimited box; the
            // extra height becomes growth that pushes lower items down. Example: a 5 mm box at 203
            // dpi is 39.96 dots; text needing 80 dots grows it by 40.04.
            if (item.wrap) {
                const QFontMetricsF fm(laid.op.font);
                const QRectF need = fm.boundingRect(QRectF(0, 0, laid.op.rect.width(), 1e6),
                                                    laid.op.flags, laid.op.text);
                laid.growth = std::max(0.0, std::ceil(need.height()) - laid.op.rect.height());
                laid.op.rect.setHeight(laid.op.rect.height() + laid.growth);
            }
        }
        shown.append(laid);
    }

    // A hidden item gives its rows back when nothing shown shares them, so optional lines
    // (a flavour, a reprint mark) leave no gap.
    QList<Interval> collapsed;
    for (const Interval& h : hidden) {
        const bool shared = std::any_of(shown.cbegin(), shown.cend(), [&](const Laid& s) {
            // A shown item of zero height, such as a horizontal line, counts as one dot tall, so a
            // line inside a hidden span keeps that span.
            return s.top < h.to && std::max(s.bottom, s.top + 1) > h.from;
        });
        // Zero-height hidden items, such as horizontal lines, have no rows to give back.
        if (!shared && h.to > h.from) collapsed.append(h);
    }
    // Sorting then merging overlapping or touching spans keeps shared rows from being subtracted
    // twice: [10,20] and [15,30] merge into [10,30], a 20-dot collapse rather than 25.
    std::sort(collapsed.begin(), collapsed.end(),
              [](const Interval& a, const Interval& b) { return a.from < b.from; });
    QList<Interval> merged;
    for (const Interval& c : collapsed) {
        if (!merged.isEmpty() && c.from <= merged.last().to) merged.last().to = std::max(merged.last().to, c.to);
        else merged.append(c);
    }
    // Total height of collapsed spans that end at or above y; the 0.01 tolerance absorbs
    // floating-point error.
    auto shiftUp = [&](double y) {
        double shift = 0;
        for (const Interval& m : merged)
            if (m.to <= y + 0.01) shift += m.to - m.from;
        return shift;
    };
    // Total growth of wrapped items that end at or above y, so whatever sits below them moves down
    // by that much.
    auto shiftDown = [&](double y) {
        double shift = 0;
        for (const Laid& s : shown)
            if (s.growth > 0 && s.bottom <= y + 0.01) shift += s.growth;
        return shift;
    };

    PlacedBand placed;
    double height = dots(band.height);
    double totalCollapsed = 0;
    for (const Interval& m : merged) totalCollapsed += m.to - m.from;
    // The designed height shrinks by the collapsed rows, never below zero, and then grows to cover
    // the lowest shifted item, including half a line's pen width.
    height = std::max(0.0, height - totalCollapsed);
    for (Laid& s : shown) {
        const double delta = shiftDown(s.top) - shiftUp(s.top);
        if (s.op.kind == ReportDrawOp::Kind::Line) s.op.line.translate(0, delta);
        else s.op.rect.translate(0, delta);
        const double bottom = s.op.kind == ReportDrawOp::Kind::Line
                                  ? std::max(s.op.line.y1(), s.op.line.y2()) + s.op.penWidth / 2
                                  : s.op.rect.bottom();
        height = std::max(height, bottom);
        placed.ops.append(s.op);
    }
    placed.height = std::ceil(height);
    return placed;
}

// Room reserved at the page bottom: the placed heights of the footer bands whose conditions hold
// in the scope as it is now.
double Layouter::footerHeight() const {
    double h = 0;
    for (const ReportBand& b : design_.bands)
        if (b.kind == BandKind::PageFooter && scope_.holds(b.printIf)) h += place(b).height;
    return h;
}

void Layouter::startPage() {
    page_ = ReportLaidOutPage{};
    page_.size = QSizeF(std::ceil(dots(design_.page.width)),
                        continuous() ? 0 : std::ceil(dots(design_.page.height)));
    y_ = dots(design_.page.marginTop);
    pageOpen_ = true;
    pageHasBody_ = false;
    // No page has been finished yet only while the first page is open, so title bands print just
    // once.
    if (layout_.pages.isEmpty()) addBands(BandKind::Title);
    addBands(BandKind::PageHeader);
    contentTop_ = y_;
}

void Layouter::finishPage() {
    if (continuous()) {
        addBands(BandKind::PageFooter);
        page_.size.setHeight(std::ceil(y_ + dots(design_.page.marginBottom)));
    } else {
        // On fixed-size pages the footers are pinned so that they end exactly at the bottom
        // margin, whatever the body filled.
        y_ = page_.size.height() - dots(design_.page.marginBottom) - footerHeight();
        addBands(BandKind::PageFooter);
    }
    layout_.pages.append(page_);
    pageOpen_ = false;
}

void Layouter::addBand(const ReportBand& band) {
    if (!scope_.holds(band.printIf)) return;
    PlacedBand placed = place(band);
    // Body bands are every kind other than page header, page footer and title; only they can
    // trigger a page break.
    const bool body = band.kind != BandKind::PageHeader && band.kind != BandKind::PageFooter &&
                      band.kind != BandKind::Title;
    if (body && !continuous() && pageHasBody_) {
        const double limit = page_.size.height() - dots(design_.page.marginBottom) - footerHeight();
        if (y_ + placed.height > limit) {
            finishPage();
            startPage();
            placed = place(band);  // page numbers and the like are seen afresh
        }
    }
    // The left margin is applied only here, since place works in band coordinates.
    const double left = dots(design_.page.marginLeft);
    for (ReportDrawOp op : placed.ops) {
        if (op.kind == ReportDrawOp::Kind::Line) op.line.translate(left, y_);
        else op.rect.translate(left, y_);
        page_.ops.append(op);
    }
    y_ += placed.height;
    if (body) pageHasBody_ = true;
}

void Layouter::addBands(BandKind kind) {
    for (const ReportBand& b : design_.bands)
        if (b.kind == kind) addBand(b);
}

// A band without a dataset prints once. Otherwise it prints once per row with the scope's current
// row set, so an empty dataset prints nothing; an unknown dataset throws from the scope.
void Layouter::addMasterData(const ReportBand& band) {
    if (band.dataset.isEmpty()) {
        addBand(band);
        return;
    }
    const ReportDataset& ds = scope_.dataset(band.dataset);
    for (int row = 0; row < ds.rows.size(); ++row) {
        scope_.setCurrentRow(band.dataset, row);
        addBand(band);
    }
    // Later bands read the dataset's first row again.
    scope_.clearCurrentRow(band.dataset);
}

ReportLayout Layouter::run() {
    layout_ = ReportLayout{};
    layout_.dpi = dpi_;
    layout_.widthMm = design_.page.width;
    layout_.heightMm = continuous() ? 0 : design_.page.height;
    startPage();
    for (const ReportBand& b : design_.bands)
        if (b.kind == BandKind::MasterData) addMasterData(b);
    addBands(BandKind::Summary);
    finishPage();

    // Markers are replaced only after every page exists, because the page count is known only
    // then: on page 2 of 3 the markers become "2" and "3".
    const QString pages = QString::number(layout_.pages.size());
    for (int p = 0; p < layout_.pages.size(); ++p) {
        const QString number = QString::number(p + 1);
        for (ReportDrawOp& op : layout_.pages[p].ops) {
            op.text.replace(kPageMarker, number);
            op.text.replace(kPagesMarker, pages);
        }
    }
    return layout_;
}

}  // namespace

QSizeF ReportLayout::pageSizeMm(int page) const {
    if (heightMm > 0) return QSizeF(widthMm, heightMm);
    // A continuous page's height is converted back from dots: 1152 dots at 203 dpi is about 144.1
    // mm.
    return QSizeF(widthMm, pages.at(page).size.height() * 25.4 / dpi);
}

ReportLayout LayoutReport(const ReportDesign& design, ReportScope& scope, double dpi) {
    // A non-positive resolution would make every size zero or negative, so it is refused before
    // any layout.
    if (dpi <= 0) throw ReportError(u"打印分辨率无效"_s);
    return Layouter(design, scope, dpi).run();
}

void PaintReportPage(QPainter& painter, const ReportLaidOutPage& page) {
    // The painter's state is saved and restored, so the caller's pen and font survive; text resets
    // the pen after a line has set its own.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    for (const ReportDrawOp& op : page.ops) {
        if (op.kind == ReportDrawOp::Kind::Line) {
            QPen pen(Qt::black, op.penWidth, op.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(op.line);
        } else {
            painter.setPen(Qt::black);
            painter.setFont(op.font);
            painter.drawText(op.rect, op.flags, op.text);
        }
    }
    painter.restore();
}

}  // namespace servora
