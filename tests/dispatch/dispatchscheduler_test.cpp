#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "dispatch/dispatchscheduler.h"
#include "dispatchvenue_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// A scheduler whose marker, permission to look and ticks the test sets and counts.
struct FakeStation {
    FakeStation() {
        tickTimer.setInterval(3'600'000);  // never fires on its own during a test
        tickTimer.start();
        DispatchScheduler::Hooks hooks;
        hooks.mayLook = [this] { return mayLook; };
        hooks.readMarker = [this] {
            ++reads;
            return marker;
        };
        hooks.runTick = [this] { ++ticks; };
        scheduler = std::make_unique<DispatchScheduler>(&tickTimer, hooks);
        scheduler->lookTimer().stop();  // looks come from the test
    }
    QTimer tickTimer;
    std::unique_ptr<DispatchScheduler> scheduler;
    bool mayLook = true;
    std::optional<PendingMarker> marker = PendingMarker{10, 2};
    int reads = 0;
    int ticks = 0;
};

}  // namespace

// One station's life between ticks as a table: each step changes the marker or the
// permission to look, makes a look or a full tick, and says how many full ticks have run.
TEST(DispatchScheduler, RunsTheFullTickAtOnceOnlyWhenTheMarkerMoved) {
    enum class Do { Look, FullTick };
    struct Step {
        const char* what;
        std::optional<PendingMarker> marker;
        bool mayLook;
        Do action;
        int ticksAfter;
    };
    const PendingMarker quiet{10, 2}, newOrder{12, 3}, dispatched{12, 1}, later{14, 2};
    const QList<Step> steps = {
        {"first full tick notes the marker", quiet, true, Do::FullTick, 1},
        {"nothing new", quiet, true, Do::Look, 1},
        {"nothing new again", quiet, true, Do::Look, 1},
        {"an order arrives", newOrder, true, Do::Look, 2},
        {"the same order is not seen twice", newOrder, true, Do::Look, 2},
        {"the group went out: the count fell", dispatched, true, Do::Look, 3},
        {"unreadable marker says nothing", std::nullopt, true, Do::Look, 3},
        {"back as it was", dispatched, true, Do::Look, 3},
        {"paused or busy: no look", later, false, Do::Look, 3},
        {"the timer's tick still runs", later, false, Do::FullTick, 4},
        {"looks again once allowed: the move it missed", later, true, Do::Look, 5},
        {"a full tick notes the marker it starts from", quiet, true, Do::FullTick, 6},
        {"so a look after it finds nothing new", quiet, true, Do::Look, 6},
    };
    FakeStation station;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        station.marker = step.marker;
        station.mayLook = step.mayLook;
        const int readsBefore = station.reads;
        if (step.action == Do::Look) station.scheduler->lookForWork();
        else station.scheduler->fullTick();
        EXPECT_EQ(station.ticks, step.ticksAfter);
        // Nothing is read while looking is not allowed.
        if (!step.mayLook) {
            EXPECT_EQ(station.reads, readsBefore);
        }
    }
}

// The timer keeps driving the full tick, a group that went out starts the next tick at
// once (only while the timer runs), and a stopped timer is not started by a look.
TEST(DispatchScheduler, TimerAndNextTickNow) {
    FakeStation station;
    QMetaObject::invokeMethod(&station.tickTimer, "timeout");
    EXPECT_EQ(station.ticks, 1);

    station.scheduler->nextTickNow();
    EXPECT_EQ(station.ticks, 1);  // queued, not run inside the tick that went out
    QCoreApplication::processEvents();
    EXPECT_EQ(station.ticks, 2);

    station.tickTimer.stop();
    station.scheduler->nextTickNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(station.ticks, 2);
    EXPECT_FALSE(station.tickTimer.isActive());
    EXPECT_EQ(station.scheduler->lookTimer().interval(), 150);
}

// The station's own wiring on a real venue: an order entered between ticks is dispatched by
// the next look, without waiting for the tick timer; the look after the group went out
// finds nothing to do; a paused point is not looked at.
TEST(DispatchScheduler, AnOrderBetweenTicksGoesOutOnTheNextLook) {
    DispatchVenue v;
    QTimer tickTimer;
    tickTimer.setInterval(3'600'000);
    int ticks = 0;
    DispatchScheduler* scheduler = ScheduleDispatch(
        v.st.sys(), v.cycle, &tickTimer,
        [&] {
            ++ticks;
            v.cycle.tick();
        },
        &v.cycle);
    scheduler->lookTimer().stop();

    scheduler->lookForWork();  // the timer is not running yet: the station is not logged in
    EXPECT_EQ(ticks, 0);
    tickTimer.start();
    scheduler->fullTick();
    EXPECT_EQ(ticks, 1);
    scheduler->lookForWork();
    EXPECT_EQ(ticks, 1);

    const qint64 item = v.order({.group = 9, .groupCount = 1});
    scheduler->lookForWork();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(v.folio(item, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(v.ticketsPrinted(), 1);
    QCoreApplication::processEvents();  // the tick after a group went out
    EXPECT_EQ(ticks, 3);
    scheduler->lookForWork();
    EXPECT_EQ(ticks, 3);

    v.cycle.AutoPrintPaused = true;
    v.order({.group = 10, .groupCount = 1});
    scheduler->lookForWork();
    EXPECT_EQ(ticks, 3);
    v.cycle.AutoPrintPaused = false;
    scheduler->lookForWork();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(v.ticketsPrinted(), 2);
}

// With a safety net and the looks running, an idle station's timer ticks read nothing and
// run nothing: only work waiting or the net's interval runs the full tick.
TEST(DispatchScheduler, AnIdleStationRunsTheFullTickOnlyForWorkOrTheSafetyNet) {
    QTimer tickTimer;
    tickTimer.setInterval(3'600'000);
    tickTimer.start();
    bool waiting = false;
    int reads = 0;
    int ticks = 0;
    DispatchScheduler::Hooks hooks;
    hooks.mayLook = [] { return true; };
    hooks.readMarker = [&] {
        ++reads;
        return std::optional<PendingMarker>(PendingMarker{10, 2});
    };
    hooks.runTick = [&] { ++ticks; };
    hooks.workWaiting = [&] { return waiting; };
    hooks.safetyNetMs = 300;
    DispatchScheduler scheduler(&tickTimer, hooks);
    ASSERT_TRUE(scheduler.lookTimer().isActive());
    scheduler.lookTimer().setInterval(3'600'000);  // looks come from the test

    scheduler.fullTick();  // the first one always runs
    EXPECT_EQ(ticks, 1);
    const int readsAfterFirst = reads;
    scheduler.fullTick();
    scheduler.fullTick();
    EXPECT_EQ(ticks, 1);               // quiet: nothing to do
    EXPECT_EQ(reads, readsAfterFirst);  // and nothing read
    waiting = true;                    // a group waits for its rest
    scheduler.fullTick();
    EXPECT_EQ(ticks, 2);
    waiting = false;
    scheduler.fullTick();
    EXPECT_EQ(ticks, 2);
    QThread::msleep(350);  // the safety net's interval passes
    scheduler.fullTick();
    EXPECT_EQ(ticks, 3);
    scheduler.lookTimer().stop();  // without looks every timer tick runs
    scheduler.fullTick();
    EXPECT_EQ(ticks, 4);
}
