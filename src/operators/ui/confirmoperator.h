#pragma once

#include <QString>

#include "operators/operatorrights.h"

class QWidget;

namespace servora {

class CardRouter;
class TSysset;

// Asks for an operator holding `right` in the modal "操作权限核对" window, with staff cards
// routed to it while it is up (`router` may be null: no card reader). On success the
// station's current operator (CurClerkNo, CurClerkName) becomes the confirmed operator and
// true is answered; a cancelled window changes nothing.
bool ConfirmOperator(TSysset& sys, CardRouter* router, OperatorRight right, const QString& refusal,
                     QWidget* parent = nullptr);

// The same with the right named by its condition text ("PFO_Right_06=1"). A text that is
// not one of the six rights' conditions refuses at once with `refusal`, so no caller's
// text ever reaches a statement.
bool ConfirmOperator(TSysset& sys, CardRouter* router, const QString& condition,
                     const QString& refusal, QWidget* parent = nullptr);

}  // namespace servora
