#pragma once

#include <QByteArray>

namespace servora {

// The alarm's sound as a WAV file (16-bit mono PCM, 22050 Hz): three short two-tone
// beeps, loud enough to be heard over a bar's music, with soft edges so the speaker does
// not click. Made by the program itself, so no sound file has to be installed.
QByteArray AlarmToneWav();

}  // namespace servora
