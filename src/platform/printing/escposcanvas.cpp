/*
 * Drives one ESC/POS printer through an EscPosLink. deliver renders the ticket, opens the link,
 * checks the three status replies, sends the job with an acceptance request, and waits for that
 * answer. A write-only port skips the questions. sending_ marks a job in flight so that beginDoc
 * refuses a second one re-entered from a wait.
 */
#include "platform/printing/escposcanvas.h"

#include <QDeadlineTimer>

#include "platform/printing/escposcommands.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Time left of a deadline, at least a millisecond so that a wait still looks once.
int left(const QDeadlineTimer& deadline) {
    // remainingTime() is -1 for a deadline that never expires, so it too becomes 1 ms.
    return static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
}

// Closing in order after a job ends the link for nothing more than a moment.
constexpr int kFinishMs = 2000;

}  // namespace

int EscPosTimeouts::jobDeadlineMs(qsizetype bytes) const {
    // Clamping the rate to at least 1 avoids dividing by zero.
    const qint64 rate = std::max(1, slowestBytesPerSecond);
    // Example: 163840 bytes at 16384 bytes per second add 10000 ms to 15000, giving 25000 ms,
    // capped at ten minutes.
    const qint64 total = acceptMs + bytes * 1000 / rate;
    return static_cast<int>(std::min<qint64>(total, 600000));
}

EscPosCanvas::EscPosCanvas(std::unique_ptr<EscPosLink> link, EscPosTimeouts timeouts)
    : link_(std::move(link)), timeouts_(timeouts) {}

void EscPosCanvas::beginDoc() {
    // Waits inside a job serve timers; a second job must not start on the same wire.
    if (sending_) throw PrinterError(PrinterFault::SpoolerRefused, u"上一张单还在发送"_s);
    PageCanvas::beginDoc();
}

void EscPosCanvas::checkReady() {
    // Stale bytes from an earlier job are dropped so that none is taken as a status reply.
    link_->discardInput();
    unsigned char replies[3] = {0, 0, 0};
    const int requests[3] = {1, 2, 4};
    // Replies are kept in request order: printer, offline cause, paper sensor. Each request waits
    // its own statusMs.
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

void EscPosCanvas::waitForAcceptance(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const std::optional<unsigned char> reply = link_->readByte(left(deadline));
        if (!reply) break;
        // Anything else (a late real-time answer) is not the answer to the ticket.
        if (!escpos::IsAcceptanceReply(*reply)) continue;
        if (escpos::AcceptanceShowsPaperOut(*reply))
            throw PrinterError(PrinterFault::PaperOut, link_->where() + u": 出品单没有打完"_s);
        return;
    }
    throw PrinterError(PrinterFault::NoAnswer, link_->where() + u": 打印机没有确认打完出品单"_s);
}

PrinterFault EscPosCanvas::queryStatus() {
    struct Close {
        EscPosLink& link;
        ~Close() { link.close(); }
    };
    link_->open(timeouts_.connectMs);
    Close closer{*link_};
    if (!link_->canAnswer())
        throw PrinterError(PrinterFault::NoAnswer, link_->where() + u": 只能写入的打印口,无法查询状态"_s);
    try {
        checkReady();
    } catch (const PrinterError& e) {
        // Only these three faults are a state the printer reported. Others mean it could not be
        // asked, so they are rethrown.
        if (e.fault() == PrinterFault::CoverOpen || e.fault() == PrinterFault::PaperOut ||
            e.fault() == PrinterFault::Offline)
            return e.fault();
        throw;
    }
    return PrinterFault::None;
}

void EscPosCanvas::deliver(const TicketPage& page) {
    // The job is built before sending_ is set, so a rendering failure leaves the canvas free.
    const QByteArray job = escpos::TicketJob(RenderTicketImage(page, metrics()));
    sending_ = true;
    struct Done {
        EscPosCanvas& canvas;
        bool finished = false;
        ~Done() {
            // The link is closed only when the job failed. finish() closes it otherwise.
            if (!finished) canvas.link_->close();
            canvas.sending_ = false;
        }
    } done{*this};
    link_->open(timeouts_.connectMs);
    if (!link_->canAnswer()) {
        // A port that cannot answer spends one deadline on both the write and the drain.
        const QDeadlineTimer deadline(timeouts_.jobDeadlineMs(job.size()));
        link_->write(job, left(deadline));
        done.finished = true;
        link_->finish(left(deadline));
        return;
    }
    checkReady();
    // The deadline starts after the status checks, so slow replies do not shorten the job's time.
    const QDeadlineTimer deadline(timeouts_.jobDeadlineMs(job.size()));
    link_->write(job + escpos::AcceptanceRequest(), left(deadline));
    waitForAcceptance(left(deadline));
    // This is set before finish, so a failing finish is not followed by a second close.
    done.finished = true;
    link_->finish(kFinishMs);
}

}  // namespace servora
