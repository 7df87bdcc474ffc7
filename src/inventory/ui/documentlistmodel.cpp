/*
 * Presents the rows held by a DocumentListCursor as a flat grid whose columns and captions the
 * caller picks. The model keeps no copy of the rows and reads cursor_.rows() on every call. After
 * the cursor's rows change, reload() must be called so attached views drop their cached rows and
 * counts.
 */
#include "inventory/ui/documentlistmodel.h"

#include <QColor>

#include "inventory/documentcursor.h"

namespace servora {

DocumentListModel::DocumentListModel(DocumentListCursor& cursor, QList<ColumnSpec> columns,
                                     QString redDirection, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns)),
      redDirection_(std::move(redDirection)) {}

void DocumentListModel::reload() {
    // An empty reset is enough because the data is read live from the cursor.
    beginResetModel();
    endResetModel();
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table: valid parents have no children.
    return parent.isValid() ? 0 : static_cast<int>(cursor_.rows().size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_.size())
        return {};
    return columns_.at(section).caption;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    // Bounds are checked against the cursor's current rows, which may have shrunk since the view
    // last asked.
    if (!index.isValid() || index.row() >= cursor_.rows().size() || index.column() >= columns_.size())
        return {};
    const StockDocumentRow& row = cursor_.rows().at(index.row());
    const Column column = columns_.at(index.column()).column;
    // This is checked before the column branch, so the red foreground applies to every cell of the
    // row, the tick column included.
    if (role == Qt::ForegroundRole && row.FangXiang == redDirection_) return QColor(Qt::red);
    if (column == Column::Approved) {
        // The approval column provides a check state only, with no display text.
        if (role == Qt::CheckStateRole) return row.approved ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    switch (column) {
        case Column::Date: return row.DJ_DanJuRiQi;
        case Column::Number: return row.DJ_No;
        case Column::PaperNo: return row.DJ_DanJuHao;
        case Column::Warehouse: return row.CK_Name;
        case Column::Bar: return row.PFS_Name;
        case Column::Direction: return row.FangXiang;
        case Column::Handler: return row.DJ_JingShouRen;
        case Column::Remark: return row.DJ_BeiZhu;
        // This case is already answered above. It is listed so that every enumerator is covered.
        case Column::Approved: break;
    }
    return {};
}

}  // namespace servora
