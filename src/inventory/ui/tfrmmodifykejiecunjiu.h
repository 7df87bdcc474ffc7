/*
 * Declares the dialog for changing the borrowable count of stored drinks. It is built for one bar
 * and one drink number and keeps the loaded stock record with its widgets. The widgets are
 * reachable through getters, and btnOkClick checks the new count and saves it.
 */
#pragma once

#include <QDialog>

#include "inventory/realtimestockborrow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace servora {

class TSysset;

// "修改可借存酒数": how many of the customers' stored bottles of one drink the bar may sell.
class TfrmModifyKeJieCunJiu final : public QDialog {
public:
    TfrmModifyKeJieCunJiu(TSysset& sys, const TChuPinDianRec& bar, const QString& fdNo,
                          QWidget* parent = nullptr);

    void btnOkClick();

    QLineEdit* edtBar() const { return edtBar_; }
    QLineEdit* edtDrink() const { return edtDrink_; }
    QLineEdit* edtStored() const { return edtStored_; }
    QSpinBox* edtBorrowable() const { return edtBorrowable_; }
    QLabel* lblNoRow() const { return lblNoRow_; }
    QPushButton* btnOk() const { return btnOk_; }
    QPushButton* btnCancel() const { return btnCancel_; }

private:
    TSysset& sys_;
    // Loaded once in the constructor; its rowId decides whether the count can be edited and saved.
    BorrowableStock stock_;
    QLineEdit* edtBar_;
    QLineEdit* edtDrink_;
    QLineEdit* edtStored_;
    QSpinBox* edtBorrowable_;
    QLabel* lblNoRow_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

}  // namespace servora
