/*
 * A goods picker dialog. picker_ loads the goods and applies the category and search filters.
 * GoodsListModel keeps a copy of picker_'s current rows for a read-only grid. Each filter change
 * calls refreshList, which replaces the model's rows and selects the first one. After accept,
 * chosenGoods returns the goods in the current row.
 */
#include "inventory/ui/tfrmselectwave.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/ui/categorytreewidget.h"
#include "inventory/ui/pickerbuttons.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

// The goods of the picker, read only.
class GoodsListModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<GoodsRow>& rows) {
        // The model is fully reset because the whole row list is replaced.
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    const QList<GoodsRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char16_t* const kCaptions[] = {u"编号", u"货品名称", u"分类", u"助记码",
                                                    u"品牌", u"单位", u"规格"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 6)
            return {};
        return QString::fromUtf16(kCaptions[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size() || role != Qt::DisplayRole) return {};
        const GoodsRow& row = rows_.at(index.row());
        switch (index.column()) {
            // The goods number is padded to five digits here, so 7 shows as 00007.
            case 0: return QString::number(row.HP_No).rightJustified(5, u'0');
            case 1: return row.HP_Name;
            case 2: return row.HPLB_Name;
            case 3: return row.HP_ZhuJiMa;
            case 4: return row.HP_PinPai;
            case 5: return row.HP_DanWei;
            default: return row.HP_GuiGe;
        }
    }

private:
    QList<GoodsRow> rows_;
};

TfrmSelectWave::TfrmSelectWave(TSysset& sys, QWidget* parent)
    : QDialog(parent), picker_(sys) {
    setObjectName(u"frmSelectWave"_s);
    setWindowTitle(u"货品选择"_s);
    resize(860, 560);

    auto* column = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(u"货品名:"_s, this));
    edtName = SearchField(this, 160);
    search->addWidget(edtName);
    search->addWidget(new QLabel(u"助记码:"_s, this));
    edtCode = SearchField(this);
    search->addWidget(edtCode);
    btnFind = PickerButton(u"&Q.查找"_s, this);
    search->addWidget(btnFind);
    search->addStretch(1);
    column->addLayout(search);

    auto* body = new QHBoxLayout;
    grpCategory = CategoryGroup(u"菜品类别"_s, this, &tvCategory);
    grpCategory->setFixedWidth(210);
    body->addWidget(grpCategory);

    model_ = new GoodsListModel(this);
    // An empty grid shows the notice "无货品信息".
    auto* grid = new NoticeTableView(u"无货品信息"_s, this);
    grdGoods = grid;
    grdGoods->setModel(model_);
    // The grid is read only; its rows are used only for picking.
    grdGoods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdGoods->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeRowsFingerSized(grdGoods);
    grdGoods->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdGoods->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    body->addWidget(grdGoods, 1);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSelect = PickerButton(u"选择(&S)"_s, this);
    btnReturn = PickerButton(u"返回(&C)"_s, this);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnReturn);
    column->addLayout(buttons);

    connect(btnFind, &QPushButton::clicked, this, &TfrmSelectWave::btnFindClick);
    connect(btnSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvCategory, &QTreeWidget::currentItemChanged, this, &TfrmSelectWave::categoryChosen);

    // The category tree and the goods are read here, and then the list is shown.
    tvCategory->fill(LoadCategoryTree(sys));
    picker_.load();
    refreshList();
    MakeInputsFingerSized(this);
}

void TfrmSelectWave::categoryChosen() {
    const std::optional<TMyRec> rec = tvCategory->currentRec();
    if (!rec) return;
    picker_.setCategory(rec->code);
    // The group title shows the chosen category's name.
    grpCategory->setTitle(rec->name);
    refreshList();
}

void TfrmSelectWave::btnFindClick() {
    picker_.search(edtName->text(), edtCode->text());
    refreshList();
}

void TfrmSelectWave::refreshList() {
    model_->setRows(picker_.rows());
    // The first row is selected so that "选择(&S)" has a row to return even if nothing was tapped.
    if (model_->rowCount() > 0) grdGoods->selectRow(0);
}

std::optional<GoodsRow> TfrmSelectWave::chosenGoods() const {
    const QModelIndex current = grdGoods->currentIndex();
    // An empty list returns nullopt, even if the view still reports a current index.
    if (model_->rows().isEmpty()) return std::nullopt;
    // Without a current index the first row is used, so accepting with nothing tapped returns the
    // first goods shown.
    const int row = current.isValid() ? current.row() : 0;
    return model_->rows().at(row);
}

}  // namespace servora
