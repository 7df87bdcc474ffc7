/*
 * Runs the operator confirmation window modally and, on acceptance, copies the confirmed operator
 * into the station's current clerk. The condition-text overload first maps the text to a right and
 * refuses unknown text without opening a window.
 */
#include "operators/ui/confirmoperator.h"

#include <optional>

#include "link/db/sysset.h"
#include "operators/ui/confirmrightswindow.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/core/prompter.h"

namespace servora {

bool ConfirmOperator(TSysset& sys, CardRouter* router, OperatorRight right, const QString& refusal,
                     QWidget* parent) {
    TfrmConfirmRights dialog(sys, right, refusal, parent);
    std::optional<ScopedCardSink> cards;
    // The card registration lives in the optional until the function returns, so it is dropped on
    // every exit, accepted or not.
    if (router) cards.emplace(*router, ScopedCardSink::Role::Operator, dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    sys.CurClerkNo = dialog.confirmed().number;
    sys.CurClerkName = dialog.confirmed().name;
    return true;
}

bool ConfirmOperator(TSysset& sys, CardRouter* router, const QString& condition,
                     const QString& refusal, QWidget* parent) {
    const std::optional<OperatorRight> right = RightFromCondition(condition);
    if (!right) {
        sys.prompter().ShowPrompt(refusal);
        return false;
    }
    return ConfirmOperator(sys, router, *right, refusal, parent);
}

}  // namespace servora
