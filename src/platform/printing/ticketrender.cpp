#include "platform/printing/ticketrender.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace servora {

namespace {
constexpr int kBottomMarginDots = 16;
}  // namespace

QFont TicketQFont(const TicketFont& font) {
    QFont f(font.face);
    f.setPixelSize(std::max(1, TicketPixelSize(font.pointSize)));
    f.setBold(font.bold);
    // Tickets need no shaping; unshaped glyphs are the font's own characters, which keeps
    // the text of PDF tickets exact (shaped digits after a letter had no character).
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

const QFontMetrics& TicketMetrics::of(const TicketFont& font) {
    const QString key = font.face + u'|' + QString::number(font.pointSize) + u'|' +
                        (font.bold ? u'b' : u'n');
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.insert(key, QFontMetrics(TicketQFont(font)));
    return *it;
}

int TicketPageHeight(const TicketPage& page, TicketMetrics& metrics) {
    int bottom = 0;
    for (const TicketPageItem& item : page.items) {
        const int h = item.image.isNull() ? metrics.lineHeight(item.font) : item.image.height();
        bottom = std::max(bottom, item.y + h);
    }
    return std::max(1, bottom + kBottomMarginDots);
}

void PaintTicketPage(QPainter& painter, const TicketPage& page, TicketMetrics& metrics) {
    painter.setPen(Qt::black);
    for (const TicketPageItem& item : page.items) {
        if (!item.image.isNull()) {
            painter.drawImage(QPoint(item.x, item.y), item.image);
            continue;
        }
        painter.setFont(TicketQFont(item.font));
        // Canvas positions are the top left of the text; Qt draws on the baseline.
        painter.drawText(QPoint(item.x, item.y + metrics.ascent(item.font)), item.text);
    }
}

QImage RenderTicketImage(const TicketPage& page, TicketMetrics& metrics) {
    QImage image(page.widthDots, TicketPageHeight(page, metrics), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kTicketDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintTicketPage(painter, page, metrics);
    painter.end();
    return image;
}

}  // namespace servora
