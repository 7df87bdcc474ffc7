#pragma once

#include <QDateTime>
#include <functional>

namespace servora {

class Clock;

// Takes one tap on a command that prints or writes once. A touch screen turns a hurried
// tap into two clicks, and a print point's commands run modal loops that let a second
// click in while the first still works: the guard runs one command at a time and passes
// over taps that land within `quietMs` after it ended (the second half of a double tap).
class TapGuard {
public:
    static constexpr int kDoubleTapMs = 600;

    explicit TapGuard(const Clock& clock, int quietMs = kDoubleTapMs) : clock_(clock), quietMs_(quietMs) {}

    // Runs `command` and answers true, or answers false without running it while another
    // command of this guard runs or ended less than the quiet time ago. An exception from
    // the command ends it as well and passes on.
    bool run(const std::function<void()>& command);
    bool busy() const { return running_; }
    // Called by the running command when it did nothing (a refusal, a question answered
    // No): the next tap is taken at once, so the operator can correct and tap again.
    void nothingDone() { nothingDone_ = true; }

private:
    const Clock& clock_;
    int quietMs_;
    bool running_ = false;
    bool nothingDone_ = false;
    QDateTime endedAt_;
};

}  // namespace servora
