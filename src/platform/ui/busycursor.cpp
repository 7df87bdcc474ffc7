/*
 * Shows the wait cursor as Qt's application override only when no override is set yet; turning it
 * off pops overrides until none remains.
 */
#include "platform/ui/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace servora {

void SetBusyCursor(bool busy) {
    if (busy) {
        if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace servora
