#include "inventory/ui/gridfooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace servora {

GridFooter::GridFooter(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setFixedHeight(fontMetrics().height() + 10);
    QHeaderView* header = grid_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void GridFooter::setText(int column, const QString& text) {
    texts_.insert(column, text);
    update();
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window().color().darker(104));
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().windowText().color());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QHeaderView* header = grid_->horizontalHeader();
    // The grid's viewport starts after its frame and its row header.
    const int offset = grid_->viewport()->mapTo(window(), QPoint(0, 0)).x() -
                       mapTo(window(), QPoint(0, 0)).x();
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
        if (header->isSectionHidden(it.key())) continue;
        const int x = header->sectionViewportPosition(it.key()) + offset;
        const QRect cell(x + 2, 0, header->sectionSize(it.key()) - 6, height());
        p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

}  // namespace servora
