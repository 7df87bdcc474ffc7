#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <optional>

#include "dispatch/pendingmarker.h"

namespace servora {

class DispatchCycle;
class TSysset;

// When the dispatch tick runs. The station's tick timer (800 ms) runs the full tick as
// always; between its ticks the scheduler looks at the print point's pending marker every
// 150 ms and, when it moved since the last look or the last full tick, runs the full tick
// at once and starts the timer's interval afresh. A quiet station thus pays one small
// indexed read per look, and an order goes out within a look of its arrival instead of
// waiting for the next full tick.
class DispatchScheduler final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLookIntervalMs = 150;

    struct Hooks {
        // Whether a look is worth making now (the timer runs, dispatch is not paused or
        // busy, the link is up).
        std::function<bool()> mayLook;
        // The marker, or nothing when it could not be read.
        std::function<std::optional<PendingMarker>()> readMarker;
        // The full tick, with the station's error report around it.
        std::function<void()> runTick;
        // With a safety net, while the looks run, the timer's tick runs only when work
        // waits (a group waiting for its rest, a ticket to try again) or the net's interval
        // has passed since the last full tick: an idle station reads only the marker, and a
        // move of it runs the tick from the look. Without one (0), every timer tick runs the
        // full tick.
        std::function<bool()> workWaiting;
        int safetyNetMs = 0;
    };

    // `tickTimer` stays the caller's; the scheduler takes over its timeout.
    DispatchScheduler(QTimer* tickTimer, Hooks hooks, QObject* parent = nullptr);

    // The tick timer's timeout: notes the marker, then runs the full tick (or, with a
    // safety net and nothing to do, leaves it).
    void fullTick();
    // The look between ticks: runs the full tick at once when the marker moved.
    void lookForWork();
    // A group went out: more may be waiting, so the next full tick starts at once.
    void nextTickNow();

    QTimer& lookTimer() { return lookTimer_; }

private:
    void runTickNow();
    void runTick();

    QTimer* tickTimer_;
    Hooks hooks_;
    QTimer lookTimer_;
    // The marker as the last full tick or look found it; nothing when it was not read.
    std::optional<PendingMarker> lastMarker_;
    QElapsedTimer sinceFullTick_;
};

// Puts a station's dispatch cycle on a scheduler: `tickTimer` drives the full tick
// (`runTick`), the marker comes from the print point's statements at each look, and a
// group that went out starts the next tick at once.
DispatchScheduler* ScheduleDispatch(TSysset& sys, DispatchCycle& cycle, QTimer* tickTimer,
                                    std::function<void()> runTick, QObject* parent);

}  // namespace servora
