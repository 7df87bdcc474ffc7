/*
 * Pumps Qt events, in waits of up to 10 ms, until a test's condition holds or its deadline passes.
 */
#include "cardreader_fixture.h"

#include <QCoreApplication>

namespace servora::testing {

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    // The condition is checked before the deadline, so a condition that already holds returns true
    // even when ms is 0.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

}  // namespace servora::testing
