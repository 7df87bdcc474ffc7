#pragma once

#include <QByteArray>
#include <QString>

namespace servora {

// Stored report designs (Sys_ReportDesign.RD_DesignData) come in two forms:
//  - plain: a design stream whose bytes 2..14 spell "ReportMachine", stored as it is;
//  - packed: byte 0 unused, bytes 1..4 the total length N (little-endian), bytes 5..9
//    unused, bytes 10..N-3 a zlib stream of the design, bytes N-2..N-1 the CRC-16/ARC of
//    the first N-2 bytes (little-endian; the count of covered bytes wraps at 65536, as
//    the venue's design tools write it).

// No design the station prints comes near this; a packed design that inflates past it is
// refused (a damaged or hostile row must not take the station's memory on every ticket).
inline constexpr qsizetype kMaxDesignBytes = 16 * 1024 * 1024;

// Why stored bytes gave no design.
enum class DesignUnpackError {
    None,         // unpacked (or an empty column)
    BadEnvelope,  // length field, check value or zlib stream wrong
    TooLarge,     // the stream inflates past kMaxDesignBytes
};

// The reason in words for the operator and the IT person; empty for None.
QString DesignUnpackProblem(DesignUnpackError error);

// Whether the bytes are a plain design stream ("ReportMachine" at offset 2).
bool IsPlainDesignStream(const QByteArray& stored);

// The design stream held by stored bytes: plain bytes unchanged, packed bytes inflated.
// A packed design whose length field, check value or zlib stream is wrong gives an empty
// result, as does an empty column, and so does one that inflates past kMaxDesignBytes
// (inflation stops there: memory stays within the cap). *error, when given, says which.
QByteArray UnpackStoredDesign(const QByteArray& stored, DesignUnpackError* error = nullptr);

// Wraps a design stream in the packed form. Unpacking the result gives the stream back.
QByteArray PackDesign(const QByteArray& design);

// Wraps an already compressed zlib stream in the packed form (length field and check value).
QByteArray WrapPackedStream(const QByteArray& zlibStream);

// The length the CRC covers for a packed design of N bytes: N - 2, wrapped at 65536.
int PackedCrcCoverage(qint64 totalLength);

}  // namespace servora
