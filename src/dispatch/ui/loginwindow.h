#pragma once

#include <QDialog>
#include <QPixmap>

#include "dispatch/printpointlogin.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace servora {

// The print point login window: pick the print point, type its password on the keyboard
// or the on-screen keypad. Accepted after a successful login; rejected by "&C.取消" or
// the close areas at the top right.
class TfrmLogin final : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(TSysset& sys, PrintPointLogin& login, QString hostName, QWidget* parent = nullptr);

    // What the successful login found for the room board's style set.
    const PrintPointLogin::Result& result() const { return result_; }

    QComboBox* printPointList() const { return cbPrintPoint_; }
    QLineEdit* passwordBox() const { return edtPassword_; }
    QPushButton* loginButton() const { return btnLogin_; }
    // "密码错误!" after a wrong password, hidden again by the next key.
    QLabel* errorLabel() const { return lblError_; }

    void btnLoginClick();
    void keypadClick(const QString& digit);
    void btnDeleteClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeKeypad();

    TSysset& sys_;
    PrintPointLogin& login_;
    QString hostName_;
    QPixmap background_;
    QComboBox* cbPrintPoint_ = nullptr;
    QLineEdit* edtPassword_ = nullptr;
    QPushButton* btnLogin_ = nullptr;
    QLabel* lblError_ = nullptr;
    PrintPointLogin::Result result_;
};

}  // namespace servora
