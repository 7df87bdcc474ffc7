/*
 * Draws one right-aligned text per column in a strip under a QTableView, keyed by logical column
 * in a map. The constructor hooks the grid's header and horizontal scroll bar so any resize, move,
 * geometry change or scroll repaints the strip. Each paint places the texts through textRect,
 * which reads the header's current section positions, so nothing is cached between paints.
 */
#include "inventory/ui/gridfooter.h"

#include <algorithm>

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace servora {

GridFooter::GridFooter(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    // The height is one text line plus 10 pixels of room, fixed so layouts never stretch it.
    setFixedHeight(fontMetrics().height() + 10);
    QHeaderView* header = grid_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void GridFooter::setText(int column, const QString& text) {
    // QMap::insert replaces an existing text for the same column.
    texts_.insert(column, text);
    update();
}

QFont GridFooter::textFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QRect GridFooter::textRect(int column) const {
    const QHeaderView* header = grid_->horizontalHeader();
    // The grid's viewport starts after its frame and its row header.
    const int offset = grid_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int right = header->sectionViewportPosition(column) + offset + header->sectionSize(column) - 4;
    const int needed = QFontMetrics(textFont()).horizontalAdvance(texts_.value(column)) + 2;
    // Example: section at 100, size 60, offset 2, text needing 80: right is 158 and width max(54,
    // 80) = 80, so the rect spans 78 to 158 and reaches past the column's left edge at 102.
    const int width = std::max(header->sectionSize(column) - 6, needed);
    return QRect(right - width, 0, width, height());
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window().color().darker(104));
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().windowText().color());
    p.setFont(textFont());
    const QHeaderView* header = grid_->horizontalHeader();
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
        // Hidden sections still report a position and size, so they are skipped here rather than
        // drawn over a neighbour.
        if (header->isSectionHidden(it.key())) continue;
        p.drawText(textRect(it.key()), Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

}  // namespace servora
