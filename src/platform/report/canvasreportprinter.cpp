#include "platform/report/canvasreportprinter.h"

#include <algorithm>

#include "platform/printing/ticketcanvas.h"
#include "platform/report/reportengine.h"

namespace servora {

void CanvasReportPrinter::printReport(ReportEngine& report) {
    // A page wider than the paper (a 72 mm receipt design on 58 mm paper) is laid out at a
    // lower resolution so that it fits, and its text stays sharp.
    const int paper = canvas_.paperWidth();
    const double widthMm = report.design().page.width;
    const double dpi = widthMm > 0 ? std::min<double>(kTicketDpi, paper * 25.4 / widthMm) : kTicketDpi;
    const QList<QImage> pages = report.renderImages(dpi);
    for (const QImage& page : pages) {
        const QImage fitted =
            page.width() > paper ? page.scaledToWidth(paper, Qt::SmoothTransformation) : page;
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
