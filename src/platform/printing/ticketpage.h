#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include "platform/printing/ticketcanvas.h"

namespace servora {

// One thing drawn on a ticket: a text in a font, or a picture.
struct TicketPageItem {
    int x = 0;
    int y = 0;
    QString text;
    TicketFont font;
    QImage image;  // set for pictures; text is empty then
};

// A document as drawn: what goes where. Outputs render it when the document ends, so the
// paper is exactly as long as the ticket.
struct TicketPage {
    QList<TicketPageItem> items;
    int widthDots = kTicketWidthDots;  // the paper it was drawn for
};

// A canvas that keeps the drawing of the open document as a TicketPage and hands it to its
// output when the document ends. Outputs say how text measures and what delivery means.
class PageCanvas : public TicketCanvas {
public:
    void beginDoc() override;
    void endDoc() override;
    void abortDoc() override;
    bool inDoc() const override { return inDoc_; }
    bool printing() override { return false; }

    void setFontName(const QString& face) override { font_.face = face; }
    void setFontSize(int pointSize) override { font_.pointSize = pointSize; }
    void setBold(bool bold) override { font_.bold = bold; }
    TicketFont font() const override { return font_; }

    void textOut(int x, int y, const QString& text) override;
    void drawImage(int x, int y, const QImage& image) override;
    int textWidth(const QString& text) override { return measureWidth(font_, text); }
    int textHeight(const QString& text) override { return measureHeight(font_, text); }

protected:
    virtual int measureWidth(const TicketFont& font, const QString& text) = 0;
    virtual int measureHeight(const TicketFont& font, const QString& text) = 0;
    // Sends the finished document; throws PrinterError when it is not taken.
    virtual void deliver(const TicketPage& page) = 0;
    const TicketPage& currentPage() const { return page_; }

private:
    TicketFont font_;
    TicketPage page_;
    bool inDoc_ = false;
};

}  // namespace servora
