#pragma once

#include <QDialog>

#include "operators/changepassword.h"
#include "platform/core/tapguard.h"

class QLineEdit;
class QPushButton;

namespace servora {

// "更改密码": the print point's old password, the new one and its repetition (at most 12
// characters each, shown as "*"). Enter moves to the next box; in the last one it presses
// "&O.确定". Closes once the new password is stored; refusals leave it open. A tap on a box
// opens the touch keypad.
class TfrmChangePass final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangePass(TSysset& sys, QWidget* parent = nullptr);

    void btnChangeClick();

    QLineEdit* edtOldPass = nullptr;
    QLineEdit* edtNewPass = nullptr;
    QLineEdit* edtRepeatPass = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSysset& sys_;
    ChangePassword logic_;
    TapGuard tapGuard_;
};

}  // namespace servora
