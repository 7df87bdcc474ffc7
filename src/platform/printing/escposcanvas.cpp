#include "platform/printing/escposcanvas.h"

#include "platform/printing/escposcommands.h"

using namespace Qt::StringLiterals;

namespace servora {

EscPosCanvas::EscPosCanvas(std::unique_ptr<EscPosLink> link, EscPosTimeouts timeouts)
    : link_(std::move(link)), timeouts_(timeouts) {}

void EscPosCanvas::beginDoc() {
    // Waits inside a job serve timers; a second job must not start on the same wire.
    if (sending_) throw PrinterError(PrinterFault::SpoolerRefused, u"上一张单还在发送"_s);
    PageCanvas::beginDoc();
}

void EscPosCanvas::checkReady() {
    link_->discardInput();
    unsigned char replies[3] = {0, 0, 0};
    const int requests[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        link_->write(escpos::StatusRequest(requests[i]), timeouts_.statusMs);
        const std::optional<unsigned char> reply = link_->readByte(timeouts_.statusMs);
        if (!reply) throw PrinterError(PrinterFault::NoAnswer, link_->where());
        if (!escpos::IsStatusReply(*reply))
            throw PrinterError(PrinterFault::NoAnswer,
                               link_->where() + u": 无法识别的应答 0x"_s +
                                   QString::number(*reply, 16).rightJustified(2, u'0'));
        replies[i] = *reply;
    }
    const PrinterFault fault = escpos::FaultFromStatus(replies[0], replies[1], replies[2]);
    if (fault != PrinterFault::None) throw PrinterError(fault, link_->where());
}

PrinterFault EscPosCanvas::queryStatus() {
    struct Close {
        EscPosLink& link;
        ~Close() { link.close(); }
    };
    link_->open(timeouts_.connectMs);
    Close closer{*link_};
    try {
        checkReady();
    } catch (const PrinterError& e) {
        if (e.fault() == PrinterFault::CoverOpen || e.fault() == PrinterFault::PaperOut ||
            e.fault() == PrinterFault::Offline)
            return e.fault();
        throw;
    }
    return PrinterFault::None;
}

void EscPosCanvas::deliver(const TicketPage& page) {
    const QByteArray job = escpos::TicketJob(RenderTicketImage(page, metrics()));
    sending_ = true;
    struct Done {
        EscPosCanvas& canvas;
        ~Done() {
            canvas.link_->close();
            canvas.sending_ = false;
        }
    } done{*this};
    link_->open(timeouts_.connectMs);
    checkReady();
    link_->write(job, timeouts_.sendMs);
}

}  // namespace servora
