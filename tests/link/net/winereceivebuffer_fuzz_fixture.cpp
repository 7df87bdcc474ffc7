/*
 * Runs the fuzz target: it feeds the input to a fresh WineReceiveBuffer in equal pieces and aborts
 * through require whenever a size, length line or check byte invariant fails.
 */
#include "winereceivebuffer_fuzz_fixture.h"

#include <QByteArrayView>
#include <cstdlib>

#include "link/net/wineframe.h"
#include "link/net/winereceivebuffer.h"

namespace servora {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Stops at the first CR or LF, giving the length digits of a frame.
qsizetype lengthLineEnd(const QByteArray& frame) {
    qsizetype end = 0;
    while (end < frame.size() && frame[end] != '\r' && frame[end] != '\n') ++end;
    return end;
}

}  // namespace

int FuzzWineReceiveBuffer(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the piece size, from 1 up to 1 + 255 × 13 = 3316 bytes.
    const qsizetype piece = 1 + data[0] * 13;
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    WineReceiveBuffer buffer;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        const auto arrival = buffer.append(stream.sliced(at, std::min(piece, stream.size() - at)));
        require(buffer.size() <= kWineBufferCap);
        if (arrival.broken) require(buffer.size() == 0);
        for (const QByteArray& frame : arrival.frames) {
            require(frame.size() >= kWineFrameMinLength && frame.size() <= kWineFrameMaxLength);
            // The length line read as a number must equal the frame's actual size.
            require(frame.first(lengthLineEnd(frame)).toLongLong() == frame.size());
            require(static_cast<std::uint8_t>(frame.back()) == Crc8Maxim(frame.first(frame.size() - 1)));
            // The result is ignored; parsing runs only so that a crash inside it is caught.
            ParseWineFrame(frame);
        }
    }
    return 0;
}

}  // namespace servora
