#pragma once

#include "platform/report/reportprinter.h"

namespace servora {

class TicketCanvas;

// Prints reports on the station's ticket printer (CUPS, ESC/POS raster or folder, whichever
// the station's canvas is): each page is rendered at the ticket resolution and handed over
// as one document, fitted to the width of the canvas's paper. The canvas's
// PrinterError reaches the caller.
class CanvasReportPrinter final : public ReportPrinter {
public:
    explicit CanvasReportPrinter(TicketCanvas& canvas) : canvas_(canvas) {}
    void printReport(ReportEngine& report) override;

private:
    TicketCanvas& canvas_;
};

}  // namespace servora
