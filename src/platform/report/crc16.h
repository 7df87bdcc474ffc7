#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace servora {

// CRC-16/ARC: polynomial 0x8005 taken least significant bit first (0xA001), initial value 0,
// no final inversion. The check value of "123456789" is 0xBB3D.
quint16 Crc16Arc(QByteArrayView bytes);

}  // namespace servora
