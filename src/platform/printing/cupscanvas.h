#pragma once

#include "platform/printing/ticketrender.h"

namespace servora {

// A printer of the system's spooler (CUPS): the default printer, or one named. Each
// ticket is one job on paper as wide as the canvas's paper and as long as the ticket.
class CupsCanvas final : public RasterPageCanvas {
public:
    explicit CupsCanvas(QString printerName = {});
    const QString& printerName() const { return printerName_; }

protected:
    void deliver(const TicketPage& page) override;

private:
    QString printerName_;
};

}  // namespace servora
