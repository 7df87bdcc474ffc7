/*
 * Routes a read card to at most one registered window, trying the operator window before the
 * runner window. Each registration is tied to the lifetime of a ScopedCardSink.
 */
#include "platform/cardreader/cardrouting.h"

namespace servora {

bool CardRouter::route(const QString& cardNumber) const {
    // An operator window that is registered but not active does not block the runner window.
    if (operator_ != nullptr && operator_->isActiveCardWindow()) {
        operator_->cardRead(cardNumber);
        return true;
    }
    if (runner_ != nullptr && runner_->isActiveCardWindow()) {
        runner_->cardRead(cardNumber);
        return true;
    }
    return false;
}

ScopedCardSink::ScopedCardSink(CardRouter& router, Role role, CardSink& sink)
    : router_(router), role_(role), sink_(sink) {
    if (role_ == Role::Runner)
        router_.setRunnerWindow(&sink_);
    else
        router_.setOperatorWindow(&sink_);
}

ScopedCardSink::~ScopedCardSink() {
    // Only undo our own registration: a later window may have replaced it.
    if (role_ == Role::Runner) {
        if (router_.runnerWindow() == &sink_) router_.setRunnerWindow(nullptr);
    } else {
        if (router_.operatorWindow() == &sink_) router_.setOperatorWindow(nullptr);
    }
}

}  // namespace servora
