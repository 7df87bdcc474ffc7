/*
 * Runs the command through the guard with its button greyed, then puts back whatever enabled state
 * the button had before.
 */
#include "platform/ui/tapcommand.h"

#include <QAbstractButton>
#include <QPointer>

#include "platform/core/tapguard.h"

namespace servora {

bool RunTapCommand(TapGuard& guard, QAbstractButton* button, const std::function<void()>& command) {
    return guard.run([&] {
        QPointer<QAbstractButton> greyed = button;
        const bool wasEnabled = button && button->isEnabled();
        if (greyed) greyed->setEnabled(false);
        // The destructor restores the state even when the command throws, and the QPointer skips a
        // button that was deleted meanwhile.
        struct Restore {
            QPointer<QAbstractButton>& b;
            bool enabled;
            ~Restore() {
                if (b) b->setEnabled(enabled);
            }
        } restore{greyed, wasEnabled};
        command();
    });
}

}  // namespace servora
