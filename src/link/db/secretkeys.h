#pragma once

#include <QString>
#include <QtGlobal>

namespace servora {

// The fixed keys the venue suite's programs share: the password scrambler's three 16-bit
// constants and the key text the main server encrypts the database credentials with.
// They are settings of the station (section [Station] of "Sysconf.ini"); the values below
// are only what a station uses when its file names none, and every program of one venue
// must be given the same ones.
struct ScramblerKeys {
    quint16 startKey = 981;
    quint16 multiplier = 12674;
    quint16 addend = 35891;
};

inline constexpr char16_t kDefaultSecretKeyText[] = u"Sv8Key";

}  // namespace servora
