/*
 * Builds ESC/POS byte sequences and reads the printer's one-byte answers. A ticket job is ESC @,
 * then the picture in GS v 0 bands, then feed and cut. The status and acceptance helpers classify
 * single reply bytes by fixed bit masks.
 */
#include "platform/printing/escposcommands.h"

namespace servora::escpos {

namespace {
constexpr char kEsc = 0x1b;
constexpr char kGs = 0x1d;
constexpr char kDle = 0x10;
constexpr char kEot = 0x04;
}  // namespace

QByteArray Initialize() {
    const char bytes[] = {kEsc, '@'};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray RasterImage(const QImage& source) {
    if (source.isNull()) return {};
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    // Rows are padded to whole bytes: width 570 gives 72 bytes, and the last 6 bits stay clear.
    const int bytesPerRow = (width + 7) / 8;
    QByteArray out;
    // This reserves the pixel bytes plus an 8-byte header for each band.
    out.reserve((bytesPerRow * grey.height()) + 8 * (grey.height() / kMaxBandRows + 1));
    for (int top = 0; top < grey.height(); top += kMaxBandRows) {
        // Example: 2000 rows go as bands of 960, 960 and 80.
        const int rows = std::min(kMaxBandRows, grey.height() - top);
        out.append(kGs).append('v').append('0').append(char(0));
        // Width in bytes and height in rows each go as a low byte then a high byte.
        out.append(char(bytesPerRow & 0xff)).append(char(bytesPerRow >> 8));
        out.append(char(rows & 0xff)).append(char(rows >> 8));
        for (int y = top; y < top + rows; ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int bx = 0; bx < bytesPerRow; ++bx) {
                uchar bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = bx * 8 + bit;
                    // Pixels past the image width are left unset, so padding never prints.
                    if (x < width && line[x] < 128) bits |= uchar(0x80 >> bit);
                }
                out.append(char(bits));
            }
        }
    }
    return out;
}

QByteArray FeedAndCut() {
    const char bytes[] = {kEsc, 'd', 4, kGs, 'V', 66, 0};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray TicketJob(const QImage& image) {
    return Initialize() + RasterImage(image) + FeedAndCut();
}

QByteArray AcceptanceRequest() {
    const char bytes[] = {kGs, 'r', 1};
    return QByteArray(bytes, sizeof bytes);
}

// Masks bits 4 and 7, which must both be clear.
bool IsAcceptanceReply(unsigned char byte) { return (byte & 0x90) == 0; }

bool AcceptanceShowsPaperOut(unsigned char byte) { return (byte & 0x0c) != 0; }

QByteArray StatusRequest(int n) {
    const char bytes[] = {kDle, kEot, static_cast<char>(n)};
    return QByteArray(bytes, sizeof bytes);
}

// Masks bits 0, 1, 4 and 7, and requires exactly bits 1 and 4.
bool IsStatusReply(unsigned char byte) { return (byte & 0x93) == 0x12; }

PrinterFault FaultFromStatus(unsigned char printer, unsigned char offlineCause,
                             unsigned char paperSensor) {
    // Checks run in order, so cover open wins over paper out, which wins over offline.
    if (offlineCause & 0x04) return PrinterFault::CoverOpen;
    if ((offlineCause & 0x20) || (paperSensor & 0x60)) return PrinterFault::PaperOut;
    if ((printer & 0x08) || (offlineCause & 0x40)) return PrinterFault::Offline;
    return PrinterFault::None;
}

}  // namespace servora::escpos
