#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace servora {

// The wine service's frames, both directions (GBK text):
//   six-digit length of the whole frame, CR LF, command, CR LF, each parameter + CR LF,
//   then one check byte over everything before it.
inline constexpr int kWineFrameOverhead = 9;             // length field, its CR LF, check byte
inline constexpr int kWineFrameMinLength = kWineFrameOverhead;
inline constexpr int kWineFrameMaxLength = 64 * 1024;   // anything longer is a broken peer

// The stock recalculation request and its answer.
inline constexpr int kWineRecalcCommand = 998;

// CRC-8 of Dallas/Maxim 1-Wire devices: polynomial 0x31 reflected (0x8C), initial 0, no final
// inversion. "123456789" gives 0xA1.
std::uint8_t Crc8Maxim(QByteArrayView bytes);

// The frame for `command` with its parameters, check byte included.
QByteArray BuildWineFrame(int command, const QStringList& parameters);

// A frame taken apart: the command number and the body lines after it (parameters for a
// request, result and reason for an answer). The check byte is not part of any line.
struct WineMessage {
    int command = 0;
    QStringList parameters;
};

// Reads a complete frame whose check byte has been verified. Answers nothing when the
// command line is not a whole number.
std::optional<WineMessage> ParseWineFrame(QByteArrayView frame);

}  // namespace servora
