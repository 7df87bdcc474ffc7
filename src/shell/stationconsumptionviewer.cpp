/*
 * Opens one modal folio window per ShowConsumption call. Before loading the folio by its master
 * id, it wires in an operator confirmation, a return-window opener and the reprint hook.
 */
#include "shell/stationconsumptionviewer.h"

#include "dispatch/ui/tfrmviewfolio.h"
#include "link/db/sysset.h"
#include "operators/ui/confirmoperator.h"
#include "returns/ui/returnopeners.h"

namespace servora {

StationConsumptionViewer::StationConsumptionViewer(TSysset& sys, const QStringList& printerNos, QWidget* parent)
    : sys_(sys), printerNos_(printerNos), parent_(parent), gifts_(MemberGifts::fromSettings(sys)) {}

void StationConsumptionViewer::ShowConsumption(const QString& masterId) {
    TfrmViewFolio window(sys_, output_, printerNos_, parent_);
    // A confirmation set through setOperatorConfirmation replaces the default. The default
    // confirms through ConfirmOperator over the folio window and returns the station's current
    // clerk number and name, read after the confirmation succeeds.
    if (confirm_) {
        window.setOperatorConfirmation(confirm_);
    } else {
        window.setOperatorConfirmation([this, &window](const QString& condition, const QString& refusal)
                                           -> std::optional<ConfirmedOperator> {
            // The confirmation makes the operator the station's current one itself.
            if (!ConfirmOperator(sys_, router_, condition, refusal, &window)) return std::nullopt;
            return ConfirmedOperator{sys_.CurClerkNo, sys_.CurClerkName};
        });
    }
    window.setReturnWindowOpener([this, &window](const ReturnTarget& t) {
        return OpenReturnWindow(sys_, gifts_, t.inputGroupId, t.foodNo, t.openRoomItem, t.canReturn, t.fId, &window);
    });
    window.setReprintNoted(reprintNoted_);
    window.open(masterId);
    window.exec();
}

}  // namespace servora
