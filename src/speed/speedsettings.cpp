#include "speed/speedsettings.h"

#include <QtGlobal>

#include "startup/profilefile.h"

using namespace Qt::StringLiterals;

namespace servora {

// Reads the two speed keys from [Station], falling back to the struct's defaults. keepDays is
// taken as read, while the target is raised to at least one second.
SpeedSettings ReadSpeedSettings(const ProfileFile& profile) {
    SpeedSettings settings;
    settings.keepDays = profile.readInteger(u"Station"_s, u"SpeedKeepDays"_s, settings.keepDays);
    settings.targetSeconds = qMax(1, profile.readInteger(u"Station"_s, u"SpeedTarget"_s, settings.targetSeconds));
    return settings;
}

}  // namespace servora
