/*
 * A confirmation view that keeps its own copy of the engine's state. Every button or card action
 * is forwarded to the dispatch engine through runner_.post, tagged with this confirmation's id.
 * The engine's answers come back through update.
 */
#include "dispatch/remoteconfirmation.h"

#include "dispatch/dispatchrunner.h"

namespace servora {

RemoteConfirmation::RemoteConfirmation(DispatchRunner& runner, const ConfirmationState& state,
                                       Prompter& prompter, QObject* parent)
    : ConfirmationView(parent), runner_(runner), state_(state), prompter_(prompter) {}

void RemoteConfirmation::update(const ConfirmationState& state) {
    // A state for another confirmation is ignored, so it cannot overwrite this one.
    if (state.id != state_.id) return;
    state_ = state;
    emit changed();
}

void RemoteConfirmation::close(ModalResult result) {
    state_.result = result;
    emit closeRequested(result);
}

void RemoteConfirmation::CheckRunnerCard(const QString& cardNumber) {
    // The posted call holds its own copies of the id and card number rather than reading this
    // view.
    runner_.post([id = state_.id, cardNumber](DispatchEngine& e) { e.confirmationCard(id, cardNumber); });
}

void RemoteConfirmation::btnOkClick() {
    // A second tap before the engine answered does the thing once.
    if (!state_.okEnabled) return;
    // OK stays off here until an update brings a state that turns it back on.
    state_.okEnabled = false;
    emit changed();
    runner_.post([id = state_.id](DispatchEngine& e) { e.confirmationOk(id); });
}

void RemoteConfirmation::btnCancelClick() {
    runner_.post([id = state_.id](DispatchEngine& e) { e.confirmationCancel(id); });
}

void RemoteConfirmation::btnPauseAutoPrintClick() {
    runner_.post([id = state_.id](DispatchEngine& e) { e.confirmationPause(id); });
}

}  // namespace servora
