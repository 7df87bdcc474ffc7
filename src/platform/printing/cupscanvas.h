#pragma once

#include <memory>

#include "platform/printing/printspooler.h"
#include "platform/printing/ticketrender.h"

namespace servora {

// A printer of the system's spooler (CUPS): the default printer, or one named. Each
// ticket is one job, a PDF page 80 mm wide and as long as the ticket. The ticket counts as
// printed when the spooler has queued it and answered with a job id.
class CupsCanvas final : public RasterPageCanvas {
public:
    explicit CupsCanvas(QString printerName = {}, std::unique_ptr<PrintSpooler> spooler = {});
    const QString& printerName() const { return printerName_; }
    // The spooler's id of the last ticket queued; 0 before one was.
    int lastJobId() const { return lastJobId_; }

protected:
    void deliver(const TicketPage& page) override;

private:
    QString printerName_;
    std::unique_ptr<PrintSpooler> spooler_;
    int lastJobId_ = 0;
};

}  // namespace servora
