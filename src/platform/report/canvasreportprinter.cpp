#include "platform/report/canvasreportprinter.h"

#include "platform/printing/ticketcanvas.h"
#include "platform/report/reportengine.h"

namespace servora {

void CanvasReportPrinter::printReport(ReportEngine& report) {
    const QList<QImage> pages = report.renderImages(kTicketDpi);
    for (const QImage& page : pages) {
        const QImage fitted = page.width() > kTicketWidthDots
                                  ? page.scaledToWidth(kTicketWidthDots, Qt::SmoothTransformation)
                                  : page;
        canvas_.beginDoc();
        try {
            canvas_.drawImage(0, 0, fitted);
            canvas_.endDoc();
        } catch (...) {
            if (canvas_.inDoc()) canvas_.abortDoc();
            throw;
        }
    }
}

}  // namespace servora
