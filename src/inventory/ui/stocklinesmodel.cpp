/*
 * Shows the lines of a StockLineSet as a seven-column table and writes edits of the quantity and
 * remark back. The first three columns come from a goods lookup that is cached in goods_; the
 * other columns are read straight from each line. setLines swaps the set under a model reset, and
 * reload empties the cache so the goods are looked up again. The model keeps only a pointer to the
 * set, so a null set gives no rows and no data.
 */
#include "inventory/ui/stocklinesmodel.h"

#include "inventory/documentstore.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

StockLinesModel::StockLinesModel(TSysset& sys, QObject* parent) : QAbstractTableModel(parent), sys_(sys) {}

void StockLinesModel::setLines(StockLineSet* lines) {
    beginResetModel();
    lines_ = lines;
    endResetModel();
}

void StockLinesModel::reload() {
    beginResetModel();
    goods_.clear();
    endResetModel();
}

int StockLinesModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so any valid parent has no children.
    return parent.isValid() || !lines_ ? 0 : static_cast<int>(lines_->lines().size());
}

int StockLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant StockLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char16_t* const kCaptions[] = {u"品名", u"规格", u"单位", u"数量", u"单价", u"金额", u"备注"};
    // kRemarkColumn (6) is the last of the seven captions, so it bounds the index into kCaptions.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > kRemarkColumn)
        return {};
    return QString::fromUtf16(kCaptions[section]);
}

Qt::ItemFlags StockLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the quantity column (3) and the remark column (6) can be edited, and only while the
    // grid is not read-only.
    if (!readOnly_ && (index.column() == kQuantityColumn || index.column() == kRemarkColumn))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant StockLinesModel::data(const QModelIndex& index, int role) const {
    // The row check covers an index that outlives a shrunken set.
    if (!lines_ || !index.isValid() || index.row() >= lines_->lines().size()) return {};
    const StockLine& line = lines_->lines().at(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole && column >= kQuantityColumn && column <= kAmountColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (column < kQuantityColumn) {
        // The const data() fills the mutable cache lazily, so each goods number is looked up once
        // until reload().
        auto known = goods_.find(line.HP_No);
        if (known == goods_.end()) known = goods_.insert(line.HP_No, LookUpGoods(sys_, line.HP_No));
        const GoodsInfo& goods = known.value();
        // Columns 0, 1 and 2 map to the goods name, specification and unit.
        return column == 0 ? goods.HP_Name : column == 1 ? goods.HP_GuiGe : goods.HP_DanWei;
    }
    switch (column) {
        // Decimals are fixed: 2 for quantity and amount, 4 for price.
        case kQuantityColumn: return line.DJMX_ShuLiang.toText(2);
        case kPriceColumn: return line.DJMX_DanJia.toText(4);
        case kAmountColumn: return line.DJMX_JinE.toText(2);
        default: return line.DJMX_BeiZhu;
    }
}

bool StockLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!lines_ || readOnly_ || role != Qt::EditRole || index.row() >= lines_->lines().size()) return false;
    // The line is copied, so the set stays untouched unless the write below succeeds.
    StockLine line = lines_->lines().at(index.row());
    if (index.column() == kQuantityColumn) {
        bool ok = false;
        const Money quantity = Money::fromText(value.toString(), &ok);
        // The last test refuses a value that changes when it is written with two decimals and read
        // back, which means one with more than two decimals.
        if (!ok || quantity <= Money() || quantity > Money::fromText(u"999999.99"_s) ||
            Money::fromText(quantity.toText(2)) != quantity) {
            sys_.prompter().ShowPrompt(u"数量应该大于0,不超过999999.99,最多两位小数!"_s);
            return false;
        }
        // An unchanged quantity counts as accepted, with no write and no signal.
        if (quantity == line.DJMX_ShuLiang) return true;
        line.DJMX_ShuLiang = quantity;
    } else if (index.column() == kRemarkColumn) {
        // The remark is cut to its first 50 characters.
        line.DJMX_BeiZhu = value.toString().left(50);
    } else {
        return false;
    }
    // A false result leaves the view as it was and tells the view that the edit failed.
    const bool written = commit_ ? commit_(line) : SafePost(sys_, [&] { lines_->update(line); });
    if (!written) return false;
    // The whole row is signalled because the commit function may redraw the line and change its
    // other figures.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kRemarkColumn));
    return true;
}

}  // namespace servora
