/*
 * Converts point sizes to printer dots, and turns a PrinterFault with its detail into the message
 * a PrinterError carries.
 */
#include "platform/printing/ticketcanvas.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace servora {

int TicketPixelSize(int pointSize) {
    // Rounded to the nearest dot: 10 pt is 10 × 203 / 72 ≈ 28.19, so 28 dots.
    return static_cast<int>(std::lround(pointSize * static_cast<double>(kTicketDpi) / 72.0));
}

QString PrinterFaultText(PrinterFault fault) {
    switch (fault) {
        case PrinterFault::None: return u"打印机正常"_s;
        case PrinterFault::NoPrinter: return u"没有可用的打印机"_s;
        case PrinterFault::Offline: return u"打印机离线"_s;
        case PrinterFault::CoverOpen: return u"打印机上盖打开"_s;
        case PrinterFault::PaperOut: return u"打印机缺纸"_s;
        case PrinterFault::NoAnswer: return u"打印机没有应答"_s;
        case PrinterFault::SpoolerRefused: return u"打印机拒绝了打印任务"_s;
        case PrinterFault::Interrupted: return u"打印中断,出品单没有打完"_s;
    }
    // Reached only for a value outside the enumerators, and gives an empty text.
    return {};
}

namespace {
QString faultWithDetail(PrinterFault fault, const QString& detail) {
    const QString words = PrinterFaultText(fault);
    return detail.isEmpty() ? words : words + u" ("_s + detail + u')';
}
}  // namespace

// what() and text() hold the same words; an empty detail leaves off the brackets.
PrinterError::PrinterError(PrinterFault fault, const QString& detail)
    : std::runtime_error(faultWithDetail(fault, detail).toStdString()),
      fault_(fault),
      text_(faultWithDetail(fault, detail)) {}

}  // namespace servora
