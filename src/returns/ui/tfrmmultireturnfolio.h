#pragma once

#include <QDialog>

#include "returns/multireturn.h"
#include "platform/core/tapguard.h"
#include "platform/ui/recordgrid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace servora {

class NoticeTableView;
class RecordGridModel;

// "消费退单": the item to return (with a package's children), the reason, the quantity
// and the two buttons. What they do is MultiReturnFolio's.
class TfrmMultiReturnFolio final : public QDialog {
    Q_OBJECT
public:
    TfrmMultiReturnFolio(TSysset& sys, MemberGifts& gifts, QWidget* parent = nullptr);

    // Reads the list for the viewer's row (throws DbError).
    void setup(const QString& inputGroupId, const QString& foodNo, bool openRoomItem, Money canReturn,
               qint64 fId);
    MultiReturnFolio& logic() { return logic_; }

    void btnConfirmReturnClick();

    QComboBox* cbReturnReason = nullptr;
    QLineEdit* edtCanReturn = nullptr;
    QLineEdit* edtReturnQuantity = nullptr;  // whole number, typed or on the touch keypad
    QLabel* lblRefusal = nullptr;            // why the typed quantity was refused
    NoticeTableView* grdReturnFolio = nullptr;
    QLabel* lblQuantityTotal = nullptr;
    QPushButton* btnConfirmReturn = nullptr;
    QPushButton* btnCancelReturn = nullptr;

private:
    void showList();

    TSysset& sys_;
    MultiReturnFolio logic_;
    ReturnItemsList items_;
    TapGuard tapGuard_;
};

}  // namespace servora
