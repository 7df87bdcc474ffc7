/*
 * Builds the "操作权限核对" window over ConfirmRights. The combo lists the loaded operators in the order
 * of logic_.operators(), so its current index is the index that confirm() uses. OK and a read
 * staff card both end in btnLoginClick, which accepts only on Confirmed; database errors are shown
 * and leave the window open.
 */
#include "operators/ui/confirmrightswindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/numerickeypad.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

void showError(TSysset& sys, const DbError& error) { sys.prompter().ShowPrompt(error.text()); }

}  // namespace

TfrmConfirmRights::TfrmConfirmRights(TSysset& sys, OperatorRight right, const QString& refusal,
                                     QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys, right, refusal) {
    setObjectName(u"frmConfirmRights"_s);
    setWindowTitle(u"操作权限核对"_s);
    setModal(true);
    setMinimumWidth(380);
    QFont big = font();
    big.setPointSize(13);
    setFont(big);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(8);
    cbOperater = new QComboBox(this);
    cbOperater->setEditable(false);
    MakeComboFingerSized(cbOperater);
    edtPassWord = new QLineEdit(this);
    edtPassWord->setEchoMode(QLineEdit::Password);
    edtPassWord->setStyleSheet(u"QLineEdit{lineedit-password-character:42;}"_s);  // "*"
    edtPassWord->setMinimumHeight(40);
    grid->addWidget(new QLabel(u"操作员:"_s, this), 0, 0);
    grid->addWidget(cbOperater, 0, 1);
    grid->addWidget(new QLabel(u"密  码:"_s, this), 1, 0);
    grid->addWidget(edtPassWord, 1, 1);
    keypad = new NumericKeypad(edtPassWord, this);
    grid->addWidget(keypad, 2, 0, 1, 2);

    btnLogin = new QPushButton(u"&O.确定"_s, this);
    btnCancel = new QPushButton(u"&C.取消"_s, this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnLogin, btnCancel}) {
        button->setMinimumSize(110, 48);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 3, 0, 1, 2);
    btnLogin->setDefault(true);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmConfirmRights::btnLoginClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    try {
        // A failed load is shown rather than thrown, so the window still opens.
        logic_.loadOperators();
    } catch (const DbError& e) {
        showError(sys_, e);
    }
    for (const ConfirmRights::Operator& op : logic_.operators()) cbOperater->addItem(op.name);
    // No operator is preselected: OK before a choice passes -1 and gets "请选择操作员!".
    cbOperater->setCurrentIndex(-1);
    edtPassWord->setFocus();
}

void TfrmConfirmRights::btnLoginClick() {
    try {
        if (logic_.confirm(cbOperater->currentIndex(), edtPassWord->text()) ==
            ConfirmRights::Outcome::Confirmed)
            accept();
    } catch (const DbError& e) {
        showError(sys_, e);
    }
}

bool TfrmConfirmRights::isActiveCardWindow() const {
    // The window must be visible and either the application's active modal widget or the active
    // window; a hidden window never takes a card.
    return isVisible() && (QApplication::activeModalWidget() == this || isActiveWindow());
}

void TfrmConfirmRights::cardRead(const QString& cardNumber) {
    std::optional<ConfirmRights::CardEntry> entry;
    try {
        entry = logic_.lookUpCard(cardNumber);
    } catch (const DbError& e) {
        return showError(sys_, e);
    }
    // An unknown card, or one whose operator is not listed, changes nothing and prompts nothing.
    if (!entry) return;
    cbOperater->setCurrentIndex(entry->operatorIndex);
    edtPassWord->setText(entry->password);
    // The filled values go through the same confirm as a typed entry, so the right and employment
    // checks still apply to a card.
    btnLoginClick();
}

}  // namespace servora
