/*
 * Builds a modal password dialog: a masked line, an on-screen numeric keypad that types into it,
 * and OK and Cancel buttons wired to accept and reject. ask runs it and hands back the typed text,
 * or nothing when it is not accepted.
 */
#include "shell/exitpassworddialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/numerickeypad.h"

using namespace Qt::StringLiterals;

namespace servora {

ExitPasswordDialog::ExitPasswordDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"退出出品系统"_s);
    auto* column = new QVBoxLayout(this);
    auto* prompt = new QLabel(u"请输入出品点密码:"_s, this);
    column->addWidget(prompt);
    edtPassword_ = new QLineEdit(this);
    edtPassword_->setObjectName(u"edtPassword"_s);
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setMinimumHeight(44);
    column->addWidget(edtPassword_);
    // The keypad is given the line edit, so its taps land in the password box.
    column->addWidget(new NumericKeypad(edtPassword_, this));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    // Both buttons get the same 44-pixel minimum height as the password line.
    for (QPushButton* b : {ok, cancel}) b->setMinimumSize(96, 44);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

std::optional<QString> ExitPasswordDialog::ask(QWidget* parent) {
    ExitPasswordDialog dialog(parent);
    // Any result but Accepted, including closing the dialog, gives no password. The dialog lives
    // on the stack, so the text is read before it goes.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted empty box returns an empty string, not none.
    return dialog.passwordBox()->text();
}

}  // namespace servora
