#include "dispatch/dispatchscheduler.h"

#include <stdexcept>

#include "dispatch/dispatchcycle.h"
#include "link/db/sysset.h"

namespace servora {

DispatchScheduler::DispatchScheduler(QTimer* tickTimer, Hooks hooks, QObject* parent)
    : QObject(parent), tickTimer_(tickTimer), hooks_(std::move(hooks)) {
    connect(tickTimer_, &QTimer::timeout, this, &DispatchScheduler::fullTick);
    lookTimer_.setInterval(kLookIntervalMs);
    connect(&lookTimer_, &QTimer::timeout, this, &DispatchScheduler::lookForWork);
    lookTimer_.start();
}

void DispatchScheduler::fullTick() {
    const bool mayLook = hooks_.mayLook();
    // With a safety net and the looks running, a quiet station leaves the tick: a look
    // would have seen an order come in and run it already.
    const bool quiet = hooks_.safetyNetMs > 0 && mayLook && lookTimer_.isActive() &&
                       sinceFullTick_.isValid() && sinceFullTick_.elapsed() < hooks_.safetyNetMs &&
                       !(hooks_.workWaiting && hooks_.workWaiting());
    if (quiet) return;
    // Read before the tick: whatever arrives while the tick runs moves the marker away
    // from this reading, and the next look catches it.
    if (mayLook) lastMarker_ = hooks_.readMarker();
    runTick();
}

void DispatchScheduler::runTick() {
    sinceFullTick_.start();
    hooks_.runTick();
}

void DispatchScheduler::lookForWork() {
    if (!hooks_.mayLook()) return;
    const std::optional<PendingMarker> marker = hooks_.readMarker();
    // An unreadable marker says nothing; the full tick will meet the same trouble and
    // report it.
    if (!marker || marker == lastMarker_) return;
    lastMarker_ = marker;
    runTickNow();
}

void DispatchScheduler::nextTickNow() {
    if (!tickTimer_->isActive()) return;
    tickTimer_->start();
    QTimer::singleShot(0, this, &DispatchScheduler::fullTick);
}

void DispatchScheduler::runTickNow() {
    tickTimer_->start();  // the next full tick comes a whole interval after this one
    runTick();
}

DispatchScheduler* ScheduleDispatch(TSysset& sys, DispatchCycle& cycle, QTimer* tickTimer,
                                    std::function<void()> runTick, QObject* parent) {
    DispatchScheduler::Hooks hooks;
    hooks.mayLook = [&sys, &cycle, tickTimer] {
        return tickTimer->isActive() && !cycle.AutoPrintPaused && !cycle.AutoPrintBusy &&
               sys.venueDb.isOpen();
    };
    hooks.readMarker = [&sys, &cycle]() -> std::optional<PendingMarker> {
        try {
            const DispatchStatements statements(DispatchMode::fromSettings(sys), cycle.PrinterNos,
                                                sys.TransFoodLocate, sys.venueDb.dialect());
            return ReadPendingMarker(sys, statements);
        } catch (const std::invalid_argument&) {
            return std::nullopt;  // a profile the tick refuses; the tick reports it
        }
    };
    hooks.runTick = std::move(runTick);
    auto* scheduler = new DispatchScheduler(tickTimer, std::move(hooks), parent);
    QObject::connect(&cycle, &DispatchCycle::groupWentOut, scheduler, &DispatchScheduler::nextTickNow);
    return scheduler;
}

}  // namespace servora
