#pragma once

#include <QByteArray>
#include <zlib.h>

#include "platform/report/designenvelope.h"

namespace servora::testing {

// A zlib stream of `count` zero bytes, made a piece at a time so that the test itself never
// holds the inflated bytes (a gigabyte of zeros packs into about a megabyte).
inline QByteArray DeflatedZeros(qint64 count) {
    static const char zeros[1 << 16] = {};
    char out[1 << 16];
    z_stream zs{};
    deflateInit(&zs, 1);
    QByteArray stream;
    qint64 left = count;
    do {
        const uInt piece = static_cast<uInt>(qMin<qint64>(left, sizeof(zeros)));
        left -= piece;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros));
        zs.avail_in = piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out);
            zs.avail_out = sizeof(out);
            deflate(&zs, flush);
            stream.append(out, static_cast<qsizetype>(sizeof(out) - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (left > 0);
    deflateEnd(&zs);
    return stream;
}

// A stored design whose envelope is sound (length, check value) but whose stream inflates
// to `inflatedBytes`: what one damaged or hostile design row looks like.
inline QByteArray PackedZeros(qint64 inflatedBytes) { return WrapPackedStream(DeflatedZeros(inflatedBytes)); }

}  // namespace servora::testing
