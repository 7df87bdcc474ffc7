/*
 * Builds the ticked multi-item picker around BatSelectFood, which holds the categories, the rows
 * of the current category and the ticks. The left grid lists logic_.categories(). Moving the
 * current category asks the logic to show it and rebuilds the right grid from logic_.rows(). Ticks
 * flow back through itemChanged into setTicked, and filling_ keeps the rebuild itself from
 * counting as an edit.
 */
#include "menu/ui/tfrmbatselectfood.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmBatSelectFood::TfrmBatSelectFood(TSysset& sys, QWidget* parent)
    : QDialog(parent),
      logic_(sys),
      types_(new QStandardItemModel(0, 1, this)),
      items_(new QStandardItemModel(0, 3, this)) {
    setWindowTitle(u"菜品选择"_s);
    resize(760, 540);
    types_->setHorizontalHeaderLabels({u"项目类别"_s});
    items_->setHorizontalHeaderLabels({u"选择标志"_s, u"消费项目"_s, u"单价1"_s});

    auto* typeBox = new QGroupBox(u"菜品类别"_s, this);
    grdFoodType = new NoticeTableView(QString(), typeBox);
    grdFoodType->setModel(types_);
    grdFoodType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFoodType->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFoodType->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeRowsFingerSized(grdFoodType);
    grdFoodType->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(typeBox))->addWidget(grdFoodType);
    typeBox->setFixedWidth(220);

    auto* itemBox = new QGroupBox(u"消费项目选择"_s, this);
    grdFood = new NoticeTableView(u"无消费项目选择"_s, itemBox);
    grdFood->setModel(items_);
    grdFood->setSelectionBehavior(QAbstractItemView::SelectRows);
    MakeRowsFingerSized(grdFood);
    TapAnywhereTogglesTick(grdFood);  // a finger on the name ticks it as well as on the box
    grdFood->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    (new QVBoxLayout(itemBox))->addWidget(grdFood);

    btnOk = new QPushButton(u"&O.确定"_s, this);
    btnCancel = new QPushButton(u"&C.取消"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnOk, btnCancel}) {
        button->setMinimumSize(110, 44);
        buttons->addWidget(button);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(typeBox);
    row->addWidget(itemBox, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    column->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The categories are loaded and listed before the current-row connection and the first
    // selection below, so that selection already finds its category.
    logic_.load();
    for (const BatSelectFood::Category& category : logic_.categories())
        types_->appendRow(new QStandardItem(category.name));
    connect(grdFoodType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                logic_.showCategory(current.row());
                fillItems();
            });
    // A tick is the one thing the operator edits here.
    connect(items_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // filling_ drops any itemChanged raised while fillItems rebuilds the grid. Only column 0
        // holds a tick, so changes to the other cells never reach the logic.
        if (filling_ || item->column() != 0) return;
        // The grid row is the index into logic_.rows(), because fillItems appends rows in that
        // order.
        logic_.setTicked(item->row(), item->checkState() == Qt::Checked);
    });
    // Making row 0 current fires currentRowChanged, which shows that category and fills the grid.
    // fillItems below still runs, so with no categories the grid shows the logic's rows as loaded.
    if (types_->rowCount() > 0) grdFoodType->setCurrentIndex(types_->index(0, 0));
    fillItems();
}

void TfrmBatSelectFood::fillItems() {
    // Set around the whole rebuild so that the itemChanged handler ignores it.
    filling_ = true;
    items_->removeRows(0, items_->rowCount());
    for (const BatSelectFood::Row& row : logic_.rows()) {
        auto* tick = new QStandardItem;
        tick->setCheckable(true);
        // Not editable but still checkable, so the box toggles while the cell text cannot be
        // edited.
        tick->setEditable(false);
        // The box starts from the row's SelectFlag as kept by the logic, not from the earlier
        // grid.
        tick->setCheckState(row.SelectFlag ? Qt::Checked : Qt::Unchecked);
        auto* name = new QStandardItem(row.FoodName);
        name->setEditable(false);
        auto* price = new QStandardItem(QString::number(row.Price));
        price->setEditable(false);
        price->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items_->appendRow({tick, name, price});
    }
    filling_ = false;
}

}  // namespace servora
