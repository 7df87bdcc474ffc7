#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <ctime>

#include "platform/core/waitms.h"

// The wait serves the event loop: a timer due inside it fires before it returns.
TEST(WaitMs, ServesEventsWhileWaiting) {
    bool fired = false;
    QObject context;
    QTimer::singleShot(20, &context, [&] { fired = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    servora::WaitMs(120);
    EXPECT_TRUE(fired);
    EXPECT_GE(elapsed.elapsed(), 119);
}

// The thread sleeps while it waits: a spinning wait burns as much processor time as it
// waits, a sleeping one next to none.
TEST(WaitMs, SleepsInsteadOfSpinning) {
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    servora::WaitMs(400);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    const double cpuMs = (after.tv_sec - before.tv_sec) * 1000.0 +
                         (after.tv_nsec - before.tv_nsec) / 1e6;
    EXPECT_LT(cpuMs, 100.0);
}

// A wait inside a wait (a timer that fires during one and waits itself) ends both.
TEST(WaitMs, NestedWaitsBothReturn) {
    QObject context;
    bool innerDone = false;
    QTimer::singleShot(10, &context, [&] {
        servora::WaitMs(30);
        innerDone = true;
    });
    servora::WaitMs(80);
    EXPECT_TRUE(innerDone);
}
