/*
 * Checks the ESC/POS byte builders. A QImage becomes GS v 0 raster bands with one bit per dot, set
 * for dark pixels. A ticket job puts an initialise before the raster and a feed and cut after it.
 * Status requests are DLE EOT n, and three status reply bytes map to one printer fault. The
 * helpers here split the raster back into bands, so the tests can read each band's width, rows and
 * data.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/printing/escposcommands.h"

using namespace servora;

namespace {

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Header of a GS v 0 band: GS 'v' '0' m xL xH yL yH.
struct Band {
    int widthBytes;
    int rows;
    QByteArray data;
};

QList<Band> bands(const QByteArray& raster) {
    QList<Band> out;
    qsizetype i = 0;
    while (i < raster.size()) {
        // Every band starts with the same four bytes. xL xH and yL yH are little-endian, so the
        // data is width bytes times rows long, and that plus 8 is the step to the next header.
        EXPECT_EQ(raster.mid(i, 4), QByteArray("\x1d\x76\x30\x00", 4));
        const int w = uchar(raster[i + 4]) | (uchar(raster[i + 5]) << 8);
        const int h = uchar(raster[i + 6]) | (uchar(raster[i + 7]) << 8);
        out.append({w, h, raster.mid(i + 8, qsizetype(w) * h)});
        i += 8 + qsizetype(w) * h;
    }
    return out;
}

}  // namespace

TEST(EscPosRaster, FullWidthTicketIs72BytesPerRowWithDarkPixelsSetMsbFirst) {
    QImage image = blank(576, 3);
    image.setPixel(0, 0, qRgb(0, 0, 0));      // first dot: top bit of the first byte
    image.setPixel(9, 1, qRgb(100, 100, 100));  // dark grey prints
    image.setPixel(575, 2, qRgb(0, 0, 0));    // last dot: low bit of the last byte
    image.setPixel(10, 2, qRgb(200, 200, 200));  // light grey does not
    const QList<Band> out = bands(escpos::RasterImage(image));
    ASSERT_EQ(out.size(), 1);
    // 576 dots fill 72 bytes of 8. Dot 575 is the last bit of byte 71, the low bit, hence 0x01.
    EXPECT_EQ(out[0].widthBytes, 72);
    EXPECT_EQ(out[0].rows, 3);
    ASSERT_EQ(out[0].data.size(), 72 * 3);
    EXPECT_EQ(uchar(out[0].data[0]), 0x80);
    EXPECT_EQ(uchar(out[0].data[72 + 1]), 0x40);
    EXPECT_EQ(uchar(out[0].data[2 * 72 + 71]), 0x01);
    EXPECT_EQ(uchar(out[0].data[2 * 72 + 1]), 0x00);
    // Only the three dark pixels set a bit, so the other 213 of the 216 bytes stay zero. The grey
    // at 100 prints, while the one at 200 does not.
    EXPECT_EQ(out[0].data.count('\0'), 72 * 3 - 3);
}

TEST(EscPosRaster, WidthRoundsUpToWholeBytesAndLongTicketsGoInBands) {
    const int rows = escpos::kMaxBandRows + 10;
    const QList<Band> out = bands(escpos::RasterImage(blank(13, rows)));
    // 13 dots need 2 bytes, the last 3 bits padding. kMaxBandRows + 10 rows split into one full
    // band and one of 10 rows.
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].widthBytes, 2);
    EXPECT_EQ(out[0].rows, escpos::kMaxBandRows);
    EXPECT_EQ(out[1].rows, 10);
}

TEST(EscPosRaster, JobInitialisesThenPrintsThenFeedsAndCuts) {
    const QByteArray job = escpos::TicketJob(blank(576, 2));
    EXPECT_TRUE(job.startsWith(QByteArray("\x1b@", 2)));
    EXPECT_EQ(job.mid(2, 3), QByteArray("\x1d\x76\x30", 3));
    EXPECT_TRUE(job.endsWith(QByteArray("\x1b\x64\x04\x1d\x56\x42\x00", 7)));
}

TEST(EscPosStatus, RequestsAreDleEot) {
    EXPECT_EQ(escpos::StatusRequest(1), QByteArray("\x10\x04\x01", 3));
    EXPECT_EQ(escpos::StatusRequest(4), QByteArray("\x10\x04\x04", 3));
}

TEST(EscPosStatus, RepliesDecodeToTheFaultTheStationShows) {
    struct Case {
        unsigned char printer, offline, paper;
        PrinterFault fault;
    };
    const Case cases[] = {
        {0x12, 0x12, 0x12, PrinterFault::None},
        {0x16, 0x12, 0x12, PrinterFault::None},       // drawer pin only
        {0x12, 0x12, 0x1e, PrinterFault::None},       // paper near end still prints
        {0x1a, 0x12, 0x12, PrinterFault::Offline},
        {0x1a, 0x16, 0x12, PrinterFault::CoverOpen},
        {0x1a, 0x32, 0x72, PrinterFault::PaperOut},
        {0x12, 0x12, 0x72, PrinterFault::PaperOut},   // paper sensor alone
        {0x12, 0x52, 0x12, PrinterFault::Offline},    // error stop
        {0x1a, 0x36, 0x72, PrinterFault::CoverOpen},  // cover first: closing it is the fix
    };
    for (const Case& c : cases)
        EXPECT_EQ(escpos::FaultFromStatus(c.printer, c.offline, c.paper), c.fault)
            << int(c.printer) << ' ' << int(c.offline) << ' ' << int(c.paper);
}

TEST(EscPosStatus, OnlyBytesWithTheFixedBitsAreReplies) {
    EXPECT_TRUE(escpos::IsStatusReply(0x12));
    EXPECT_TRUE(escpos::IsStatusReply(0x7e));
    EXPECT_FALSE(escpos::IsStatusReply(0x00));
    EXPECT_FALSE(escpos::IsStatusReply(0x92));  // bit 7 set
    EXPECT_FALSE(escpos::IsStatusReply(0x10));  // an echoed DLE
}
