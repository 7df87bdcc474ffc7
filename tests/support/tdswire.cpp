/*
 * Encodes and decodes the little-endian fields of TDS messages. Writer appends UCS-2 text with
 * byte or word length prefixes. Reader takes integers, raw bytes and UCS-2 text from a byte array
 * and records an overrun in an ok flag instead of failing. ReadParam uses Reader to take one RPC
 * parameter off the wire (name, status flags and TYPE_INFO) and builds a SQL type name and a
 * QVariant, using a typed null QVariant for most NULL values. Helpers convert money, decimal and
 * date/time encodings into exact text or Qt date types.
 */
#include "support/tdswire.h"

#include <QStringDecoder>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace servora::testing::tds {

void Writer::ucs2(const QString& s) {
    for (const QChar c : s) u16(c.unicode());
}

// The length prefix is the character count cast to one byte, so the text must be at most 255
// characters.
void Writer::bVarchar(const QString& s) {
    u8(quint8(s.size()));
    ucs2(s);
}

// The prefix is the character count, not the byte count, held in 16 bits.
void Writer::usVarchar(const QString& s) {
    u16(quint16(s.size()));
    ucs2(s);
}

// Reading past the end clears ok_ and gives 0 without moving, so wider reads built from u8 also
// yield zeros for missing bytes and leave ok_ false.
quint8 Reader::u8() {
    if (pos_ + 1 > b_.size()) {
        ok_ = false;
        return 0;
    }
    return quint8(b_.at(pos_++));
}

// Low byte first. The two reads are separate statements because the evaluation order of operands
// within one expression is unspecified.
quint16 Reader::u16() {
    const quint16 lo = u8();
    return quint16(lo | (quint16(u8()) << 8));
}

quint32 Reader::u32() {
    const quint32 lo = u16();
    return lo | (quint32(u16()) << 16);
}

quint64 Reader::u64() {
    const quint64 lo = u32();
    return lo | (quint64(u32()) << 32);
}

// A negative or overlong request clears ok_ and moves to the end, so later reads also fail instead
// of reading misaligned data.
QByteArray Reader::raw(qsizetype n) {
    if (n < 0 || pos_ + n > b_.size()) {
        ok_ = false;
        pos_ = b_.size();
        return {};
    }
    QByteArray out = b_.mid(pos_, n);
    pos_ += n;
    return out;
}

QString Reader::ucs2(qsizetype chars) { return DecodeUcs2(raw(chars * 2)); }

// Pairs bytes as little-endian UTF-16 code units; an odd trailing byte is dropped.
QString DecodeUcs2(const QByteArray& bytes) {
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s.append(QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))));
    return s;
}

// ticks300 counts 1/300 s since midnight and is converted to ms rounded to the nearest. For
// example, 300 ticks give (3000 + 1) / 3 = 1000 ms and 2 ticks give 21 / 3 = 7 ms.
QDateTime DateTimeFrom(qint32 days, quint32 ticks300) {
    const QDate date = QDate(1900, 1, 1).addDays(days);
    const qint64 ms = (qint64(ticks300) * 10 + 1) / 3;
    return QDateTime(date, QTime(0, 0).addMSecs(int(ms)));
}

namespace {

// Type codes of TYPE_INFO.
enum : quint8 {
    kImage = 0x22, kText = 0x23, kGuid = 0x24, kIntN = 0x26, kDateN = 0x28, kTimeN = 0x29,
    kDateTime2N = 0x2A, kInt1 = 0x30, kBit = 0x32, kInt2 = 0x34, kInt4 = 0x38, kDateTim4 = 0x3A,
    kFlt4 = 0x3B, kMoney = 0x3C, kDateTime = 0x3D, kFlt8 = 0x3E, kNText = 0x63, kBitN = 0x68,
    kDecimalN = 0x6A, kNumericN = 0x6C, kFltN = 0x6D, kMoneyN = 0x6E, kDateTimN = 0x6F,
    kMoney4 = 0x7A, kInt8 = 0x7F, kBigVarBin = 0xA5, kBigVarChr = 0xA7, kBigBinary = 0xAD,
    kBigChar = 0xAF, kNVarChar = 0xE7, kNChar = 0xEF,
};

// Maps the byte size of an INTN column to its SQL name; any size other than 1, 2 or 8 is named
// int.
QString intName(int size) {
    switch (size) {
        case 1: return u"tinyint"_s;
        case 2: return u"smallint"_s;
        case 8: return u"bigint"_s;
        default: return u"int"_s;
    }
}

// Builds a little-endian integer of any width up to 8 bytes, then extends its sign bit. For
// example, bytes FE FF give 0xFFFE, which has bit 15 set, so the result is -2.
qint64 signedOf(const QByteArray& b) {
    quint64 v = 0;
    for (qsizetype i = b.size() - 1; i >= 0; --i) v = (v << 8) | quint8(b[i]);
    const int bits = int(b.size()) * 8;
    if (bits < 64 && (v >> (bits - 1)) & 1) v |= ~quint64(0) << bits;
    return qint64(v);
}

// An exact decimal text of an integer scaled by 10^scale.
QString scaledText(qint64 units, int scale, bool negative) {
    // Pads with leading zeros until there is a digit before the point. With units 5 and scale 4,
    // "5" becomes "00005" and then "0.0005".
    QString digits = QString::number(units < 0 ? -units : units);
    if (scale > 0) {
        while (digits.size() <= scale) digits.prepend(u'0');
        digits.insert(digits.size() - scale, u'.');
    }
    return (negative || units < 0 ? u"-"_s : QString()) + digits;
}

// Money is an integer count of ten-thousandths. The 8-byte form stores the signed high 32 bits
// first and the low 32 bits second, so units 123456 print as "12.3456".
QVariant moneyValue(const QByteArray& b) {
    qint64 units = 0;
    if (b.size() == 4) {
        units = signedOf(b);
    } else {
        Reader r(b);
        const qint64 high = qint32(r.u32());
        const quint32 low = r.u32();
        units = (high << 32) | low;
    }
    return scaledText(units, 4, false);
}

// Partially Length-Prefixed data: a total, then chunks up to an empty one.
QByteArray readPlp(Reader& r, bool* isNull) {
    // A total of all ones marks NULL. Otherwise the chunks are joined until a zero-length chunk or
    // a read error; the total is not checked against the joined size.
    const quint64 total = r.u64();
    *isNull = total == ~quint64(0);
    QByteArray out;
    if (*isNull) return out;
    while (r.ok()) {
        const quint32 chunk = r.u32();
        if (chunk == 0) break;
        out += r.raw(chunk);
    }
    return out;
}

// Little-endian units of 10^-scale s are raised to 100 ns and then cut to ms. At scale 3, 1500
// becomes 15,000,000 and then 1500 ms.
QVariant timeOfDay(const QByteArray& b, int scale) {
    quint64 units = 0;
    for (qsizetype i = b.size() - 1; i >= 0; --i) units = (units << 8) | quint8(b[i]);
    for (int s = scale; s < 7; ++s) units *= 10;  // to 100 ns
    return QTime(0, 0).addMSecs(int(units / 10000));
}

// Expects at least 3 bytes: a little-endian day count from 0001-01-01.
QDate dateOf(const QByteArray& b) {
    const qint64 days = quint8(b[0]) | (quint8(b[1]) << 8) | (quint8(b[2]) << 16);
    return QDate(1, 1, 1).addDays(days);
}

// Byte width of a time value for each fractional-second scale, which tells where the date part of
// a datetime2 begins.
int timeBytes(int scale) { return scale <= 2 ? 3 : scale <= 4 ? 4 : 5; }

}  // namespace

// Type name and value depend on the TYPE_INFO code. Fixed-size types carry no length byte.
// Nullable types carry a maximum size and then a one-byte value length, where 0 means NULL. Types
// that are not handled make the reader unusable, so the caller stops.
WireParam ReadParam(Reader& r) {
    WireParam p;
    p.name = r.bVarchar();
    // Only bit 0 of the status byte, the output flag, is kept.
    p.output = (r.u8() & 0x01) != 0;
    const quint8 type = r.u8();
    auto fixed = [&](int size, const QString& name, auto convert) {
        p.type = name;
        p.value = convert(r.raw(size));
    };
    // A value length of 0 means NULL and gives nullopt.
    auto lenByteValue = [&]() -> std::optional<QByteArray> {
        const quint8 len = r.u8();
        if (len == 0) return std::nullopt;
        return r.raw(len);
    };
    switch (type) {
        // tinyint is unsigned, so it does not go through signedOf.
        case kInt1: fixed(1, u"tinyint"_s, [](const QByteArray& b) { return QVariant(qint64(quint8(b[0]))); }); break;
        case kInt2: fixed(2, u"smallint"_s, [](const QByteArray& b) { return QVariant(signedOf(b)); }); break;
        case kInt4: fixed(4, u"int"_s, [](const QByteArray& b) { return QVariant(signedOf(b)); }); break;
        case kInt8: fixed(8, u"bigint"_s, [](const QByteArray& b) { return QVariant(signedOf(b)); }); break;
        case kBit: fixed(1, u"bit"_s, [](const QByteArray& b) { return QVariant(b[0] != 0); }); break;
        case kMoney: fixed(8, u"money"_s, moneyValue); break;
        case kMoney4: fixed(4, u"smallmoney"_s, moneyValue); break;
        case kFlt8: fixed(8, u"float"_s, [](const QByteArray& b) { double d; memcpy(&d, b.constData(), 8); return QVariant(d); }); break;
        case kFlt4: fixed(4, u"real"_s, [](const QByteArray& b) { float f; memcpy(&f, b.constData(), 4); return QVariant(double(f)); }); break;
        case kDateTime: fixed(8, u"datetime"_s, [](const QByteArray& b) { Reader x(b); const qint32 d = qint32(x.u32()); return QVariant(DateTimeFrom(d, x.u32())); }); break;
        case kIntN: {
            p.type = intName(r.u8());
            // The first byte read gave the maximum size and named the type; the value's own length
            // decides how it is decoded.
            if (auto b = lenByteValue()) p.value = b->size() == 1 ? qint64(quint8((*b)[0])) : signedOf(*b);
            else p.value = QVariant(QMetaType(QMetaType::LongLong));
            break;
        }
        case kBitN: {
            r.u8();
            p.type = u"bit"_s;
            if (auto b = lenByteValue()) p.value = (*b)[0] != 0;
            else p.value = QVariant(QMetaType(QMetaType::Bool));
            break;
        }
        case kFltN: {
            const int size = r.u8();
            p.type = size == 4 ? u"real"_s : u"float"_s;
            if (auto b = lenByteValue()) {
                if (b->size() == 8) { double d; memcpy(&d, b->constData(), 8); p.value = d; }
                else { float f; memcpy(&f, b->constData(), 4); p.value = double(f); }
            } else {
                p.value = QVariant(QMetaType(QMetaType::Double));
            }
            break;
        }
        case kMoneyN: {
            p.type = r.u8() == 4 ? u"smallmoney"_s : u"money"_s;
            if (auto b = lenByteValue()) p.value = moneyValue(*b);
            else p.value = QVariant(QMetaType(QMetaType::QString));
            break;
        }
        case kDateTimN: {
            p.type = r.u8() == 4 ? u"smalldatetime"_s : u"datetime"_s;
            if (auto b = lenByteValue()) {
                Reader x(*b);
                if (b->size() == 8) {
                    const qint32 d = qint32(x.u32());
                    p.value = DateTimeFrom(d, x.u32());
                } else {
                    const quint16 d = x.u16();
                    // The 4-byte form is a u16 day count from 1900-01-01 followed by a u16 count
                    // of minutes.
                    p.value = QDateTime(QDate(1900, 1, 1).addDays(d), QTime(0, 0).addSecs(x.u16() * 60));
                }
            } else {
                p.value = QVariant(QMetaType(QMetaType::QDateTime));
            }
            break;
        }
        case kDecimalN:
        case kNumericN: {
            r.u8();  // largest size
            const int precision = r.u8();
            const int scale = r.u8();
            p.type = (type == kDecimalN ? u"decimal("_s : u"numeric("_s) + QString::number(precision) +
                     u',' + QString::number(scale) + u')';
            if (auto b = lenByteValue()) {
                // The first value byte is the sign, where nonzero means positive, and the
                // little-endian magnitude follows. Only bytes 1 to 8 are taken, so the magnitude
                // fits in 64 bits.
                const bool positive = (*b)[0] != 0;
                quint64 magnitude = 0;
                for (qsizetype i = b->size() - 1; i >= 1 && i <= 8; --i) magnitude = (magnitude << 8) | quint8((*b)[i]);
                p.value = scaledText(qint64(magnitude), scale, !positive);
            } else {
                p.value = QVariant(QMetaType(QMetaType::QString));
            }
            break;
        }
        case kDateN: {
            p.type = u"date"_s;
            if (auto b = lenByteValue()) p.value = dateOf(*b);
            else p.value = QVariant(QMetaType(QMetaType::QDate));
            break;
        }
        case kTimeN:
        case kDateTime2N: {
            const int scale = r.u8();
            p.type = (type == kTimeN ? u"time("_s : u"datetime2("_s) + QString::number(scale) + u')';
            if (auto b = lenByteValue()) {
                const int tb = timeBytes(scale);
                const QVariant time = timeOfDay(b->left(tb), scale);
                // A datetime2 value stores its time first and its 3-byte date after it.
                p.value = type == kTimeN ? time : QVariant(QDateTime(dateOf(b->mid(tb)), time.toTime()));
            } else {
                p.value = QVariant(QMetaType(QMetaType::QDateTime));
            }
            break;
        }
        case kGuid: {
            r.u8();
            p.type = u"uniqueidentifier"_s;
            // A NULL GUID leaves the value as a default QVariant.
            if (auto b = lenByteValue()) p.value = *b;
            break;
        }
        case kNVarChar:
        case kNChar:
        case kBigVarChr:
        case kBigChar:
        case kBigVarBin:
        case kBigBinary: {
            const quint16 max = r.u16();
            const bool unicode = type == kNVarChar || type == kNChar;
            const bool binary = type == kBigVarBin || type == kBigBinary;
            // Character types carry a 5-byte collation that is skipped here. Binary types have
            // none.
            if (!binary) r.raw(5);  // collation
            const QString base = type == kNVarChar ? u"nvarchar"_s : type == kNChar ? u"nchar"_s
                               : type == kBigVarChr ? u"varchar"_s : type == kBigChar ? u"char"_s
                               : type == kBigVarBin ? u"varbinary"_s : u"binary"_s;
            const bool plp = max == 0xffff;
            // Unicode types state their maximum in bytes, so a maximum of 8000 is shown as
            // nvarchar(4000). 0xffff means a PLP value, shown as (max).
            p.type = base + u'(' + (plp ? u"max"_s : QString::number(unicode ? max / 2 : max)) + u')';
            bool isNull = false;
            QByteArray data;
            if (plp) {
                data = readPlp(r, &isNull);
            } else {
                const quint16 len = r.u16();
                // For non-PLP values, a length of 0xffff marks NULL.
                isNull = len == 0xffff;
                if (!isNull) data = r.raw(len);
            }
            if (isNull) p.value = QVariant(QMetaType(binary ? QMetaType::QByteArray : QMetaType::QString));
            else if (unicode) p.value = DecodeUcs2(data);
            else if (binary) p.value = data;
            else p.value = QString(QStringDecoder("GBK").decode(data));
            break;
        }
        case kNText:
        case kText:
        case kImage: {
            r.u32();
            if (type != kImage) r.raw(5);
            p.type = type == kNText ? u"ntext"_s : type == kText ? u"text"_s : u"image"_s;
            const quint32 len = r.u32();
            // A length of all ones is NULL and leaves the value unset.
            if (len == 0xffffffff) break;
            const QByteArray data = r.raw(len);
            p.value = type == kNText ? QVariant(DecodeUcs2(data)) : type == kText
                          ? QVariant(QString(QStringDecoder("GBK").decode(data))) : QVariant(data);
            break;
        }
        default:
            p.type = u"unknown type 0x"_s + QString::number(type, 16);
            // Seeking far past the end makes the reader report that it is at its end, so the
            // caller's parameter loop stops.
            r.seek(1 << 30);  // nothing after it can be read
            break;
    }
    return p;
}

}  // namespace servora::testing::tds
