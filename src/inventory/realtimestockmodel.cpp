/*
 * Presents RealTimeStockRow lists as a read-only table model. textOf gives each cell's text and
 * quantity() its Money value, and both the sort and the footer sums build on them. setRows
 * replaces the rows and clears the sort state. toggleSort reorders in place between layout
 * signals, so views keep their model.
 */
#include "inventory/realtimestockmodel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Indexed by the Column enum, so its order must follow the enum's.
const char16_t* const kCaptions[RealTimeStockModel::ColumnCount] = {
    u"序号", u"酒水项目", u"酒水类别", u"单位", u"存酒数", u"营业前库存", u"今日已销售", u"可借存酒数",
    u"剩余可销售"};

// Columns without a quantity give a default Money. Callers only pass summed columns.
Money quantity(const RealTimeStockRow& row, int column) {
    switch (column) {
    case RealTimeStockModel::ColStored: return row.CunJiuKuCun;
    case RealTimeStockModel::ColStartStock: return row.CKZXBTKC_KuCunShu;
    case RealTimeStockModel::ColSold: return row.YiXiaoShou;
    case RealTimeStockModel::ColBorrowable: return row.CKZXBTKC_KeJieCunJiu;
    case RealTimeStockModel::ColLeftToSell: return row.KeXiaoShou;
    default: return {};
    }
}

QString textOf(const RealTimeStockRow& row, int column) {
    switch (column) {
    case RealTimeStockModel::ColID: return QString::number(row.ID);
    case RealTimeStockModel::ColDrink: return row.FD_Name;
    case RealTimeStockModel::ColCategory: return row.FT_Name;
    case RealTimeStockModel::ColUnit: return row.FD_Monad;
    // Quantity columns become Money text. Any other column falls back to a default Money's text.
    default: return quantity(row, column).toText();
    }
}

// Less-than of two rows on one column: numbers as numbers, text in the locale's order.
bool before(const RealTimeStockRow& a, const RealTimeStockRow& b, int column) {
    if (column == RealTimeStockModel::ColID) return a.ID < b.ID;
    if (RealTimeStockModel::isSummed(column)) return quantity(a, column) < quantity(b, column);
    // Text columns compare in the user's locale order, not by code unit.
    return QString::localeAwareCompare(textOf(a, column), textOf(b, column)) < 0;
}

}  // namespace

void RealTimeStockModel::setRows(QList<RealTimeStockRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Sort state is cleared, so the next title click on any column sorts ascending.
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    endResetModel();
}

const RealTimeStockRow* RealTimeStockModel::rowAt(int row) const {
    // Out-of-range rows give null rather than asserting, so data() can reject stale indexes.
    return row >= 0 && row < rows_.size() ? &rows_.at(row) : nullptr;
}

int RealTimeStockModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RealTimeStockModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RealTimeStockModel::data(const QModelIndex& index, int role) const {
    const RealTimeStockRow* row = rowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return textOf(*row, index.column());
    // ID and quantity columns align right; text columns align left.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (isSummed(index.column()) || index.column() == ColID ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter));
    return {};
}

QVariant RealTimeStockModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Only horizontal display titles come from kCaptions. Everything else goes to the base class.
    return QString::fromUtf16(kCaptions[section]);
}

bool RealTimeStockModel::toggleSort(int column) {
    // ColSold is index 6, so only columns 0 to 6 sort. The borrowable and left-to-sell columns are
    // refused.
    if (column < 0 || column > ColSold) return false;
    // On column 4, the first click sorts ascending, a second descending, and a third ascending
    // again. A click on another column always starts ascending.
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                            : Qt::AscendingOrder;
    sortColumn_ = column;
    emit layoutAboutToBeChanged();
    // Descending swaps the comparison's arguments rather than reversing the list, so the stable
    // sort keeps the earlier order among equal keys.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const RealTimeStockRow& a, const RealTimeStockRow& b) {
        return sortOrder_ == Qt::AscendingOrder ? before(a, b, column) : before(b, a, column);
    });
    emit layoutChanged();
    return true;
}

Money RealTimeStockModel::columnSum(int column) const {
    Money sum;
    // The sum runs over all rows the model holds, whatever the current order.
    for (const RealTimeStockRow& row : rows_) sum += quantity(row, column);
    return sum;
}

QString RealTimeStockModel::footerText(int column) const {
    // Non-quantity columns show an empty footer.
    return isSummed(column) ? columnSum(column).toText() : QString();
}

}  // namespace servora
