#pragma once

#include <QString>

#include "link/db/secretkeys.h"

namespace servora {

class ProfileFile;

// The keys shared by every program of the venue suite, as a configuration file gives them
// (section [Station]: SecretKey, ScramblerStartKey, ScramblerMultiplier, ScramblerAddend).
struct SuiteKeys {
    QString secretKeyText = QString::fromUtf16(kDefaultSecretKeyText);
    ScramblerKeys scrambler;
};

// Keys missing from the file keep their defaults; a scrambler key outside 0..65535 is a
// mistake in the file and keeps its default too.
SuiteKeys ReadSuiteKeys(const ProfileFile& ini);

}  // namespace servora
