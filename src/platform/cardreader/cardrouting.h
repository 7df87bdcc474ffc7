#pragma once

#include <QString>

namespace servora {

// A window that takes staff cards: the runner confirmation of a dispatch, or the operator
// confirmation of a guarded command.
class CardSink {
public:
    virtual ~CardSink() = default;
    // True while the window is the active window, the one the person at the station sees.
    virtual bool isActiveCardWindow() const = 0;
    virtual void cardRead(const QString& cardNumber) = 0;
};

// Knows which windows are waiting for a card. A window registers itself while it exists
// (ScopedCardSink) and gets a card only while it is the active window; the operator
// confirmation wins over the runner confirmation, so an operator's card never dispatches
// a group behind it. A card nobody wants is dropped.
class CardRouter {
public:
    void setRunnerWindow(CardSink* sink) { runner_ = sink; }
    void setOperatorWindow(CardSink* sink) { operator_ = sink; }
    CardSink* runnerWindow() const { return runner_; }
    CardSink* operatorWindow() const { return operator_; }

    // Hands the card to the active window; false when none took it.
    bool route(const QString& cardNumber) const;

private:
    CardSink* runner_ = nullptr;
    CardSink* operator_ = nullptr;
};

// Registers a window with the router for its lifetime. There is one window of each role at
// a time; a newer one replaces the registration of an older one.
class ScopedCardSink {
public:
    enum class Role { Runner, Operator };
    ScopedCardSink(CardRouter& router, Role role, CardSink& sink);
    ~ScopedCardSink();
    ScopedCardSink(const ScopedCardSink&) = delete;
    ScopedCardSink& operator=(const ScopedCardSink&) = delete;

private:
    CardRouter& router_;
    Role role_;
    CardSink& sink_;
};

}  // namespace servora
