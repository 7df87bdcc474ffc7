/*
 * Records the drawing of one open document as a TicketPage and hands it to the subclass's deliver
 * when the document ends. beginDoc must come first, because textOut, drawImage and endDoc throw
 * PrinterError when no document is open. endDoc and abortDoc both close the document and leave an
 * empty page behind.
 */
#include "platform/printing/ticketpage.h"

using namespace Qt::StringLiterals;

namespace servora {

void PageCanvas::beginDoc() {
    // A document left open by an error is dropped, never printed half-way into the next.
    page_ = TicketPage();
    page_.widthDots = paperWidth();
    inDoc_ = true;
}

void PageCanvas::endDoc() {
    if (!inDoc_) throw PrinterError(PrinterFault::SpoolerRefused, u"没有打开的打印文档"_s);
    inDoc_ = false;
    // The page is taken out and inDoc_ cleared before delivery, so a deliver that throws still
    // leaves the canvas closed with an empty page.
    const TicketPage page = std::move(page_);
    page_ = TicketPage();
    try {
        deliver(page);
    } catch (const PrinterError& e) {
        noteFailure(e);
        throw;
    }
    noteSuccess();
}

void PageCanvas::abortDoc() {
    page_ = TicketPage();
    inDoc_ = false;
}

void PageCanvas::textOut(int x, int y, const QString& text) {
    if (!inDoc_) throw PrinterError(PrinterFault::SpoolerRefused, u"没有打开的打印文档"_s);
    page_.items.append({x, y, text, font_, QImage()});
}

void PageCanvas::drawImage(int x, int y, const QImage& image) {
    if (!inDoc_) throw PrinterError(PrinterFault::SpoolerRefused, u"没有打开的打印文档"_s);
    page_.items.append({x, y, QString(), font_, image});
}

}  // namespace servora
