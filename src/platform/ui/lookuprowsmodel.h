#pragma once

#include <QAbstractTableModel>

#include "platform/core/lookupedit.h"

namespace servora {

// The drop-down list of a lookup edit: the rows the edit's logic holds, in the columns its
// settings name (every column when none are named).
class LookupRowsModel final : public QAbstractTableModel {
public:
    LookupRowsModel(const LookupEditLogic& logic, QObject* parent = nullptr)
        : QAbstractTableModel(parent), logic_(logic) {}

    // The logic opened or closed its rows.
    void refresh() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    LookupColumn column(int section) const;

    const LookupEditLogic& logic_;
};

}  // namespace servora
