#pragma once

#include <memory>

#include "platform/printing/escposlink.h"
#include "platform/printing/ticketrender.h"

namespace servora {

struct EscPosTimeouts {
    int connectMs = 2000;
    int statusMs = 1000;  // each DLE EOT answer
    int sendMs = 10000;
};

// An ESC/POS receipt printer reached directly. Before each ticket it asks the printer's
// state (DLE EOT 1, 2 and 4) and refuses to send to a printer that is offline, has its
// cover open or is out of paper; then the ticket goes as a raster picture, fed and cut.
class EscPosCanvas final : public RasterPageCanvas {
public:
    explicit EscPosCanvas(std::unique_ptr<EscPosLink> link, EscPosTimeouts timeouts = {});

    void beginDoc() override;
    bool printing() override { return sending_; }

    // The printer's state as it answers now (None when ready); throws PrinterError when it
    // cannot be reached or does not answer.
    PrinterFault queryStatus();

protected:
    void deliver(const TicketPage& page) override;

private:
    void checkReady();

    std::unique_ptr<EscPosLink> link_;
    EscPosTimeouts timeouts_;
    bool sending_ = false;
};

}  // namespace servora
