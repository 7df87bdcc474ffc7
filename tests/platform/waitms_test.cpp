#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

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
