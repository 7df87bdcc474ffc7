#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "inventory/realtimestock.h"

namespace servora {

// The real-time stock list as the window shows it: nine read-only columns, sums of the five
// quantity columns for the footer row, and local sorting on the first seven titles.
class RealTimeStockModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        ColID, ColDrink, ColCategory, ColUnit, ColStored, ColStartStock, ColSold, ColBorrowable,
        ColLeftToSell, ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<RealTimeStockRow> rows);
    const QList<RealTimeStockRow>& rows() const { return rows_; }
    const RealTimeStockRow* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A title click: the first seven columns sort ascending, then descending on the next click
    // of the same title. Answers false for a column that does not sort.
    bool toggleSort(int column);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Footer: the sum of a quantity column, empty text for the others.
    static bool isSummed(int column) { return column >= ColStored && column <= ColLeftToSell; }
    Money columnSum(int column) const;
    QString footerText(int column) const;

private:
    QList<RealTimeStockRow> rows_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace servora
