#pragma once

#include <QStringList>

#include "board/consumptionviewer.h"
#include "dispatch/groupprint.h"
#include "dispatch/reprint.h"
#include "dispatch/viewfolio.h"
#include "members/vipcenter.h"

class QWidget;

namespace servora {

class CardRouter;
class TSysset;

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
    void setReprintNoted(ReprintNoted noted) { reprintNoted_ = std::move(noted); }
    void ShowConsumption(const QString& masterId) override;

    MemberGifts& gifts() { return gifts_; }

private:
    TSysset& sys_;
    const QStringList& printerNos_;
    QWidget* parent_;
    TicketOutput output_;
    CardRouter* router_ = nullptr;
    OperatorConfirmation confirm_;
    ReprintNoted reprintNoted_;
    MemberGifts gifts_;
};

}  // namespace servora
