/*
 * Shows one bar's real-time stock row for one drink: the bar, the drink and the stored count are
 * read only, and the borrowable count can be edited. The row is loaded once in the constructor.
 * Without a row, the dialog shows a red notice and disables both the input and OK. OK checks the
 * value against the stored count, saves it by row id and closes with accept. A refusal or a
 * database error keeps the dialog open.
 */
#include "inventory/ui/tfrmmodifykejiecunjiu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmModifyKeJieCunJiu::TfrmModifyKeJieCunJiu(TSysset& sys, const TChuPinDianRec& bar,
                                             const QString& fdNo, QWidget* parent)
    : QDialog(parent),
      sys_(sys),
      edtBar_(new QLineEdit(this)),
      edtDrink_(new QLineEdit(this)),
      edtStored_(new QLineEdit(this)),
      edtBorrowable_(new QSpinBox(this)),
      lblNoRow_(new QLabel(u"该吧台没有此酒水的实时库存记录,不能修改。"_s, this)),
      btnOk_(new QPushButton(u"确定修改"_s, this)),
      btnCancel_(new QPushButton(u"取消"_s, this)) {
    setWindowTitle(u"修改可借存酒数"_s);
    for (QLineEdit* e : {edtBar_, edtDrink_, edtStored_}) e->setReadOnly(true);
    // Whole numbers; negatives can be typed so that the refusal explains them.
    edtBorrowable_->setRange(-99999, 99999);
    edtBorrowable_->setMinimumHeight(36);
    lblNoRow_->setStyleSheet(u"color: #b00020;"_s);

    // On a load error the message is shown and the dialog still opens. Whatever stock_ then holds
    // is displayed, and its rowId decides whether editing is allowed.
    try {
        stock_ = LoadBorrowableStock(sys_, bar, fdNo);
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(e.text());
    }
    edtBar_->setText(stock_.barName);
    edtDrink_->setText(stock_.drinkName);
    edtStored_->setText(QString::number(stock_.stored));
    edtBorrowable_->setValue(stock_.borrowable);
    // Without a stock row there is nothing to change.
    lblNoRow_->setVisible(!stock_.rowId.has_value());
    btnOk_->setEnabled(stock_.rowId.has_value());
    edtBorrowable_->setEnabled(stock_.rowId.has_value());

    auto* form = new QFormLayout;
    form->addRow(u"出品吧台:"_s, edtBar_);
    form->addRow(u"酒水项目:"_s, edtDrink_);
    form->addRow(u"存酒数量:"_s, edtStored_);
    form->addRow(u"可借存酒数:"_s, edtBorrowable_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnOk_, btnCancel_}) {
        b->setMinimumSize(110, 44);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblNoRow_);
    layout->addLayout(buttons);

    connect(btnOk_, &QPushButton::clicked, this, &TfrmModifyKeJieCunJiu::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    MakeInputsFingerSized(this);
}

void TfrmModifyKeJieCunJiu::btnOkClick() {
    // Repeats the rule behind the disabled button: without a row there is nothing to save.
    if (!stock_.rowId) return;
    const int borrowable = edtBorrowable_->value();
    // Any non-empty refusal text blocks the save and is shown as given.
    const QString refusal = CheckBorrowable(borrowable, stock_.stored);
    if (!refusal.isEmpty()) {
        sys_.prompter().ShowPrompt(refusal);
        return;
    }
    try {
        SaveBorrowable(sys_, *stock_.rowId, borrowable);
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(e.text());
        return;
    }
    // The dialog is accepted only after a successful save, so Accepted means the new count was
    // written.
    accept();
}

}  // namespace servora
