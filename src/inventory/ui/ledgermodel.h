#pragma once

#include <QAbstractTableModel>

namespace servora {

class StockLedger;

// The ledger's rows for the grid: the cell texts in the grid's formats, quantities right
// aligned, the unit centred. It reads the ledger's rows as they are; reload() after a
// query or a sort.
class LedgerModel final : public QAbstractTableModel {
public:
    explicit LedgerModel(const StockLedger& ledger, QObject* parent = nullptr);

    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const StockLedger& ledger_;
};

// The alignment of a ledger column's cells.
Qt::Alignment LedgerColumnAlignment(int column);

}  // namespace servora
