#pragma once

#include <QDialog>
#include <QStringList>

#include "dispatch/groupprint.h"
#include "dispatch/reprint.h"
#include "dispatch/viewfolio.h"
#include "members/vipcenter.h"
#include "platform/core/tapguard.h"

class QLabel;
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
    void setReprintNoted(ReprintNoted noted) { reprintNoted_ = std::move(noted); }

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
    QLabel* lblDone = nullptr;  // what the last reprint did ("已重打 1 张")

private:
    void showAll();  // header and rows
    void showRows();
    void updateButtons();

    TSysset& sys_;
    TicketOutput output_;
    ViewFolio logic_;
    OperatorConfirmation confirm_;
    ReturnWindowOpener openReturn_;
    ReprintNoted reprintNoted_;
    RecordGridModel* model_ = nullptr;
    TapGuard tapGuard_;
};

}  // namespace servora
