#pragma once

// The byte-level pieces of the TDS protocol (version 7.4) that the stand-in server speaks:
// little-endian writers and readers, token encoders and the parameter decoder.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace servora::testing::tds {

// Packet types.
inline constexpr quint8 kSqlBatch = 0x01;
inline constexpr quint8 kRpc = 0x03;
inline constexpr quint8 kReply = 0x04;
inline constexpr quint8 kAttention = 0x06;
inline constexpr quint8 kTransactionManager = 0x0E;
inline constexpr quint8 kLogin7 = 0x10;
inline constexpr quint8 kPreLogin = 0x12;

// DONE status bits.
inline constexpr quint16 kDoneMore = 0x01;
inline constexpr quint16 kDoneError = 0x02;
inline constexpr quint16 kDoneCount = 0x10;
inline constexpr quint16 kDoneAttention = 0x20;

// Chinese_PRC_CI_AS: LCID 0x0804 (code page 936), case-, kana- and width-insensitive.
inline const QByteArray kChineseCollation = QByteArray::fromHex("0408d00000");

class Writer {
public:
    void u8(quint8 v) { bytes_.append(char(v)); }
    void u16(quint16 v) { u8(v & 0xff), u8(v >> 8); }
    void u32(quint32 v) { u16(v & 0xffff), u16(v >> 16); }
    void u64(quint64 v) { u32(quint32(v)), u32(quint32(v >> 32)); }
    void raw(const QByteArray& b) { bytes_.append(b); }
    void ucs2(const QString& s);
    void bVarchar(const QString& s);  // byte count of characters, then UCS-2
    void usVarchar(const QString& s); // 16-bit count of characters, then UCS-2
    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

class Reader {
public:
    explicit Reader(const QByteArray& b, qsizetype pos = 0) : b_(b), pos_(pos) {}
    bool atEnd() const { return pos_ >= b_.size(); }
    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    void seek(qsizetype p) { pos_ = p; }
    quint8 u8();
    quint16 u16();
    quint32 u32();
    quint64 u64();
    QByteArray raw(qsizetype n);
    QString ucs2(qsizetype chars);
    QString bVarchar() { return ucs2(u8()); }
    QString usVarchar() { return ucs2(u16()); }

private:
    const QByteArray& b_;
    qsizetype pos_;
    bool ok_ = true;
};

// What the client sent as one parameter of a remote procedure call.
struct WireParam {
    QString name;
    QString type;  // as SQL Server names it: "int", "nvarchar(4000)", "decimal(18,4)", ...
    QVariant value;
    bool output = false;
};

// Reads one parameter (name, status, type info, value) of an RPC request.
WireParam ReadParam(Reader& r);

QString DecodeUcs2(const QByteArray& bytes);
QDateTime DateTimeFrom(qint32 days, quint32 ticks300);

}  // namespace servora::testing::tds
