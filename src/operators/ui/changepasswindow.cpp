/*
 * Builds the "更改密码" dialog around ChangePassword. The three password boxes feed change(), and the
 * outcome decides where focus goes or whether the dialog closes. The OK button runs through
 * TapGuard and RunTapCommand, and each refused or failed change calls nothingDone() on the guard.
 * The event filter on the three boxes turns Enter into moving to the next box and, in the last,
 * clicking OK, so a keyboard press takes the same guarded path.
 */
#include "operators/ui/changepasswindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/tapcommand.h"
#include "platform/ui/touchentry.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmChangePass::TfrmChangePass(TSysset& sys, QWidget* parent)
    : QDialog(parent), sys_(sys), logic_(sys), tapGuard_(sys.clock()) {
    setWindowTitle(u"更改密码"_s);
    setModal(true);
    QFont big = font();
    big.setPointSize(13);
    setFont(big);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(20, 20, 20, 20);
    form->setVerticalSpacing(10);
    auto passwordBox = [this] {
        auto* box = new QLineEdit(this);
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(u"QLineEdit{lineedit-password-character:42;}"_s);  // "*"
        box->setMaxLength(12);
        box->setMinimumSize(200, 38);
        box->installEventFilter(this);
        AttachTouchKeypad(box, KeypadPlace::BesideWindow);  // no keyboard; its buttons stay in sight
        return box;
    };
    edtOldPass = passwordBox();
    edtNewPass = passwordBox();
    edtRepeatPass = passwordBox();
    form->addRow(u"原 密 码:"_s, edtOldPass);
    form->addRow(u"新 密 码:"_s, edtNewPass);
    form->addRow(u"确认密码:"_s, edtRepeatPass);
    btnChange = new QPushButton(u"&O.确定"_s, this);
    btnCancel = new QPushButton(u"&C.取消"_s, this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnChange, btnCancel}) {
        button->setMinimumSize(110, 46);
        // Without auto-default, Enter in a box does not press a button by itself; the event filter
        // alone decides what Enter does.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    form->addRow(buttons);
    // A double tap must not run the change twice (the second would find the old password gone).
    connect(btnChange, &QPushButton::clicked, this,
            [this] { RunTapCommand(tapGuard_, btnChange, [this] { btnChangeClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtOldPass->setFocus();
}

void TfrmChangePass::btnChangeClick() {
    ChangePassword::Outcome outcome;
    try {
        SetBusyCursor(true);
        outcome = logic_.change(edtOldPass->text(), edtNewPass->text(), edtRepeatPass->text());
        SetBusyCursor(false);
    } catch (const DbError& e) {
        SetBusyCursor(false);
        tapGuard_.nothingDone();
        sys_.prompter().ShowPrompt(e.text());
        return;
    }
    if (outcome != ChangePassword::Outcome::Changed) tapGuard_.nothingDone();
    switch (outcome) {
        case ChangePassword::Outcome::Mismatch:
            // Mismatch puts the user back on the new password box, and the old password stays
            // typed.
            return edtNewPass->setFocus();
        case ChangePassword::Outcome::WrongOldPassword:
            return edtOldPass->setFocus();
        case ChangePassword::Outcome::Changed:
            sys_.prompter().ShowPrompt(QString::fromUtf16(kPasswordChangedText));
            return accept();
    }
}

// Enter in one of the three boxes returns true, consuming it; every other key and every other
// watched object falls through to QDialog.
bool TfrmChangePass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter walks old → new → repeat, and in the repeat box clicks OK, which goes through
            // the tap guard like a tap.
            if (watched == edtOldPass) edtNewPass->setFocus();
            else if (watched == edtNewPass) edtRepeatPass->setFocus();
            else if (watched == edtRepeatPass) btnChange->click();
            else return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace servora
