#pragma once

namespace servora {

class ProfileFile;

// The service-speed keys of the station's configuration, section [Station].
struct SpeedSettings {
    int keepDays = 400;       // SpeedKeepDays: business days the dispatch log keeps; 0 keeps all
    int targetSeconds = 300;  // SpeedTarget: the wait the chart marks as the target
};

// Missing or unreadable keys keep their defaults; a target below one second is one second.
SpeedSettings ReadSpeedSettings(const ProfileFile& profile);

}  // namespace servora
