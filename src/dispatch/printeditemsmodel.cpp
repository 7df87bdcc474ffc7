/*
 * A read-only table model over the dispatched rows that the cycle hands in. A fixed column table
 * maps each grid column to its caption, the record field it shows and whether that field is a
 * number. setRows swaps the whole list under a model reset, and data formats each cell on demand:
 * numbers through Money, print times cut to hours and minutes.
 */
#include "dispatch/printeditemsmodel.h"

#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// One grid column: its header caption, the record field it reads, and whether the value is a
// number, which makes it right-aligned and formatted as money.
struct Column {
    const char16_t* caption;
    const char16_t* field;
    bool number;
};

constexpr Column kColumns[] = {
    {u"房台", u"R_No", false},          {u"项目", u"FoodName", false},
    {u"单价", u"F_Price", true},        {u"数量", u"F_Quantity", true},
    {u"单位", u"F_Monad", false},       {u"口味", u"F_AddsName1", false},
    {u"传菜人", u"F_TransClerk", false}, {u"打印时", u"F_PrintTime", false},
    {u"备注", u"F_Note", false},
};

// Position of the F_PrintTime entry in kColumns; it has to follow that entry if the columns are
// reordered.
constexpr int kPrintTimeColumn = 7;

}  // namespace

PrintedItemsModel::PrintedItemsModel(QObject* parent) : QAbstractTableModel(parent) {}

void PrintedItemsModel::setRows(QList<QSqlRecord> rows) {
    // The list is read again after every idle tick and nearly always comes back the same:
    // the grid is redrawn only when it did not.
    if (rows == rows_) return;
    // A full reset rather than row inserts makes the attached views reload every row.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int PrintedItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PrintedItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kColumns));
}

QVariant PrintedItemsModel::data(const QModelIndex& index, int role) const {
    // A row past the list, possible while the list is being swapped, gives no data.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Column& column = kColumns[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(column.number ? Qt::AlignRight | Qt::AlignVCenter
                                                               : Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    const QVariant value = rows_.at(index.row()).value(QString::fromUtf16(column.field));
    // A null field shows as empty text, whatever the column's kind.
    if (value.isNull()) return QString();
    if (column.number) return Money::fromVariant(value).toText();
    // Tonight's print times: the time of day is what staff look for ("20:31").
    if (index.column() == kPrintTimeColumn) {
        const QString text = value.toString();
        const qsizetype blank = text.indexOf(u' ');
        // Keeps five characters after the first space, so "<date> 20:31:05" shows "20:31"; a value
        // without a space, or one that starts with one, is shown whole.
        return blank > 0 ? text.mid(blank + 1, 5) : text;
    }
    return value.toString();
}

QVariant PrintedItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal captions come from here; the vertical header gets nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= static_cast<int>(std::size(kColumns))) return {};
    return QString::fromUtf16(kColumns[section].caption);
}

}  // namespace servora
