#include "platform/core/waitms.h"

#include <QEventLoop>
#include <QTimer>

namespace servora {

void WaitMs(int milliseconds) {
    // A local loop quit by a single-shot timer: the thread sleeps in the event dispatcher
    // until an event or the timer comes, so a wait costs no processor time.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(std::max(0, milliseconds));
    loop.exec();
}

}  // namespace servora
