#pragma once

#include <QDialog>
#include <QStringList>

#include "board/consumptionviewer.h"
#include "dispatch/groupprint.h"
#include "dispatch/viewfolio.h"
#include "members/vipcenter.h"

class QLineEdit;
class QPushButton;

namespace servora {

class CardRouter;
class NoticeTableView;
class RecordGridModel;
class TSysset;

// "消费查询": one bill's header and its items summed ("汇总") or in detail ("明细"), the
// return of an item and the reprint of its ticket. What the buttons do is ViewFolio's; the
// operator confirmation and the return window come in as seams.
class TfrmViewFolio final : public QDialog {
    Q_OBJECT
public:
    TfrmViewFolio(TSysset& sys, TicketOutput output, QStringList printerNos, QWidget* parent = nullptr);

    void setOperatorConfirmation(OperatorConfirmation confirm) { confirm_ = std::move(confirm); }
    void setReturnWindowOpener(ReturnWindowOpener opener) { openReturn_ = std::move(opener); }

    // Reads the bill (a database error is shown and the window stays empty).
    void open(const QString& masterId);
    ViewFolio& logic() { return logic_; }

    void setDetail(bool detail);
    void btnReturnFolioClick();
    void btnReprintClick();

    QLineEdit* edtRoomType = nullptr;
    QLineEdit* edtRoomNo = nullptr;
    QLineEdit* edtSettleMode = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtNote = nullptr;
    QLineEdit* edtReserveClerks = nullptr;
    QLineEdit* edtCheckIn = nullptr;
    QLineEdit* edtLowLimit = nullptr;
    QLineEdit* edtOverLimit = nullptr;
    QLineEdit* edtFoodMoney = nullptr;
    QLineEdit* edtUnsettled = nullptr;
    QLineEdit* edtVipType = nullptr;
    QLineEdit* edtTransOut = nullptr;
    QPushButton* btnSummary = nullptr;
    QPushButton* btnDetail = nullptr;
    QPushButton* btnReturnFolio = nullptr;
    QPushButton* btnReprint = nullptr;
    QPushButton* btnClose = nullptr;
    NoticeTableView* grdFolio = nullptr;

private:
    void showRows();
    void updateButtons();

    TSysset& sys_;
    TicketOutput output_;
    ViewFolio logic_;
    OperatorConfirmation confirm_;
    ReturnWindowOpener openReturn_;
    RecordGridModel* model_ = nullptr;
};

// The room board's double-click: the consumption viewer with the return window and the
// operator confirmation ("操作权限核对", staff cards through the card router) wired in.
// Made once by the main window; the member-service settings it carries are read once per
// run.
class StationConsumptionViewer final : public ConsumptionViewer {
public:
    // `printerNos` and `output` are read at every opening (they change with the login).
    StationConsumptionViewer(TSysset& sys, const QStringList& printerNos, QWidget* parent);

    void setTicketOutput(TicketOutput output) { output_ = std::move(output); }
    void setCardRouter(CardRouter* router) { router_ = router; }
    // Replaces the operator confirmation window (tests).
    void setOperatorConfirmation(OperatorConfirmation confirm) { confirm_ = std::move(confirm); }
    void ShowConsumption(const QString& masterId) override;

    MemberGifts& gifts() { return gifts_; }

private:
    TSysset& sys_;
    const QStringList& printerNos_;
    QWidget* parent_;
    TicketOutput output_;
    CardRouter* router_ = nullptr;
    OperatorConfirmation confirm_;
    MemberGifts gifts_;
};

}  // namespace servora
