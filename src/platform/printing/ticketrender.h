#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>

#include "platform/printing/ticketpage.h"

class QPainter;

namespace servora {

// Turns tickets into pixels at the printer's resolution. Needs a QGuiApplication (fonts).

// The Qt font of a ticket font, sized in dots so that screens and printers agree.
QFont TicketQFont(const TicketFont& font);

// Measures ticket fonts; keeps the few metrics a ticket uses (they are costly to make).
class TicketMetrics {
public:
    int width(const TicketFont& font, const QString& text) { return of(font).horizontalAdvance(text); }
    int lineHeight(const TicketFont& font) { return of(font).height(); }
    int ascent(const TicketFont& font) { return of(font).ascent(); }

private:
    const QFontMetrics& of(const TicketFont& font);
    QHash<QString, QFontMetrics> cache_;
};

// Height of the paper the page needs: down to the bottom of its lowest line, plus a margin.
int TicketPageHeight(const TicketPage& page, TicketMetrics& metrics);

// Draws the page with its top left at the painter's origin, in dots.
void PaintTicketPage(QPainter& painter, const TicketPage& page, TicketMetrics& metrics);

// The page as a white image as wide as its paper and as tall as TicketPageHeight.
QImage RenderTicketImage(const TicketPage& page, TicketMetrics& metrics);

// The canvas base of real outputs: text measures with the fonts that will print.
class RasterPageCanvas : public PageCanvas {
protected:
    int measureWidth(const TicketFont& font, const QString& text) override {
        return metrics_.width(font, text);
    }
    int measureHeight(const TicketFont& font, const QString&) override {
        return metrics_.lineHeight(font);
    }
    TicketMetrics& metrics() { return metrics_; }

private:
    TicketMetrics metrics_;
};

}  // namespace servora
