/*
 * Builds the byte streams a test TDS server sends back: login replies, errors, result sets and a
 * prepared statement's handle. Every reply is a run of tokens written through Writer. ENVCHANGE,
 * LOGINACK and ERROR bodies are built in their own Writer, then wrapped by withLength with the
 * token byte and a 16-bit body length. ResultReply writes each column's metadata through typeInfo
 * and each cell through value, so the two must agree on type bytes and sizes. Every reply ends
 * with a token from DoneToken.
 */
#include "support/tdsreply.h"

#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace servora::testing::tds {

namespace {

enum : quint8 {
    kColMetadata = 0x81, kReturnStatus = 0x79, kError = 0xAA, kLoginAck = 0xAD,
    kReturnValue = 0xAC, kRow = 0xD1, kEnvChange = 0xE3,
};

// Latin1_General_CI_AS, the server's default for names; the Chinese one is for data.
const QByteArray kLatinCollation = QByteArray::fromHex("0904d00034");

// The length counts only the body, not the token byte or the two length bytes.
QByteArray withLength(quint8 token, const Writer& body) {
    Writer w;
    w.u8(token);
    w.u16(quint16(body.size()));
    w.raw(body.bytes());
    return w.bytes();
}

// Body layout: the change type byte, then the new value, then the old value.
QByteArray envChange(quint8 type, const QString& newValue, const QString& oldValue) {
    Writer body;
    body.u8(type);
    body.bVarchar(newValue);
    body.bVarchar(oldValue);
    return withLength(kEnvChange, body);
}

// Same shape as envChange with type 7: a length byte of 5, kChineseCollation as the new value, and
// a zero-length old value.
QByteArray collationChange() {
    Writer body;
    body.u8(7);
    body.u8(5);
    body.raw(kChineseCollation);
    body.u8(0);
    return withLength(kEnvChange, body);
}

// Bytes on the wire per precision, sign byte included: up to 9 digits gives 5, up to 19 gives 9,
// up to 28 gives 13, and otherwise 17. For example, precision 18 gives 9, that is 1 sign byte and
// 8 magnitude bytes.
int decimalSize(int precision) { return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17; }

// The type byte and its length info. Decimal adds precision and scale, and both string types
// declare a maximum of 8000 and a collation; value() must write cells to match.
void typeInfo(Writer& w, const TdsColumn& c) {
    switch (c.type) {
        case TdsType::Int: w.u8(0x26), w.u8(4); break;
        case TdsType::BigInt: w.u8(0x26), w.u8(8); break;
        case TdsType::Money: w.u8(0x6E), w.u8(8); break;
        case TdsType::Decimal: w.u8(0x6A), w.u8(quint8(decimalSize(c.precision))), w.u8(quint8(c.precision)), w.u8(quint8(c.scale)); break;
        case TdsType::NVarChar: w.u8(0xE7), w.u16(8000), w.raw(kChineseCollation); break;
        case TdsType::VarChar936: w.u8(0xA7), w.u16(8000), w.raw(kChineseCollation); break;
        case TdsType::DateTime: w.u8(0x6F), w.u8(8); break;
        case TdsType::Bit: w.u8(0x68), w.u8(1); break;
    }
}

// An exact decimal text scaled to whole units of 10^-scale ("12.5", 4 -> 125000).
qint64 scaledUnits(const QVariant& v, int scale) {
    QString text = v.toString().trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative) text.remove(0, 1);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    // Passing true truncates as well as pads, so the fraction is exactly `scale` digits and extra
    // digits are dropped, not rounded: "1.23456" at scale 4 becomes "1" + "2345" = 12345.
    fraction = fraction.leftJustified(scale, u'0', true);
    // Text that is not a number converts to 0.
    const qint64 units = QString(whole + fraction).toLongLong();
    return negative ? -units : units;
}

// A NULL is a zero length byte for the fixed-size types and 0xffff for the two string types, which
// carry a 16-bit length.
void value(Writer& w, const TdsColumn& c, const QVariant& v) {
    const bool null = !v.isValid() || v.isNull();
    switch (c.type) {
        case TdsType::Int:
            if (null) w.u8(0); else w.u8(4), w.u32(quint32(v.toInt()));
            break;
        case TdsType::BigInt:
            if (null) w.u8(0); else w.u8(8), w.u64(quint64(v.toLongLong()));
            break;
        case TdsType::Money:
            if (null) {
                w.u8(0);
            } else {
                const qint64 units = scaledUnits(v, 4);
                // The 8 bytes are written as the high 32 bits and then the low 32 bits: 12.5 gives
                // 125000 units, so 0 and then 125000.
                w.u8(8), w.u32(quint32(quint64(units) >> 32)), w.u32(quint32(units));
            }
            break;
        case TdsType::Decimal:
            if (null) {
                w.u8(0);
            } else {
                const qint64 units = scaledUnits(v, c.scale);
                const int size = decimalSize(c.precision);
                w.u8(quint8(size));
                // The sign byte is 1 for positive and 0 for negative. The magnitude follows in
                // size-1 bytes, least significant first, and bytes beyond the 64-bit value come
                // out as zeros.
                w.u8(units < 0 ? 0 : 1);
                quint64 magnitude = quint64(units < 0 ? -units : units);
                for (int i = 1; i < size; ++i, magnitude >>= 8) w.u8(quint8(magnitude & 0xff));
            }
            break;
        case TdsType::NVarChar:
            if (null) {
                w.u16(0xffff);
            } else {
                const QString s = v.toString();
                // The length is in bytes, two for each UTF-16 unit.
                w.u16(quint16(s.size() * 2));
                w.ucs2(s);
            }
            break;
        case TdsType::VarChar936:
            if (null) {
                w.u16(0xffff);
            } else {
                QStringEncoder gbk("GBK");
                const QByteArray bytes = gbk.encode(v.toString());
                // The length is that of the GBK bytes, not the character count.
                w.u16(quint16(bytes.size()));
                w.raw(bytes);
            }
            break;
        case TdsType::DateTime:
            if (null) {
                w.u8(0);
            } else {
                const QDateTime t = v.toDateTime();
                w.u8(8);
                // The date is a signed day count from 1900-01-01. The time is in 1/300 s since
                // midnight, rounded to nearest: 2 ms gives (6+5)/10 = 1, and noon's 43,200,000 ms
                // gives 12,960,000.
                w.u32(quint32(qint32(QDate(1900, 1, 1).daysTo(t.date()))));
                w.u32(quint32((qint64(t.time().msecsSinceStartOfDay()) * 3 + 5) / 10));
            }
            break;
        case TdsType::Bit:
            if (null) w.u8(0); else w.u8(1), w.u8(v.toBool() ? 1 : 0);
            break;
    }
}

}  // namespace

// The layout is token, status, the command field and a 64-bit row count.
QByteArray DoneToken(quint8 token, quint16 status, quint64 rows) {
    Writer w;
    w.u8(token);
    w.u16(status);
    w.u16(0xC1);  // current command: SELECT (informational only)
    w.u64(rows);
    return w.bytes();
}

// An empty database name is reported as master, and the old value is always master. The reply ends
// in a plain DONE with no count.
QByteArray LoginReply(const QString& database) {
    QByteArray reply;
    reply += envChange(1, database.isEmpty() ? u"master"_s : database, u"master"_s);
    reply += collationChange();
    reply += envChange(2, u"us_english"_s, QString());
    reply += envChange(4, u"4096"_s, u"4096"_s);
    Writer ack;
    ack.u8(1);                 // SQL interface
    ack.u32(0x04000074);       // TDS 7.4 (sent as 74 00 00 04)
    ack.bVarchar(u"Microsoft SQL Server"_s);
    ack.u8(16), ack.u8(0), ack.u8(0x03), ack.u8(0xE8);  // 16.0.1000
    reply += withLength(kLoginAck, ack);
    reply += DoneToken(kDone, 0, 0);
    return reply;
}

QByteArray ErrorReply(const TdsError& error, bool rpc) {
    Writer body;
    body.u32(quint32(error.number));
    body.u8(quint8(error.state));
    body.u8(quint8(error.severity));
    body.usVarchar(error.message);
    body.bVarchar(u"STANDIN"_s);
    body.bVarchar(QString());
    body.u32(1);
    return withLength(kError, body) + DoneToken(rpc ? kDoneProc : kDone, kDoneError, 0);
}

// With columns the reply is metadata, the rows and a counted DONE. With none it is a counted DONE
// when rowsAffected >= 0; otherwise it is a bare DONE for a batch and nothing for an RPC. An RPC's
// inner DONEs are DONEINPROC with the more flag.
QByteArray ResultReply(const TdsResult& result, bool rpc, const QByteArray& tail) {
    QByteArray reply;
    const quint8 inner = rpc ? kDoneInProc : kDone;
    if (!result.columns.isEmpty()) {
        Writer meta;
        meta.u8(kColMetadata);
        meta.u16(quint16(result.columns.size()));
        for (const TdsColumn& c : result.columns) {
            meta.u32(0);       // user type
            meta.u16(0x0009);  // nullable, updatable unknown
            typeInfo(meta, c);
            meta.bVarchar(c.name);
        }
        reply += meta.bytes();
        for (const QVariantList& row : result.rows) {
            Writer w;
            w.u8(kRow);
            // QList::value returns an invalid QVariant past a short row's end, so the missing
            // cells are sent as NULL.
            for (qsizetype i = 0; i < result.columns.size(); ++i) value(w, result.columns[i], row.value(i));
            reply += w.bytes();
        }
        reply += DoneToken(inner, kDoneCount | (rpc ? kDoneMore : 0), quint64(result.rows.size()));
    } else if (result.rowsAffected >= 0) {
        reply += DoneToken(inner, kDoneCount | (rpc ? kDoneMore : 0), quint64(result.rowsAffected));
    } else if (!rpc) {
        reply += DoneToken(kDone, 0, 0);
    }
    // An RPC also gets return status 0, then `tail`, then the closing DONEPROC.
    if (!rpc) return reply;
    Writer status;
    status.u8(kReturnStatus);
    status.u32(0);
    return reply + status.bytes() + tail + DoneToken(kDoneProc, 0, 0);
}

// A RETURNVALUE token for the output parameter @handle, at ordinal 0, declared and sent as a
// 4-byte int.
QByteArray HandleReturnValue(int handle) {
    Writer w;
    w.u8(kReturnValue);
    w.u16(0);                  // ordinal
    w.bVarchar(u"@handle"_s);
    w.u8(0x01);                // output parameter
    w.u32(0);
    w.u16(0x0009);
    w.u8(0x26), w.u8(4);       // int
    w.u8(4), w.u32(quint32(handle));
    return w.bytes();
}

}  // namespace servora::testing::tds
