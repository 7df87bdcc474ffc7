#pragma once

#include <QDialog>

#include "dispatch/selectprint.h"
#include "platform/cardreader/cardrouting.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace servora {

class CardRouter;

// The confirmation window "选择出品项目": the items of one input group, their total, the
// runner label and three large buttons. It has no title-bar buttons and closes only
// through its buttons (Escape does nothing). A staff card reaches it through the card
// router while it is the active window. What the buttons and cards do is the logic's
// (SelectPrint, or the engine's through RemoteConfirmation).
class TfrmSelectPrint final : public QDialog, public CardSink {
    Q_OBJECT
public:
    explicit TfrmSelectPrint(ConfirmationView& logic, QWidget* parent = nullptr);

    ConfirmationView& logic() const { return logic_; }

    bool isActiveCardWindow() const override;
    void cardRead(const QString& cardNumber) override;

    void reject() override {}  // no way out but the buttons

    QLabel* lblRoom = nullptr;  // "房台: " + room, large
    QLabel* lblBill = nullptr;  // "主单: " + bill + "   落单: " + order time
    QLabel* lblRunner = nullptr;
    QTableView* grdItems = nullptr;
    QLineEdit* edtTotal = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnPauseAutoPrint = nullptr;

private:
    void refresh();
    void closeWith(ModalResult result);

    ConfirmationView& logic_;
};

// Shows TfrmSelectPrint for a dispatch cycle that runs on the window thread: window-modal
// over `parent` but without a loop of its own, registered with the card router while it is
// open; the cycle hears the result when the window closes.
class SelectPrintPresenter final : public ConfirmationPresenter {
public:
    explicit SelectPrintPresenter(QWidget* parent = nullptr, CardRouter* router = nullptr)
        : parent_(parent), router_(router) {}
    void setCardRouter(CardRouter* router) { router_ = router; }
    void open(SelectPrint& window, std::function<void(ModalResult)> done) override;

private:
    QWidget* parent_;
    CardRouter* router_;
};

}  // namespace servora
