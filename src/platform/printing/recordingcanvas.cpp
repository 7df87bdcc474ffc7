/*
 * Records each document a test draws and imitates a printer that can refuse documents or stay
 * busy. beginDoc opens a Document entry, deliver marks it Ended or Refused, abortDoc marks it
 * Aborted, and every call's name is appended to calls.
 */
#include "platform/printing/recordingcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

void RecordingCanvas::beginDoc() {
    calls << u"beginDoc"_s;
    if (inDoc()) documents.last().state = DocState::Aborted;  // left open, now dropped
    PageCanvas::beginDoc();
    documents.append(Document{});
}

void RecordingCanvas::endDoc() {
    calls << u"endDoc"_s;
    if (inDoc()) documents.last().page = currentPage();
    PageCanvas::endDoc();
}

void RecordingCanvas::abortDoc() {
    calls << u"abortDoc"_s;
    if (inDoc()) {
        documents.last().page = currentPage();
        documents.last().state = DocState::Aborted;
    }
    PageCanvas::abortDoc();
}

bool RecordingCanvas::printing() {
    calls << u"printing"_s;
    // Counts down the busy polls that deliver set.
    if (busyLeft_ > 0) {
        --busyLeft_;
        return true;
    }
    return false;
}

void RecordingCanvas::deliver(const TicketPage&) {
    // The current document's 0-based index; with refuseFrom 2, documents 0 and 1 end and every
    // later one throws the set fault.
    const int index = static_cast<int>(documents.size()) - 1;
    if (refuseWith && index >= refuseFrom) {
        documents.last().state = DocState::Refused;
        throw PrinterError(*refuseWith, u"recording"_s);
    }
    documents.last().state = DocState::Ended;
    busyLeft_ = busyPollsPerDocument;
}

int RecordingCanvas::measureWidth(const TicketFont& font, const QString& text) {
    const int px = TicketPixelSize(font.pointSize);
    int width = 0;
    // Characters from U+2E80 up are full width. At 10 pt the size is 28 dots: '金' adds 28 and 'A'
    // adds (28+1)/2 = 14.
    for (const QChar c : text) width += c.unicode() >= 0x2E80 ? px : (px + 1) / 2;
    return width;
}

int RecordingCanvas::measureHeight(const TicketFont& font, const QString&) {
    const int px = TicketPixelSize(font.pointSize);
    // 28 dots gives 28 + 5 = 33; the text does not matter.
    return px + px / 5;
}

QRect RecordingCanvas::bounds(const TicketPageItem& item) {
    return QRect(item.x, item.y, measureWidth(item.font, item.text), measureHeight(item.font, item.text));
}

QStringList RecordingCanvas::texts(int document) const {
    QStringList out;
    for (const TicketPageItem& item : documents.at(document).page.items)
        if (item.image.isNull()) out << item.text;
    return out;
}

const TicketPageItem* RecordingCanvas::find(int document, const QString& prefix) const {
    for (const TicketPageItem& item : documents.at(document).page.items)
        if (item.image.isNull() && item.text.startsWith(prefix)) return &item;
    return nullptr;
}

}  // namespace servora
