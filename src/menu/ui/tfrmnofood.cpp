/*
 * Builds the out-of-stock register over NoFood, which holds the rows and makes the database
 * changes. Each change goes through run, which turns a DbError into a prompt and then refills the
 * grid from logic_.rows(), whether the action succeeded or failed. Adding takes food numbers from
 * pickItems, by default the ticked picker. Deleting asks before making the current item available
 * again.
 */
#include "menu/ui/tfrmnofood.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "menu/ui/tfrmbatselectfood.h"
#include "platform/core/prompter.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmNoFood::TfrmNoFood(TSysset& sys, QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys), model_(new QStandardItemModel(0, 3, this)) {
    setWindowTitle(u"缺货登记"_s);
    resize(640, 520);
    model_->setHorizontalHeaderLabels({u"代码"_s, u"项目"_s, u"单位"_s});
    grdNoFood = new NoticeTableView(u"无缺货项目"_s, this);
    grdNoFood->setModel(model_);
    grdNoFood->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNoFood->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNoFood->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeRowsFingerSized(grdNoFood);
    grdNoFood->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    btnAdd = new QPushButton(u"&A.添加"_s, this);
    btnDelete = new QPushButton(u"&D.删除"_s, this);
    btnClose = new QPushButton(u"返回(&C)"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnAdd, btnDelete, btnClose}) {
        button->setMinimumSize(110, 44);
        // Auto-default is off so no button becomes the dialog's default and is pressed by Enter.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(grdNoFood, 1);
    column->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmNoFood::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmNoFood::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The default picker is a modal TfrmBatSelectFood. Anything but OK answers an empty list,
    // which btnAddClick treats as nothing to do.
    pickItems = [this] {
        TfrmBatSelectFood picker(sys_, this);
        return picker.exec() == QDialog::Accepted ? picker.tickedFoodNos() : QStringList();
    };
}

void TfrmNoFood::run(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        // The throw skipped the action's own SetBusyCursor(false), so the cursor is reset here
        // before the prompt.
        SetBusyCursor(false);
        sys_.prompter().ShowPrompt(e.text());
    }
    // The grid is refilled after a failure too, so it matches logic_.rows() however the action
    // ended.
    fillList();
}

void TfrmNoFood::loadList() {
    run([this] { logic_.load(); });
}

void TfrmNoFood::btnAddClick() {
    const QStringList picked = pickItems();
    if (picked.isEmpty()) return;
    // picked is captured by reference, which holds because run calls the action before returning.
    run([this, &picked] {
        SetBusyCursor(true);
        logic_.markOutOfStock(picked);
        SetBusyCursor(false);
    });
}

void TfrmNoFood::btnDeleteClick() {
    const int row = grdNoFood->currentIndex().row();
    // No current row (-1) or an index past the logic's rows does nothing.
    if (row < 0 || row >= logic_.rows().size()) return;
    const QString number = logic_.rows().at(row).FD_No;
    // A tap too many must not put an item back on sale unseen: ask first.
    const QString question = u"确定删除缺货登记\""_s + logic_.rows().at(row).FD_Name + u"\"，恢复供应?"_s;
    if (sys_.prompter().ShowPrompt(question, PromptYesNoButtons) != PromptYes) return;
    run([this, &number] { logic_.makeAvailable(number); });
}

void TfrmNoFood::fillList() {
    model_->removeRows(0, model_->rowCount());
    for (const NoFood::Row& row : logic_.rows())
        model_->appendRow({new QStandardItem(row.FD_No), new QStandardItem(row.FD_Name),
                           new QStandardItem(row.FD_Monad)});
    // Each refill makes the first row current, so after a delete the selection returns to the top.
    if (model_->rowCount() > 0) grdNoFood->selectRow(0);
}

}  // namespace servora
