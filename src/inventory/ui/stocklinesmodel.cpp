#include "inventory/ui/stocklinesmodel.h"

#include "inventory/documentstore.h"
#include "inventory/stockarithmetic.h"
#include "link/dbhelpers.h"
#include "link/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

StockLinesModel::StockLinesModel(TSysset& sys, bool recomputeAmount, QObject* parent)
    : QAbstractTableModel(parent), sys_(sys), recomputeAmount_(recomputeAmount) {}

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
    return parent.isValid() || !lines_ ? 0 : static_cast<int>(lines_->lines().size());
}

int StockLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant StockLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char16_t* const kCaptions[] = {u"品名", u"规格", u"单位", u"数量", u"备注"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
    return QString::fromUtf16(kCaptions[section]);
}

Qt::ItemFlags StockLinesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() >= kQuantityColumn) f |= Qt::ItemIsEditable;
    return f;
}

QVariant StockLinesModel::data(const QModelIndex& index, int role) const {
    if (!lines_ || !index.isValid() || index.row() >= lines_->lines().size()) return {};
    const StockLine& line = lines_->lines().at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == kQuantityColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (index.column() < kQuantityColumn) {
        auto known = goods_.find(line.HP_No);
        if (known == goods_.end()) known = goods_.insert(line.HP_No, LookUpGoods(sys_, line.HP_No));
        const GoodsInfo& goods = known.value();
        return index.column() == 0 ? goods.HP_Name : index.column() == 1 ? goods.HP_GuiGe : goods.HP_DanWei;
    }
    return index.column() == kQuantityColumn ? QVariant(line.DJMX_ShuLiang.toText(2))
                                             : QVariant(line.DJMX_BeiZhu);
}

bool StockLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!lines_ || role != Qt::EditRole || index.row() >= lines_->lines().size()) return false;
    StockLine line = lines_->lines().at(index.row());
    if (index.column() == kQuantityColumn) {
        bool ok = false;
        const Money quantity = Money::fromText(value.toString(), &ok);
        if (!ok || quantity <= Money() || quantity > Money::fromText(u"999999.99"_s) ||
            Money::fromText(quantity.toText(2)) != quantity) {
            sys_.prompter().ShowPrompt(u"数量应该大于0,不超过999999.99,最多两位小数!"_s);
            return false;
        }
        line.DJMX_ShuLiang = quantity;
        if (recomputeAmount_) line.DJMX_JinE = StockAmount(line.DJMX_DanJia, quantity);
    } else if (index.column() == 4) {
        line.DJMX_BeiZhu = value.toString().left(50);
    } else {
        return false;
    }
    if (!SafePost(sys_, [&] { lines_->update(line); })) return false;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 4));
    return true;
}

}  // namespace servora
