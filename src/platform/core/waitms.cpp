#include "platform/core/waitms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace servora {

void WaitMs(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        const qint64 left = deadline.remainingTime();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(std::max<qint64>(1, left)));
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::processEvents();
}

}  // namespace servora
