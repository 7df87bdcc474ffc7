#include "platform/printing/cupscanvas.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace servora {

CupsCanvas::CupsCanvas(QString printerName) : printerName_(std::move(printerName)) {}

void CupsCanvas::deliver(const TicketPage& page) {
    QPrinterInfo info = printerName_.isEmpty() ? QPrinterInfo::defaultPrinter()
                                               : QPrinterInfo::printerInfo(printerName_);
    if (info.isNull())
        throw PrinterError(PrinterFault::NoPrinter,
                           printerName_.isEmpty() ? u"系统没有默认打印机"_s : printerName_);
    if (info.state() == QPrinter::Error)
        throw PrinterError(PrinterFault::SpoolerRefused, info.printerName());

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(u"出品单"_s);
    const int heightDots = TicketPageHeight(page, metrics());
    printer.setPageSize(QPageSize(QSizeF(page.widthDots * 25.4 / kTicketDpi,
                                         heightDots * 25.4 / kTicketDpi),
                                  QPageSize::Millimeter, u"Ticket"_s));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFullPage(true);

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrinterError(PrinterFault::SpoolerRefused, info.printerName());
    // The ticket is drawn in 203 dpi dots; the driver's resolution may differ.
    const double scale = printer.resolution() / static_cast<double>(kTicketDpi);
    painter.scale(scale, scale);
    PaintTicketPage(painter, page, metrics());
    if (!painter.end() || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        throw PrinterError(PrinterFault::SpoolerRefused, info.printerName());
}

}  // namespace servora
