/*
 * Computes CRC-16/ARC one byte at a time from a 256-entry table built at compile time.
 */
#include "platform/report/crc16.h"

#include <array>

namespace servora {

namespace {

constexpr std::array<quint16, 256> makeTable() {
    std::array<quint16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Each entry is the register after the index is shifted through eight reflected steps, so
        // the main loop handles a whole byte with one lookup.
        quint16 crc = static_cast<quint16>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<quint16>((crc >> 1) ^ 0xA001u)
                             : static_cast<quint16>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<quint16, 256> kTable = makeTable();

}  // namespace

quint16 Crc16Arc(QByteArrayView bytes) {
    quint16 crc = 0;
    for (char c : bytes)
        crc = static_cast<quint16>((crc >> 8) ^ kTable[(crc ^ static_cast<quint8>(c)) & 0xFFu]);
    return crc;
}

}  // namespace servora
