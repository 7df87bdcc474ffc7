/*
 * A batch-add picker. BatchAddList holds one holder's rows, its filters and the typed quantities.
 * BatchAddModel shows only the rows the list lets through and writes edited quantities back into
 * the list. Each control applies a list filter and then calls refreshRows, which reloads the
 * model, the footer total and the current cell. setup must run first: it loads the category tree
 * and the holder's rows and resets the mode to FIFO. After accept, the caller reads the chosen
 * rows from the list.
 */
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "inventory/categorytree.h"
#include "inventory/ui/categorytreewidget.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/pickerbuttons.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/touchentry.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
// "出库数" is the last of the eleven columns and the only editable one.
constexpr int kQuantityColumn = 10;
}  // namespace

// The rows that pass the list's filter; only "出库数" is editable.
class BatchAddModel final : public QAbstractTableModel {
public:
    BatchAddModel(BatchAddList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

    // Re-reads the visible indexes. It must follow every filter change, because data() maps row
    // numbers through visible_.
    void reload() {
        beginResetModel();
        visible_ = list_.visibleRows();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(visible_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 11; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char16_t* const kCaptions[] = {u"编号", u"品名", u"助记码", u"分类",
                                                    u"规格", u"单位", u"入库日期", u"备注",
                                                    u"进价", u"库存数", u"出库数"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 10)
            return {};
        return QString::fromUtf16(kCaptions[section]);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == kQuantityColumn) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= visible_.size()) return {};
        // Visible row numbers are indexes into allRows, so filtering never copies rows.
        const BatchAddRow& row = list_.allRows().at(visible_.at(index.row()));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(
                (index.column() >= 8 || index.column() == 0 ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter));
        // The editor receives the quantity as text with two decimals.
        if (role == Qt::EditRole && index.column() == kQuantityColumn)
            return row.MX_ShuLiang.toText(2);
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
            // The goods number is padded to six digits, so 42 shows as 000042.
            case 0: return QString::number(row.HP_No).rightJustified(6, u'0');
            case 1: return row.HP_Name;
            case 2: return row.HP_ZhuJiMa;
            case 3: return row.HPLB_Name;
            case 4: return row.HP_GuiGe;
            case 5: return row.HP_DanWei;
            case 6: return row.RuKuRiQi;
            case 7: return row.BeiZhu;
            case 8: return row.HP_LastInPrice.toText(2);
            case 9: return row.HP_KuCunShu.toText(2);
            default: return row.MX_ShuLiang.toText(2);
        }
    }
    // Quantities are numbers of at most two decimals, never negative.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() != kQuantityColumn || index.row() >= visible_.size())
            return false;
        bool ok = false;
        const QString text = value.toString().trimmed();
        // Empty text means a zero quantity. Unparsable or negative text refuses the edit and
        // leaves the stored quantity unchanged.
        const Money quantity = text.isEmpty() ? Money() : Money::fromText(text, &ok);
        if ((!ok && !text.isEmpty()) || quantity < Money()) return false;
        // The value is passed through two-decimal text before it is stored, so "1.234" is kept as
        // 1.23.
        list_.setQuantity(visible_.at(index.row()), Money::fromText(quantity.toText(2)));
        // This signal also drives the footer total through the connection made in the dialog's
        // constructor.
        emit dataChanged(index, index);
        return true;
    }

private:
    BatchAddList& list_;
    QList<int> visible_;
};

TfrmPiLiangTianJiaMingXi::TfrmPiLiangTianJiaMingXi(TSysset& sys, QWidget* parent)
    : QDialog(parent), sys_(sys), list_(sys) {
    setObjectName(u"frmPiLiangTianJiaMingXi"_s);
    setWindowTitle(u"批量添加明细"_s);
    resize(1000, 620);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"货品名:"_s, this));
    edtName = SearchField(this, 150);
    top->addWidget(edtName);
    top->addWidget(new QLabel(u"拼音码:"_s, this));
    edtCode = SearchField(this);
    // The input method is off, so only plain letters reach the code search, which is uppercased
    // before filtering.
    edtCode->setAttribute(Qt::WA_InputMethodEnabled, false);
    top->addWidget(edtCode);
    btnFind = PickerButton(u"&Q.查找"_s, this);
    top->addWidget(btnFind);
    top->addSpacing(16);
    rbFifo = new QRadioButton(u"自动先进先出"_s, this);
    rbChosenBatch = new QRadioButton(u"自己选择不同批次的数量"_s, this);
    rbFifo->setChecked(true);
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbFifo);
    modes->addButton(rbChosenBatch);
    top->addWidget(rbFifo);
    top->addWidget(rbChosenBatch);
    top->addStretch(1);
    top->addWidget(new QLabel(u"仓库:"_s, this));
    edtWarehouse = SearchField(this, 120);
    // The warehouse field is display only; setup fills it.
    edtWarehouse->setEnabled(false);
    top->addWidget(edtWarehouse);
    column->addLayout(top);

    auto* body = new QHBoxLayout;
    grpCategory = CategoryGroup(u"货品类别"_s, this, &tvCategory);
    grpCategory->setFixedWidth(200);
    body->addWidget(grpCategory);

    auto* gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    model_ = new BatchAddModel(list_, this);
    grdRows = new QTableView(this);
    grdRows->setModel(model_);
    grdRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRows->setSelectionMode(QAbstractItemView::SingleSelection);
    // Pressing a key or the edit key starts an edit; EditColumnOnTap adds a single tap for the
    // quantity column.
    grdRows->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdRows->setItemDelegateForColumn(kQuantityColumn, new TouchNumberDelegate(grdRows));
    EditColumnOnTap(grdRows, kQuantityColumn);  // one tap opens the keypad
    MakeRowsFingerSized(grdRows);
    grdRows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdRows->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gridBox->addWidget(grdRows, 1);
    footer = new GridFooter(grdRows, this);
    gridBox->addWidget(footer);
    body->addLayout(gridBox, 1);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = PickerButton(u"&O.确定"_s, this);
    btnCancel = PickerButton(u"&C.取消"_s, this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFind, &QPushButton::clicked, this, &TfrmPiLiangTianJiaMingXi::btnFindClick);
    connect(tvCategory, &QTreeWidget::currentItemChanged, this,
            &TfrmPiLiangTianJiaMingXi::categoryChosen);
    connect(rbChosenBatch, &QRadioButton::toggled, this, &TfrmPiLiangTianJiaMingXi::outModeChosen);
    connect(edtName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Clearing a search box does not undo its filter; only non-empty text filters.
        if (text.trimmed().isEmpty()) return;
        list_.filterByName(text);
        refreshRows();
    });
    connect(edtCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty()) return;
        list_.filterByCode(text.toUpper());
        refreshRows();
    });
    // The footer shows the total of the visible quantities and follows every edit.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        footer->setText(kQuantityColumn, list_.visibleQuantity().toText(2));
    });
    MakeInputsFingerSized(this);
}

// The grid may still commit an open editor into the rows: it goes before the rows do.
TfrmPiLiangTianJiaMingXi::~TfrmPiLiangTianJiaMingXi() {
    // The footer is tied to the grid, so it is deleted first. The model goes after its view, and
    // list_, a member, outlives all three.
    delete footer;
    delete grdRows;
    delete model_;
}

void TfrmPiLiangTianJiaMingXi::setup(const QString& holder, HolderKind kind,
                                     const QString& warehouseName) {
    // Restore resets the busy cursor on every exit, including an exception from LoadCategoryTree.
    SetBusyCursor(true);
    struct Restore {
        ~Restore() { SetBusyCursor(false); }
    } restore;
    edtWarehouse->setText(warehouseName);
    {
        // The blocker keeps outModeChosen from running before list_.setup, while the previous
        // holder's rows are still loaded.
        const QSignalBlocker block(rbChosenBatch);
        rbFifo->setChecked(true);
    }
    // Only a warehouse may choose between FIFO and chosen batches.
    rbFifo->setEnabled(kind == HolderKind::Warehouse);
    rbChosenBatch->setEnabled(kind == HolderKind::Warehouse);
    {
        // The blocker keeps filling the tree from firing categoryChosen before any rows are
        // loaded.
        const QSignalBlocker block(tvCategory);
        tvCategory->fill(LoadCategoryTree(sys_));
    }
    list_.setup(holder, kind, OutMode::Fifo);
    tvCategory->selectCode(QString());
    refreshRows();
}

void TfrmPiLiangTianJiaMingXi::categoryChosen() {
    const std::optional<TMyRec> rec = tvCategory->currentRec();
    // Without a current record the category filter stays as it was.
    if (!rec) return;
    list_.filterByCategory(rec->code);
    grpCategory->setTitle(rec->name);
    refreshRows();
}

void TfrmPiLiangTianJiaMingXi::outModeChosen() {
    list_.setOutMode(rbChosenBatch->isChecked() ? OutMode::ChosenBatch : OutMode::Fifo);
    refreshRows();
}

void TfrmPiLiangTianJiaMingXi::btnFindClick() {
    // Find uses both boxes together, while typing filters by one box at a time.
    list_.search(edtName->text(), edtCode->text());
    refreshRows();
}

void TfrmPiLiangTianJiaMingXi::refreshRows() {
    model_->reload();
    footer->setText(kQuantityColumn, list_.visibleQuantity().toText(2));
    // The cursor lands on the first row's quantity cell, so typing starts editing it at once.
    if (model_->rowCount() > 0) grdRows->setCurrentIndex(model_->index(0, kQuantityColumn));
}

}  // namespace servora
