#include "platform/core/tapguard.h"

#include "platform/core/clock.h"

namespace servora {

bool TapGuard::run(const std::function<void()>& command) {
    if (running_) return false;
    const QDateTime now = clock_.now();
    // A clock set back (the station follows the server's clock) does not lock the command.
    if (endedAt_.isValid() && now >= endedAt_ && endedAt_.msecsTo(now) < quietMs_) return false;
    running_ = true;
    nothingDone_ = false;
    struct End {
        TapGuard& guard;
        ~End() {
            guard.running_ = false;
            guard.endedAt_ = guard.nothingDone_ ? QDateTime() : guard.clock_.now();
        }
    } end{*this};
    command();
    return true;
}

}  // namespace servora
