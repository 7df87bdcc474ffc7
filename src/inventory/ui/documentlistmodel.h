#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace servora {

class DocumentListCursor;

// A document list grid over the list cursor's rows: an approval tick, then text columns;
// rows whose direction text is `redDirection` ("退拨", "报损") are drawn in red.
class DocumentListModel final : public QAbstractTableModel {
public:
    enum class Column { Approved, Date, Number, PaperNo, Warehouse, Bar, Direction, Handler, Remark };
    struct ColumnSpec {
        Column column;
        QString caption;
    };
    DocumentListModel(DocumentListCursor& cursor, QList<ColumnSpec> columns, QString redDirection,
                      QObject* parent = nullptr);

    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    DocumentListCursor& cursor_;
    QList<ColumnSpec> columns_;
    QString redDirection_;
};

}  // namespace servora
