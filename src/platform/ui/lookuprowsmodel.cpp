/*
 * Presents the rows a lookup edit's logic holds as a flat table, read live through a reference, so
 * views see changes only after the owner calls refresh().
 */
#include "platform/ui/lookuprowsmodel.h"

namespace servora {

int LookupRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : logic_.rows().size();
}

int LookupRowsModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const auto& named = logic_.settings().columns;
    // With no named columns every column of the rows is shown, in the rows' own order.
    return static_cast<int>(named.isEmpty() ? logic_.rows().columns.size() : named.size());
}

LookupColumn LookupRowsModel::column(int section) const {
    const auto& named = logic_.settings().columns;
    if (!named.isEmpty()) return named.value(section);
    // An unnamed column shows the rows' column by its own name, with no caption and width 0.
    return LookupColumn{logic_.rows().columns.value(section), {}, 0};
}

QVariant LookupRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return logic_.rows().text(index.row(), column(index.column()).field);
}

QVariant LookupRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const LookupColumn c = column(section);
    // The header falls back to the field name when the caption is empty.
    return c.caption.isEmpty() ? c.field : c.caption;
}

}  // namespace servora
