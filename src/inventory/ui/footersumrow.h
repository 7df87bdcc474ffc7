#pragma once

#include <QTableView>
#include <functional>

class QStandardItemModel;

namespace servora {

// The sums row under a grid: one row of cells that keeps the grid's column widths and
// horizontal scroll, filled from a function of the column.
class FooterSumRow final : public QTableView {
public:
    explicit FooterSumRow(QTableView* grid, QWidget* parent = nullptr);

    // Refills every cell from `text(column)`.
    void refresh(const std::function<QString(int column)>& text);
    QString cellText(int column) const;

private:
    void followGrid();

    QTableView* grid_;
    QStandardItemModel* model_;
};

}  // namespace servora
