/*
 * Encodes and decodes wine-service frames. BuildWineFrame converts each parameter to GBK and puts
 * the zero-padded total length in front. It ends the frame with a Crc8Maxim byte over everything
 * before it. ParseWineFrame takes a frame already cut out and checked, drops the check byte and
 * splits the rest with splitLines.
 */
#include "link/net/wineframe.h"

#include "platform/core/gbk.h"

using namespace Qt::StringLiterals;

namespace servora {

std::uint8_t Crc8Maxim(QByteArrayView bytes) {
    std::uint8_t crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        // Each bit shifts the register right and folds in 0x8C when the bit shifted out was 1; the
        // single byte 0x01 comes out as 0x5E.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                            : static_cast<std::uint8_t>(crc >> 1);
    }
    return crc;
}

QByteArray BuildWineFrame(int command, const QStringList& parameters) {
    QByteArray body = QByteArray::number(command) + "\r\n";
    for (const QString& parameter : parameters) body += toGbk(parameter) + "\r\n";
    // The length counts the whole frame: command 998 with one empty parameter has the 7-byte body
    // "998\r\n\r\n", so the field is "000016" and the frame, check byte included, is 16 bytes.
    QByteArray frame = QByteArray::number(body.size() + kWineFrameOverhead).rightJustified(6, '0');
    frame += "\r\n" + body;
    frame += static_cast<char>(Crc8Maxim(frame));
    return frame;
}

namespace {

// Lines end with CR LF, CR or LF; a last piece without an end still counts as a line.
QList<QByteArray> splitLines(QByteArrayView bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.sliced(start, i - start).toByteArray());
            // A CR followed by LF ends one line, not two; two CRs in a row still give an empty
            // line between them.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < bytes.size()) lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

}  // namespace

std::optional<WineMessage> ParseWineFrame(QByteArrayView frame) {
    if (frame.size() < kWineFrameMinLength) return std::nullopt;
    // Text ends at the first zero byte, and the check byte is never text.
    QByteArrayView text = frame.first(frame.size() - 1);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) text = text.first(zero);
    const QList<QByteArray> lines = splitLines(text);
    if (lines.size() < 2) return std::nullopt;
    bool ok = false;
    // The first line is the length field; the command is the second, and every later line, empty
    // ones included, becomes a parameter.
    const int command = lines.at(1).toInt(&ok);
    if (!ok) return std::nullopt;
    WineMessage message;
    message.command = command;
    for (qsizetype i = 2; i < lines.size(); ++i) message.parameters.append(fromGbk(lines.at(i)));
    return message;
}

}  // namespace servora
