/*
 * Draws a one-row, read-only bold table under a grid to show column totals. Signal connections
 * keep it aligned with the grid's column widths, horizontal scroll position and row-header width.
 * refresh() asks a callback for each column's text and then realigns, and followGrid() copies the
 * widths and fixes the row's height.
 */
#include "inventory/ui/footersumrow.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace servora {

FooterSumRow::FooterSumRow(QTableView* grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new QStandardItemModel(1, 0, this)) {
    setModel(model_);
    horizontalHeader()->setVisible(false);
    // Matches the grid's row header so the first columns line up under it.
    verticalHeader()->setVisible(grid->verticalHeader()->isVisible());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // Copies each width as the user resizes a grid column.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { setColumnWidth(column, width); });
    // Scrolling is one-way: the grid drives the footer, and the footer's own bar is hidden.
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
    // A change in the grid's row-header width, for example from more row numbers, realigns the
    // footer.
    connect(grid->verticalHeader(), &QHeaderView::geometriesChanged, this, &FooterSumRow::followGrid);
}

void FooterSumRow::refresh(const std::function<QString(int column)>& text) {
    // A grid with no model gives an empty footer.
    const int columns = grid_->model() ? grid_->model()->columnCount() : 0;
    model_->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        // setItem replaces the previous cell, so each refresh fully rewrites the row.
        auto* item = new QStandardItem(text(c));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->setItem(0, c, item);
    }
    followGrid();
}

QString FooterSumRow::cellText(int column) const {
    const QStandardItem* item = model_->item(0, column);
    return item ? item->text() : QString();
}

void FooterSumRow::followGrid() {
    for (int c = 0; c < model_->columnCount(); ++c) setColumnWidth(c, grid_->columnWidth(c));
    verticalHeader()->setFixedWidth(grid_->verticalHeader()->width());
    // The fixed height is one row plus the frame at the top and bottom, leaving no empty space
    // below the sums.
    const int height = rowHeight(0) + 2 * frameWidth();
    setFixedHeight(height);
}

}  // namespace servora
