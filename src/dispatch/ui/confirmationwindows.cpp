/*
 * Mirrors the dispatch engine's confirmation requests as windows. opened builds a
 * RemoteConfirmation and its TfrmSelectPrint, changed hands new state to it, and closed ends it
 * when the ids match. dialog_ and logic_ are QPointers, so they read null if Qt deletes the
 * objects by another route.
 */
#include "dispatch/ui/confirmationwindows.h"

#include "dispatch/dispatchrunner.h"
#include "dispatch/remoteconfirmation.h"
#include "dispatch/ui/selectprintwindow.h"
#include "platform/cardreader/cardrouting.h"

namespace servora {

ConfirmationWindows::ConfirmationWindows(DispatchRunner& runner, Prompter& prompter, QWidget* parent)
    : QObject(parent), runner_(runner), prompter_(prompter), parent_(parent) {
    DispatchEngine* engine = &runner_.engine();
    connect(engine, &DispatchEngine::confirmationOpened, this, &ConfirmationWindows::opened);
    connect(engine, &DispatchEngine::confirmationChanged, this, &ConfirmationWindows::changed);
    connect(engine, &DispatchEngine::confirmationClosed, this, &ConfirmationWindows::closed);
}

ConfirmationWindows::~ConfirmationWindows() {
    // The card sink is reset first because it was built on the dialog.
    cards_.reset();
    delete dialog_.data();
    delete logic_.data();
}

void ConfirmationWindows::opened(const ConfirmationState& state) {
    // Any window still open is released before the new one is built, so a second open replaces the
    // first.
    release();  // one window at a time
    logic_ = new RemoteConfirmation(runner_, state, prompter_, this);
    dialog_ = new TfrmSelectPrint(*logic_, parent_);
    dialog_->setWindowModality(Qt::WindowModal);
    if (router_) cards_ = std::make_unique<ScopedCardSink>(*router_, ScopedCardSink::Role::Runner, *dialog_);
    dialog_->show();
}

void ConfirmationWindows::changed(const ConfirmationState& state) {
    if (logic_) logic_->update(state);
}

void ConfirmationWindows::closed(quint64 id, ModalResult result) {
    // A close for a confirmation other than the current one is ignored, and so is a close when no
    // window is open.
    if (!logic_ || logic_->id() != id) return;
    logic_->close(result);  // the window hides
    release();
}

void ConfirmationWindows::release() {
    cards_.reset();
    // Later: the click that closed the window may still be on its way out of it.
    if (dialog_) {
        dialog_->hide();
        // Both objects are deleted later, but the pointers are nulled at once, so signals that
        // arrive meanwhile find no window.
        dialog_->deleteLater();
    }
    if (logic_) logic_->deleteLater();
    dialog_ = nullptr;
    logic_ = nullptr;
}

}  // namespace servora
