/*
 * Presents the ledger's rows as a flat table model, with one column per entry of the shared column
 * list and cell text from the ledger's own formatter. The model holds no copy of the data; it
 * reads the ledger on every call, and reload() resets it so attached views query everything again.
 */
#include "inventory/ui/ledgermodel.h"

#include "inventory/ledger.h"

namespace servora {

Qt::Alignment LedgerColumnAlignment(int column) {
    const LedgerColumn& c = LedgerColumns().at(column);
    // A centred column stays centred even when it is also numeric; otherwise numbers go right and
    // text left.
    if (c.centred) return Qt::AlignCenter;
    return (c.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

LedgerModel::LedgerModel(const StockLedger& ledger, QObject* parent)
    : QAbstractTableModel(parent), ledger_(ledger) {}

void LedgerModel::reload() {
    // An empty reset is enough because the data lives in the ledger, which has already changed.
    beginResetModel();
    endResetModel();
}

int LedgerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ledger_.rows().size());
}

int LedgerModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(LedgerColumns().size());
}

QVariant LedgerModel::data(const QModelIndex& index, int role) const {
    // Indexes past the ledger's current row count return no data.
    if (!index.isValid() || index.row() >= ledger_.rows().size()) return {};
    if (role == Qt::DisplayRole)
        return LedgerCellText(ledger_.rows().at(index.row()), LedgerColumns().at(index.column()));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(LedgerColumnAlignment(index.column()));
    return {};
}

QVariant LedgerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= LedgerColumns().size()) return {};
    return LedgerColumns().at(section).title();
}

}  // namespace servora
