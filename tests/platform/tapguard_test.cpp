#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/tapguard.h"

using namespace servora;

namespace {

QDateTime evening() { return QDateTime(QDate(2026, 3, 14), QTime(21, 0)); }

}  // namespace

// Taps after a command ended: passed over inside the quiet time, taken after it.
TEST(TapGuard, PassesOverTheSecondHalfOfADoubleTap) {
    struct Case {
        qint64 gapMs;  // from the end of the first command to the next tap
        bool runs;
    };
    const Case cases[] = {{0, false}, {150, false}, {599, false}, {600, true}, {5000, true},
                          {-60000, true}};  // the clock was set back a minute meanwhile
    for (const Case& c : cases) {
        FakeClock clock(evening());
        TapGuard guard(clock);
        int runs = 0;
        EXPECT_TRUE(guard.run([&] {
            clock.advanceMs(300);  // the command takes its time
            ++runs;
        }));
        clock.advanceMs(c.gapMs);
        EXPECT_EQ(guard.run([&] { ++runs; }), c.runs) << c.gapMs;
        EXPECT_EQ(runs, c.runs ? 2 : 1) << c.gapMs;
    }
}

// A click that reaches the command while it waits in a modal loop is not run inside it.
TEST(TapGuard, IgnoresTapsWhileTheCommandRunsAndRecoversFromAnError) {
    FakeClock clock(evening());
    TapGuard guard(clock);
    int inner = 0;
    EXPECT_TRUE(guard.run([&] {
        EXPECT_TRUE(guard.busy());
        EXPECT_FALSE(guard.run([&] { ++inner; }));
    }));
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(guard.busy());

    clock.advanceMs(TapGuard::kDoubleTapMs);
    EXPECT_THROW(guard.run([] { throw std::runtime_error("printer gone"); }), std::runtime_error);
    EXPECT_FALSE(guard.busy());
    clock.advanceMs(TapGuard::kDoubleTapMs);
    EXPECT_TRUE(guard.run([&] { ++inner; }));
    EXPECT_EQ(inner, 1);
}

// A command that was refused takes the next tap at once: the operator corrects and taps again.
TEST(TapGuard, ARefusedCommandTakesTheNextTapAtOnce) {
    FakeClock clock(evening());
    TapGuard guard(clock);
    int runs = 0;
    EXPECT_TRUE(guard.run([&] { guard.nothingDone(); }));
    EXPECT_TRUE(guard.run([&] { ++runs; }));
    EXPECT_FALSE(guard.run([&] { ++runs; }));  // this one did something: quiet time
    EXPECT_EQ(runs, 1);
}
