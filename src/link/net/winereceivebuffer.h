#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include "link/net/wineframe.h"

namespace servora {

// The wine-service link's receive buffer. Bytes are taken in as they arrive, at most
// kWineReadChunk at a time; after each piece every complete frame is cut off the front.
// Frames whose check byte is wrong are dropped. A length line that is not a number, or a
// length outside [kWineFrameMinLength, kWineFrameMaxLength], means the peer is broken: the
// buffer is emptied and the caller closes the link, so the buffer never holds more than
// kWineBufferCap bytes. Bytes that do not yet make a frame stay across reconnections.
inline constexpr int kWineReadChunk = 1024;
inline constexpr int kWineBufferCap = kWineFrameMaxLength + kWineReadChunk;

class WineReceiveBuffer {
public:
    struct Arrival {
        QList<QByteArray> frames;  // complete frames with a good check byte, in order
        int droppedFrames = 0;     // complete frames with a wrong check byte
        bool broken = false;       // the peer sent garbage: close the link
        QString brokenReason;      // for the error file
    };

    Arrival append(QByteArrayView bytes);

    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }

private:
    enum class Step { Frame, NeedMore, Broken };
    Step takeFrame(Arrival& arrival);

    QByteArray bytes_;
};

}  // namespace servora
