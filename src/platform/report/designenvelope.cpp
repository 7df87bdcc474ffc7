/*
 * Converts stored report design bytes between two forms. Plain bytes pass through unchanged.
 * Packed bytes have a ten-byte header holding the total length, then a zlib stream, then a
 * trailing CRC-16/ARC. UnpackStoredDesign checks the length field and the CRC before inflateStream
 * inflates under the kMaxDesignBytes cap. PackDesign compresses the stream and WrapPackedStream
 * adds the header and check; both directions use PackedCrcCoverage, so the covered bytes agree.
 */
#include "platform/report/designenvelope.h"

#include <QtEndian>
#include <zlib.h>

#include "platform/report/crc16.h"

namespace servora {

namespace {

constexpr qsizetype kLengthOffset = 1;
constexpr qsizetype kStreamOffset = 10;
constexpr qsizetype kCheckSize = 2;
constexpr qsizetype kPlainMarkOffset = 2;
constexpr char kPlainMark[] = "ReportMachine";
// sizeof counts the terminating zero, hence the minus one.
constexpr qsizetype kPlainMarkSize = sizeof(kPlainMark) - 1;

// Inflates a complete zlib stream; empty on any error or on trailing garbage inside it, and
// empty as soon as the output would pass kMaxDesignBytes.
QByteArray inflateStream(QByteArrayView compressed, DesignUnpackError* error) {
    *error = DesignUnpackError::BadEnvelope;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    zs.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    // Each round inflates into a fresh 16 KiB chunk. The size cap is tested before the chunk is
    // appended, so out never holds more than kMaxDesignBytes.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype produced = static_cast<qsizetype>(sizeof(chunk) - zs.avail_out);
        if ((rc == Z_OK || rc == Z_STREAM_END) && out.size() + produced > kMaxDesignBytes) {
            inflateEnd(&zs);
            *error = DesignUnpackError::TooLarge;
            return {};
        }
        if (rc == Z_OK || rc == Z_STREAM_END) out.append(chunk, produced);
        // No progress with input left means the stream is cut short.
        if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) break;
    }
    inflateEnd(&zs);
    // Any end other than Z_STREAM_END, whether an error or a truncated stream, leaves error at the
    // BadEnvelope set at the start.
    if (rc != Z_STREAM_END) return {};
    *error = DesignUnpackError::None;
    return out;
}

}  // namespace

int PackedCrcCoverage(qint64 totalLength) {
    // A packed design of 100 bytes has 98 covered bytes; one of 70000 bytes has 69998, which wraps
    // to 4462.
    return static_cast<int>((totalLength - kCheckSize) & 0xFFFF);
}

bool IsPlainDesignStream(const QByteArray& stored) {
    return stored.size() >= kPlainMarkOffset + kPlainMarkSize &&
           QByteArrayView(stored).sliced(kPlainMarkOffset, kPlainMarkSize) ==
               QByteArrayView(kPlainMark, kPlainMarkSize);
}

QString DesignUnpackProblem(DesignUnpackError error) {
    using namespace Qt::StringLiterals;
    switch (error) {
        case DesignUnpackError::None: return {};
        case DesignUnpackError::BadEnvelope: return u"长度或校验值不符，或压缩数据损坏"_s;
        case DesignUnpackError::TooLarge:
            return u"解压后超过 %1 MiB 的上限，已拒绝载入(报表设计数据可能已损坏)"_s.arg(
                kMaxDesignBytes / (1024 * 1024));
    }
    return {};
}

QByteArray UnpackStoredDesign(const QByteArray& stored, DesignUnpackError* error) {
    DesignUnpackError ignored = DesignUnpackError::None;
    // why refers either to the caller's slot or to a local, so every path below can set it without
    // testing for null.
    DesignUnpackError& why = error ? *error : ignored;
    why = DesignUnpackError::None;
    // An empty column is a success with empty output, just as a plain stream passes through with
    // error None.
    if (stored.isEmpty() || IsPlainDesignStream(stored)) return stored;
    why = DesignUnpackError::BadEnvelope;
    // Fewer than twelve bytes leave no room for the header and the check value.
    if (stored.size() < kStreamOffset + kCheckSize) return {};
    const quint32 total = qFromLittleEndian<quint32>(stored.constData() + kLengthOffset);
    // A length that points past the stored bytes cannot be checked: nothing loads.
    if (total < kStreamOffset + kCheckSize || total > static_cast<quint64>(stored.size()))
        return {};
    const qsizetype n = static_cast<qsizetype>(total);
    // The check value is read from the end of the declared length, not from the end of stored; any
    // bytes past N are ignored.
    const quint16 expected = qFromLittleEndian<quint16>(stored.constData() + n - kCheckSize);
    const quint16 actual = Crc16Arc(QByteArrayView(stored).first(PackedCrcCoverage(n)));
    if (actual != expected) return {};
    // The zlib stream lies between the header and the check value; inflateStream sets why to None,
    // BadEnvelope or TooLarge.
    return inflateStream(QByteArrayView(stored).sliced(kStreamOffset, n - kStreamOffset - kCheckSize),
                         &why);
}

QByteArray WrapPackedStream(const QByteArray& zlibStream) {
    const qsizetype total = kStreamOffset + zlibStream.size() + kCheckSize;
    // Header bytes outside the length field stay zero.
    QByteArray packed(kStreamOffset, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(total), packed.data() + kLengthOffset);
    packed.append(zlibStream);
    // The CRC is computed after the length field is written, because the header is part of the
    // covered bytes.
    const quint16 crc = Crc16Arc(QByteArrayView(packed).first(PackedCrcCoverage(total)));
    char check[kCheckSize];
    qToLittleEndian<quint16>(crc, check);
    packed.append(check, kCheckSize);
    return packed;
}

QByteArray PackDesign(const QByteArray& design) {
    uLongf bound = compressBound(static_cast<uLong>(design.size()));
    QByteArray compressed(static_cast<qsizetype>(bound), '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &bound,
                  reinterpret_cast<const Bytef*>(design.constData()),
                  static_cast<uLong>(design.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // compress2 sets bound to the bytes it actually wrote, so the buffer is cut down to that size.
    compressed.truncate(static_cast<qsizetype>(bound));
    return WrapPackedStream(compressed);
}

}  // namespace servora
