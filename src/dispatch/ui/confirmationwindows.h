#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "dispatch/dispatchengine.h"
#include "dispatch/remoteconfirmation.h"
#include "dispatch/ui/selectprintwindow.h"

class QWidget;

namespace servora {

class CardRouter;
class DispatchRunner;
class Prompter;
class ScopedCardSink;

// Shows the confirmation windows the dispatch engine asks for, one at a time, over
// `parent`: TfrmSelectPrint on the engine's state, window-modal but without a loop of its
// own, registered with the card router while it is open. Clicks and cards go to the
// engine; the window closes when the engine says so.
class ConfirmationWindows final : public QObject {
    Q_OBJECT
public:
    ConfirmationWindows(DispatchRunner& runner, Prompter& prompter, QWidget* parent);
    ~ConfirmationWindows() override;

    void setCardRouter(CardRouter* router) { router_ = router; }
    // The window open now, or none.
    TfrmSelectPrint* window() const { return dialog_; }

private:
    void opened(const ConfirmationState& state);
    void changed(const ConfirmationState& state);
    void closed(quint64 id, ModalResult result);
    void release();

    DispatchRunner& runner_;
    Prompter& prompter_;
    QWidget* parent_;
    CardRouter* router_ = nullptr;
    QPointer<TfrmSelectPrint> dialog_;
    QPointer<RemoteConfirmation> logic_;
    std::unique_ptr<ScopedCardSink> cards_;
};

}  // namespace servora
