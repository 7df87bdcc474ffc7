#pragma once

#include "dispatch/dispatchengine.h"
#include "dispatch/selectprint.h"

namespace servora {

class DispatchRunner;

// The confirmation window's logic as the window thread sees it while the engine runs the
// real one (SelectPrint) on its own thread: the last state the engine sent, and clicks and
// cards handed to the engine. The engine answers with a new state or the close.
class RemoteConfirmation final : public ConfirmationView {
    Q_OBJECT
public:
    RemoteConfirmation(DispatchRunner& runner, const ConfirmationState& state, Prompter& prompter,
                       QObject* parent = nullptr);

    quint64 id() const { return state_.id; }
    // The engine's new state of the window.
    void update(const ConfirmationState& state);
    // The engine closed the window with `result`.
    void close(ModalResult result);

    const DispatchGroup& shownGroup() const override { return state_.group; }
    QString runnerLabelText() const override { return state_.runnerLabel; }
    bool runnerLabelVisible() const override { return state_.runnerLabelVisible; }
    bool okEnabled() const override { return state_.okEnabled; }
    ModalResult modalResult() const override { return state_.result; }
    Prompter& errorPrompter() const override { return prompter_; }

    void CheckRunnerCard(const QString& cardNumber) override;
    void btnOkClick() override;
    void btnCancelClick() override;
    void btnPauseAutoPrintClick() override;

private:
    DispatchRunner& runner_;
    ConfirmationState state_;
    Prompter& prompter_;
};

}  // namespace servora
