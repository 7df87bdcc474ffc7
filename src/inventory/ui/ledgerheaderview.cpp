/*
 * Paints the ledger's two-level column titles for a horizontal header. Each section paints its own
 * rectangle, clipped to it, but draws a shared upper title across the whole run of adjacent
 * columns with the same upper text, so together the slices show one centred title. Sections
 * without an upper title use the full height for their lower title. Sort markers are taken from a
 * function set by the owner at paint time.
 */
#include "inventory/ui/ledgerheaderview.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace servora {

namespace {
constexpr int kPadding = 6;
}

LedgerHeaderView::LedgerHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // Merged upper titles span several sections: repaint all of them when one changes.
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

QSize LedgerHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // Two text lines, each with kPadding of room.
    size.setHeight(2 * (fontMetrics().height() + kPadding));
    return size;
}

QSize LedgerHeaderView::sectionSizeFromContents(int logicalIndex) const {
    const LedgerColumn& c = LedgerColumns().at(logicalIndex);
    // Sortable columns get 14 extra pixels so the appended marker fits beside the title.
    const int width = fontMetrics().horizontalAdvance(c.lower) + 2 * kPadding + (c.sortable ? 14 : 0);
    return {width, 2 * (fontMetrics().height() + kPadding)};
}

void LedgerHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QList<LedgerColumn>& columns = LedgerColumns();
    // Logical indexes outside the column list paint nothing.
    if (logicalIndex < 0 || logicalIndex >= columns.size()) return;
    const LedgerColumn& c = columns.at(logicalIndex);
    painter->save();
    // The clip keeps the run-wide upper title inside this section, so each section paints only its
    // own slice.
    painter->setClipRect(rect);
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    const int upperHeight = rect.height() / 2;
    QRect lower = rect;
    if (!c.upper.isEmpty()) {
        // The whole run of columns under this upper title, in viewport coordinates.
        int first = logicalIndex;
        while (first > 0 && columns.at(first - 1).upper == c.upper) --first;
        int last = logicalIndex;
        while (last + 1 < columns.size() && columns.at(last + 1).upper == c.upper) ++last;
        const int left = sectionViewportPosition(first);
        const int right = sectionViewportPosition(last) + sectionSize(last);
        const QRect upper(left, rect.top(), right - left, upperHeight);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(upper, Qt::AlignCenter, c.upper);
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.left(), rect.top() + upperHeight, rect.right(), rect.top() + upperHeight);
        // The divider in the upper half is drawn only after the last column of a run, so the run
        // reads as one cell.
        if (logicalIndex == last) painter->drawLine(rect.right(), rect.top(), rect.right(), rect.top() + upperHeight);
        lower.setTop(rect.top() + upperHeight);
    }
    painter->drawLine(rect.right(), lower.top(), rect.right(), rect.bottom());
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());

    QString text = c.lower;
    // Without a marker function every column is treated as unsorted.
    const LedgerSort marker = markers_ ? markers_(logicalIndex) : LedgerSort::None;
    if (marker == LedgerSort::Ascending) text += u" ▲"_s;
    if (marker == LedgerSort::Descending) text += u" ▼"_s;
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(lower.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
    painter->restore();
}

}  // namespace servora
