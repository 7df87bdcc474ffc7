/*
 * Cuts wine-service frames off the front of a growing byte buffer. append feeds its input in
 * pieces of at most kWineReadChunk bytes. After each piece it calls takeFrame until more bytes are
 * needed or the length line proves broken. On broken input the buffer is emptied and the rest of
 * that input is discarded.
 */
#include "link/net/winereceivebuffer.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// More digits than this cannot be a frame length we accept, whatever the leading zeros.
constexpr qsizetype kMaxLengthDigits = 10;

bool allDigits(QByteArrayView bytes) {
    for (const char c : bytes)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

WineReceiveBuffer::Arrival WineReceiveBuffer::append(QByteArrayView bytes) {
    Arrival arrival;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kWineReadChunk) {
        bytes_.append(bytes.sliced(offset, std::min<qsizetype>(kWineReadChunk, bytes.size() - offset)));
        Step step;
        while ((step = takeFrame(arrival)) == Step::Frame) {}
        if (step == Step::Broken) {
            bytes_.clear();
            arrival.broken = true;
            return arrival;
        }
    }
    return arrival;
}

WineReceiveBuffer::Step WineReceiveBuffer::takeFrame(Arrival& arrival) {
    // Two bytes or fewer are never judged, even when they are not digits.
    if (bytes_.size() <= 2) return Step::NeedMore;
    qsizetype lineEnd = 0;
    while (lineEnd < bytes_.size() && bytes_[lineEnd] != '\r' && bytes_[lineEnd] != '\n' &&
           bytes_[lineEnd] != '\0')
        ++lineEnd;
    const QByteArrayView digits = QByteArrayView(bytes_).first(lineEnd);
    const bool ended = lineEnd < bytes_.size();
    // The length line is broken once it holds a non-digit or more than ten digits, or once it has
    // ended with a zero byte or with no digits at all. A run of digits that has not ended yet only
    // waits.
    if (!allDigits(digits) || digits.size() > kMaxLengthDigits ||
        (ended && (bytes_[lineEnd] == '\0' || digits.isEmpty()))) {
        arrival.brokenReason = u"帧长度不是数字: "_s +
                               QString::fromLatin1(bytes_.first(std::min<qsizetype>(bytes_.size(), 16)).toHex(' '));
        return Step::Broken;
    }
    if (!ended) return Step::NeedMore;  // the length line is still coming
    const qint64 length = digits.toByteArray().toLongLong();
    // The range is checked as soon as the line ends, so "070000" is refused without waiting for
    // 70000 bytes.
    if (length < kWineFrameMinLength || length > kWineFrameMaxLength) {
        arrival.brokenReason = u"帧长度超出范围: "_s + QString::number(length);
        return Step::Broken;
    }
    if (length > bytes_.size()) return Step::NeedMore;
    const QByteArrayView frame = QByteArrayView(bytes_).first(length);
    if (static_cast<std::uint8_t>(frame.back()) == Crc8Maxim(frame.first(length - 1)))
        arrival.frames.append(frame.toByteArray());
    else
        ++arrival.droppedFrames;
    // The frame is removed whether its check byte matched or not, so a bad frame never holds back
    // the frames behind it.
    bytes_.remove(0, length);
    return Step::Frame;
}

}  // namespace servora
