#pragma once

#include <QDialog>

#include "operators/confirmrights.h"
#include "platform/cardreader/cardrouting.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace servora {

class NumericKeypad;

// "操作权限核对": choose an operator, type the password on the keypad (or the keyboard) and
// press "&O.确定"; or swipe the operator's staff card, which fills both and presses it.
// Accepted once ConfirmRights confirms the operator; refusals leave the window open.
class TfrmConfirmRights final : public QDialog, public CardSink {
    Q_OBJECT
public:
    // Reads the operators in use; a database error is shown and leaves the list empty.
    TfrmConfirmRights(TSysset& sys, OperatorRight right, const QString& refusal,
                      QWidget* parent = nullptr);

    ConfirmRights& logic() { return logic_; }
    const ConfirmRights::Operator& confirmed() const { return logic_.confirmed(); }

    void btnLoginClick();
    bool isActiveCardWindow() const override;
    // Staff card: the operator it names is chosen, the stored password typed and OK
    // pressed, so the same checks apply; an unknown card does nothing.
    void cardRead(const QString& cardNumber) override;

    QComboBox* cbOperater = nullptr;
    QLineEdit* edtPassWord = nullptr;
    NumericKeypad* keypad = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    TSysset& sys_;
    ConfirmRights logic_;
};

}  // namespace servora
