/*
 * Reads the suite's shared secret text and the three scrambler values from [Station], starting
 * from the defaults of SuiteKeys.
 */
#include "startup/suitekeys.h"

#include "startup/profilefile.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
// readInteger falls back when the key is missing, and the range test falls back too. For example,
// 70000 or -1 gives the default.
quint16 readKey(const ProfileFile& ini, const QString& key, quint16 fallback) {
    const int value = ini.readInteger(u"Station"_s, key, fallback);
    return value >= 0 && value <= 0xffff ? static_cast<quint16>(value) : fallback;
}
}  // namespace

SuiteKeys ReadSuiteKeys(const ProfileFile& ini) {
    SuiteKeys keys;
    keys.secretKeyText = ini.readString(u"Station"_s, u"SecretKey"_s, keys.secretKeyText);
    keys.scrambler.startKey = readKey(ini, u"ScramblerStartKey"_s, keys.scrambler.startKey);
    keys.scrambler.multiplier = readKey(ini, u"ScramblerMultiplier"_s, keys.scrambler.multiplier);
    keys.scrambler.addend = readKey(ini, u"ScramblerAddend"_s, keys.scrambler.addend);
    return keys;
}

}  // namespace servora
