#pragma once

#include <QString>

namespace servora {

// Whether a sound server this machine's audio goes through (PulseAudio, or PipeWire in its
// place) can be reached by this user: $PULSE_SERVER, or the server's socket in the user's
// runtime folder or the system-wide one. Asked before Qt Multimedia is touched, so that a
// station without sound starts silently instead of logging the server's connect failure.
bool AudioServerReachable();

// The sentence for a station without one; no fault: the alarm shows its banner only.
QString NoAudioOutputText();

}  // namespace servora
