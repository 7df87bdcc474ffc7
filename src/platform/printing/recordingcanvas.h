#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <optional>

#include "platform/printing/ticketpage.h"

namespace servora {

// A canvas for tests: keeps every document with every text, its position and font, and
// the sequence of calls. Text measures by a fixed rule, so no fonts are needed: a Chinese
// or full-width character is as wide as the font's size in dots, any other character half
// as wide; the line height is the size in dots plus a fifth. It can be told to refuse
// documents and to stay busy after each one.
class RecordingCanvas final : public PageCanvas {
public:
    enum class DocState { Open, Ended, Aborted, Refused };
    struct Document {
        TicketPage page;
        DocState state = DocState::Open;
    };

    void beginDoc() override;
    void endDoc() override;
    void abortDoc() override;
    bool printing() override;

    // Every document begun, in order.
    QList<Document> documents;
    // "beginDoc", "endDoc", "abortDoc", "printing" in the order they came.
    QStringList calls;

    // endDoc refuses with this fault (from the document numbered refuseFrom on, 0-based).
    std::optional<PrinterFault> refuseWith;
    int refuseFrom = 0;
    // After each document printing() answers true this many times.
    int busyPollsPerDocument = 0;

    // Texts of one document, in drawing order.
    QStringList texts(int document) const;
    // The first item of a document whose text starts with `prefix` (nullptr when none).
    const TicketPageItem* find(int document, const QString& prefix) const;
    // Where a drawn text lies on the page, by the measuring rule above.
    QRect bounds(const TicketPageItem& item);

protected:
    int measureWidth(const TicketFont& font, const QString& text) override;
    int measureHeight(const TicketFont& font, const QString& text) override;
    void deliver(const TicketPage& page) override;

private:
    int busyLeft_ = 0;
};

}  // namespace servora
