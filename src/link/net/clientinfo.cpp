/*
 * Reads and writes fixed-offset fields of the client-information byte record. Text fields decode
 * as GBK. Writes grow a short record with zero bytes up to the field's end, and the flags field
 * yields the card reader type.
 */
#include "link/net/clientinfo.h"

#include <algorithm>

#include "platform/core/gbk.h"

namespace servora {

namespace {
QByteArrayView fieldBytes(const QByteArray& record, ClientInfoField field) {
    // A field starting past the record's end gives an empty view, and one running past it is cut:
    // a 3100-byte record yields 95 flag bytes.
    if (field.offset >= record.size()) return {};
    const qsizetype length = std::min<qsizetype>(field.length, record.size() - field.offset);
    return QByteArrayView(record).sliced(field.offset, length);
}
}  // namespace

QString ClientInfoText(const QByteArray& record, ClientInfoField field) {
    return fromGbkField(fieldBytes(record, field));
}

void SetClientInfoBytes(QByteArray& record, ClientInfoField field, const QByteArray& bytes) {
    if (record.size() < field.offset + field.length)
        record.append(QByteArray(field.offset + field.length - record.size(), '\0'));
    const qsizetype used = std::min<qsizetype>(bytes.size(), field.length);
    std::copy_n(bytes.constData(), used, record.data() + field.offset);
    // Zeroing the rest of the field keeps a longer earlier text from showing through; a text that
    // fills the field gets no terminator.
    std::fill_n(record.data() + field.offset + used, field.length - used, '\0');
}

void PrefillClientFlags(QByteArray& record) {
    // Exactly the 50 flags and their terminating zero: the rest of the field is not touched.
    const QByteArray flags = QByteArray(kPrefilledFlagCount, '1') + '\0';
    if (record.size() < kClientFlags.offset + flags.size())
        record.append(QByteArray(kClientFlags.offset + flags.size() - record.size(), '\0'));
    std::copy_n(flags.constData(), flags.size(), record.data() + kClientFlags.offset);
}

void OverlayClientInfo(QByteArray& record, const QByteArray& stream) {
    // The record never grows here, so a stream longer than it is cut.
    const qsizetype n = std::min(stream.size(), record.size());
    std::copy_n(stream.constData(), n, record.data());
}

int CardReaderTypeFromFlags(const QByteArray& record) {
    const QByteArrayView flags = fieldBytes(record, kClientFlags);
    const qsizetype end = flags.indexOf('\0');
    const qsizetype length = end < 0 ? flags.size() : end;
    // Only characters before the first zero count, so a zero at index 40 or earlier means type 0.
    if (length < 41) return 0;
    const char c = flags.at(40);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace servora
