#pragma once

#include <QByteArray>

namespace servora {

// Stored report designs (Sys_ReportDesign.RD_DesignData) come in two forms:
//  - plain: a design stream whose bytes 2..14 spell "ReportMachine", stored as it is;
//  - packed: byte 0 unused, bytes 1..4 the total length N (little-endian), bytes 5..9
//    unused, bytes 10..N-3 a zlib stream of the design, bytes N-2..N-1 the CRC-16/ARC of
//    the first N-2 bytes (little-endian; the count of covered bytes wraps at 65536, as
//    the venue's design tools write it).

// Whether the bytes are a plain design stream ("ReportMachine" at offset 2).
bool IsPlainDesignStream(const QByteArray& stored);

// The design stream held by stored bytes: plain bytes unchanged, packed bytes inflated.
// A packed design whose length field, check value or zlib stream is wrong gives an empty
// result, as does an empty column.
QByteArray UnpackStoredDesign(const QByteArray& stored);

// Wraps a design stream in the packed form. Unpacking the result gives the stream back.
QByteArray PackDesign(const QByteArray& design);

// The length the CRC covers for a packed design of N bytes: N - 2, wrapped at 65536.
int PackedCrcCoverage(qint64 totalLength);

}  // namespace servora
