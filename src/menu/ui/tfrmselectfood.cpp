/*
 * Builds the single-item picker: a category tree on the left and, on the right, the items of the
 * chosen node, with SelectFood holding the rows. Each tree item stores its index path into tree_,
 * "i" or "i/j", which nodeChosen turns back into the node to filter by. Every filter rebuilds the
 * grid in shownItems() order, so selectedFoodNo maps the current grid row straight to
 * logic_.foodNo.
 */
#include "menu/ui/tfrmselectfood.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/money.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

// The item text is node.text(), which chooseNode matches exactly.
QTreeWidgetItem* treeItem(const FoodCategoryNode& node, const QString& path) {
    auto* item = new QTreeWidgetItem(QStringList{node.text()});
    item->setData(0, kNodeRole, path);
    return item;
}

}  // namespace

TfrmSelectFood::TfrmSelectFood(TSysset& sys, QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys), model_(new QStandardItemModel(0, 4, this)) {
    setWindowTitle(u"菜品选择"_s);
    resize(860, 560);
    auto* row = new QHBoxLayout;
    gbFoodType = new QGroupBox(u"菜品类别"_s, this);
    auto* treeColumn = new QVBoxLayout(gbFoodType);
    tvFoodType = new QTreeWidget(gbFoodType);
    tvFoodType->setHeaderHidden(true);
    tvFoodType->setMinimumWidth(220);
    MakeRowsFingerSized(tvFoodType);
    treeColumn->addWidget(tvFoodType);
    row->addWidget(gbFoodType);

    model_->setHorizontalHeaderLabels({u"代码"_s, u"菜品名称"_s, u"单位"_s, u"售价1"_s});
    grdFood = new NoticeTableView(QString(), this);
    grdFood->setModel(model_);
    grdFood->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFood->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFood->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeRowsFingerSized(grdFood);
    grdFood->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    row->addWidget(grdFood, 1);

    btnOk = new QPushButton(u"&O确认"_s, this);
    btnCancel = new QPushButton(u"&C取消"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnOk, btnCancel}) {
        button->setMinimumSize(110, 44);
        buttons->addWidget(button);
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    column->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click accepts the dialog, like OK, with the clicked row current.
    connect(grdFood, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(tvFoodType, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { nodeChosen(item); });

    // A failed category read is prompted and leaves the tree without nodes. The items are still
    // loaded below, unfiltered.
    try {
        tree_ = LoadFoodCategoryTree(sys_);
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(e.text());
    }
    for (int i = 0; i < tree_.size(); ++i) {
        QTreeWidgetItem* top = treeItem(tree_.at(i), QString::number(i));
        for (int j = 0; j < tree_.at(i).children.size(); ++j)
            top->addChild(treeItem(tree_.at(i).children.at(j), QString::number(i) + u'/' + QString::number(j)));
        tvFoodType->addTopLevelItem(top);
    }
    tvFoodType->expandAll();
    logic_.loadItems();
    fillItems();
}

void TfrmSelectFood::nodeChosen(QTreeWidgetItem* item) {
    // currentItemChanged can pass null when no item is current, and the filter is then left as it
    // is.
    if (!item) return;
    const QStringList path = item->data(0, kNodeRole).toString().split(u'/');
    // The path "1/2" resolves to tree_[1].children[2], while "1" stops at tree_[1].
    const FoodCategoryNode* node = &tree_.at(path.at(0).toInt());
    if (path.size() > 1) node = &node->children.at(path.at(1).toInt());
    gbFoodType->setTitle(node->name);
    logic_.filter(*node);
    fillItems();
}

void TfrmSelectFood::fillItems() {
    model_->removeRows(0, model_->rowCount());
    for (const QSqlRecord& row : logic_.shownItems()) {
        QList<QStandardItem*> cells;
        for (const QString& field : {u"FD_No"_s, u"FD_Name"_s, u"FD_Monad"_s})
            cells.append(new QStandardItem(row.value(field).toString()));
        // The price goes through Money and shows two decimals. The other cells are the raw field
        // text.
        auto* price = new QStandardItem(Money::fromVariant(row.value(u"FD_Price1"_s)).toText(2));
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells.append(price);
        model_->appendRow(cells);
    }
    // The first row is made current, so OK right after a filter answers that row's number.
    if (model_->rowCount() > 0) grdFood->selectRow(0);
}

bool TfrmSelectFood::chooseNode(const QString& text) {
    // Matching is exact and recursive, so child nodes are found too, and the first match wins when
    // texts repeat. Making it current runs nodeChosen through currentItemChanged.
    const QList<QTreeWidgetItem*> found = tvFoodType->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return false;
    tvFoodType->setCurrentItem(found.first());
    return true;
}

QString TfrmSelectFood::selectedFoodNo() const {
    const QModelIndex current = grdFood->currentIndex();
    return current.isValid() ? logic_.foodNo(current.row()) : QString();
}

}  // namespace servora
