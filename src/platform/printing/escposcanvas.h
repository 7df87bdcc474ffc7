#pragma once

#include <memory>

#include "platform/printing/escposlink.h"
#include "platform/printing/ticketrender.h"

namespace servora {

struct EscPosTimeouts {
    int connectMs = 2000;
    int statusMs = 1000;  // each DLE EOT answer
    // How long the printer may take to confirm a ticket (the station's
    // PrinterAcceptTimeout), plus the time the job's bytes need at the slowest rate a
    // receipt printer takes them.
    int acceptMs = 15000;
    int slowestBytesPerSecond = 16 * 1024;

    // The deadline of one job of `bytes` bytes, from the first byte sent to the answer.
    int jobDeadlineMs(qsizetype bytes) const;
};

// An ESC/POS receipt printer reached directly. Before each ticket it asks the printer's
// state (DLE EOT 1, 2 and 4) and refuses to send to a printer that is offline, has its
// cover open or is out of paper. The ticket goes as a raster picture, fed and cut, followed
// by a paper-sensor request (GS r 1) that the printer answers only after it has processed
// the ticket: the ticket counts as printed when that answer comes in time and shows paper.
// A write-only printer port counts a ticket once every byte is written and drained.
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
    void waitForAcceptance(int timeoutMs);

    std::unique_ptr<EscPosLink> link_;
    EscPosTimeouts timeouts_;
    bool sending_ = false;
};

}  // namespace servora
