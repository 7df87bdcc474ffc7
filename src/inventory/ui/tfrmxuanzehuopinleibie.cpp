/*
 * Builds the category picker: a group box around a CategoryTreeWidget filled from
 * LoadCategoryTree, plus select and return buttons. Choosing, by the button or a double click,
 * reads the current node's chain from the root down. An empty chain keeps the dialog open;
 * otherwise the path text and the last node's code are kept and the dialog accepts.
 */
#include "inventory/ui/tfrmxuanzehuopinleibie.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/categorytree.h"
#include "inventory/ui/categorytreewidget.h"
#include "inventory/ui/pickerbuttons.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmXuanZeHuoPinLeiBie::TfrmXuanZeHuoPinLeiBie(TSysset& sys, QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmXuanZeHuoPinLeiBie"_s);
    setWindowTitle(u"选择货品类别"_s);
    resize(340, 480);

    auto* column = new QVBoxLayout(this);
    grpCategory = new QGroupBox(u"货品类别"_s, this);
    auto* treeBox = new QVBoxLayout(grpCategory);
    tvCategory = new CategoryTreeWidget(grpCategory);
    treeBox->addWidget(tvCategory);
    column->addWidget(grpCategory, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnSelect = PickerButton(u"选择(&S)"_s, this);
    btnReturn = PickerButton(u"返回(&C)"_s, this);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnReturn);
    column->addLayout(buttons);

    connect(btnSelect, &QPushButton::clicked, this, &TfrmXuanZeHuoPinLeiBie::btnSelectClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvCategory, &QTreeWidget::itemDoubleClicked, this,
            &TfrmXuanZeHuoPinLeiBie::btnSelectClick);

    // Filling comes last and is not caught, so a failed read leaves the constructor with its
    // exception.
    tvCategory->fill(LoadCategoryTree(sys));
}

void TfrmXuanZeHuoPinLeiBie::btnSelectClick() {
    const QList<TMyRec> chain = tvCategory->currentChain();
    if (chain.isEmpty()) return;
    pathText_ = CategoryPathText(chain);
    // The chosen node is the chain's last element: for the chain A, B, C this is C's code.
    categoryCode_ = chain.last().code;
    accept();
}

}  // namespace servora
