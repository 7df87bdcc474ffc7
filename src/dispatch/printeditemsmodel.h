#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>

namespace servora {

// The main window's "即时出品" list: the most recently dispatched items, newest input group
// first. The dispatch cycle hands it the rows it read; the grid only shows them.
class PrintedItemsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PrintedItemsModel(QObject* parent = nullptr);

    void setRows(QList<QSqlRecord> rows);
    const QList<QSqlRecord>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<QSqlRecord> rows_;
};

}  // namespace servora
