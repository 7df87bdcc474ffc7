/*
 * Paints the status-bar connection badges and the ribbon command pictures with QPainter on
 * transparent square pixmaps. Every coordinate is a fraction of the size s, so each shape scales
 * with the requested size; for a 40 px icon, s * 0.25 is 10 px. Connection pictures draw a filled
 * disc through paintBadge, then a white round-capped mark. Command pictures draw in one ink colour
 * and switch to an accent or state pen for their second part.
 */
#include "shell/stationicons.h"

#include <QPainter>
#include <QPainterPath>

namespace servora {

namespace {

QPixmap blank(int size) {
    // A new QPixmap has uninitialised content. Filling it transparent keeps the area outside the
    // drawn shapes see-through.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A round badge in the state's colour with a white mark: a check, a cross or a "T".
void paintBadge(QPainter& p, int size, const QColor& colour) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    // The rectangle is inset half a pixel and shrunk by one, so the 1 px outline stays inside the
    // pixmap: at size 16 it spans 0.5 to 15.5.
    p.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
}

}  // namespace

QPixmap connectionPixmap(ConnectionIcon state, int size) {
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    const qreal s = size;
    // The mark is an eighth of the size wide but never thinner than 1.5. At 16 px it is 2 px wide;
    // any size under 12 gets 1.5.
    QPen mark(Qt::white, std::max(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (state) {
        case ConnectionIcon::Live: {
            paintBadge(p, size, QColor(0x2e, 0x9d, 0x46));
            p.setPen(mark);
            QPainterPath tick;
            // The tick runs down-right, then up-right. At 16 px it goes from (4.32, 8.32) to
            // (7.04, 11.2) and on to (11.84, 5.12).
            tick.moveTo(s * 0.27, s * 0.52);
            tick.lineTo(s * 0.44, s * 0.70);
            tick.lineTo(s * 0.74, s * 0.32);
            p.drawPath(tick);
            break;
        }
        case ConnectionIcon::Disconnected:
            paintBadge(p, size, QColor(0xc6, 0x28, 0x28));
            p.setPen(mark);
            // Two diagonals between 0.32 and 0.68 of the size form a cross centred on the badge.
            p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
            p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
            break;
        case ConnectionIcon::Training:
            paintBadge(p, size, QColor(0xef, 0x8f, 0x00));
            p.setPen(mark);
            // A crossbar at 0.30 of the height and a stem down its middle, from 0.30 to 0.72, make
            // the "T".
            p.drawLine(QPointF(s * 0.30, s * 0.30), QPointF(s * 0.70, s * 0.30));
            p.drawLine(QPointF(s * 0.50, s * 0.30), QPointF(s * 0.50, s * 0.72));
            break;
    }
    return pixmap;
}

QIcon commandIcon(CommandGlyph glyph, int size) {
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QColor ink(0x1f, 0x4e, 0x8c);
    const QColor accent(0xe0, 0x7b, 0x1a);
    // The stroke is a fourteenth of the size: about 2.9 px at the default 40 and about 1.7 px at
    // 24.
    QPen pen(ink, s / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // sheet fills a light rounded page, then rules lines from 30% of its height every 18% up to
    // 85%: four lines at 0.30, 0.48, 0.66 and 0.84 of h. It then resets the brush, so shapes drawn
    // after it, such as the out-of-stock circle, stay unfilled.
    auto sheet = [&](qreal x, qreal y, qreal w, qreal h) {
        p.setBrush(QColor(0xf4, 0xf7, 0xfb));
        p.drawRoundedRect(QRectF(x, y, w, h), s / 16, s / 16);
        p.setBrush(Qt::NoBrush);
        for (qreal ly = y + h * 0.3; ly < y + h * 0.85; ly += h * 0.18)
            p.drawLine(QPointF(x + w * 0.2, ly), QPointF(x + w * 0.8, ly));
    };
    switch (glyph) {
        case CommandGlyph::Transfer:
            p.drawLine(QPointF(s * 0.15, s * 0.35), QPointF(s * 0.8, s * 0.35));
            p.drawLine(QPointF(s * 0.65, s * 0.2), QPointF(s * 0.8, s * 0.35));
            p.setPen(QPen(accent, s / 14, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.85, s * 0.65), QPointF(s * 0.2, s * 0.65));
            p.drawLine(QPointF(s * 0.35, s * 0.8), QPointF(s * 0.2, s * 0.65));
            break;
        case CommandGlyph::ProfitLoss:
            sheet(s * 0.18, s * 0.1, s * 0.64, s * 0.8);
            p.setPen(QPen(accent, s / 12, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.58, s * 0.62), QPointF(s * 0.78, s * 0.62));
            p.drawLine(QPointF(s * 0.68, s * 0.52), QPointF(s * 0.68, s * 0.72));
            break;
        case CommandGlyph::Stock:
            for (int i = 0; i < 3; ++i) {
                // Bar i starts at x 0.14 + 0.25·i with its top at 0.6 − 0.15·i, and its height
                // grows by 0.15 per bar. Every bottom therefore stays at 0.88 while the bars rise
                // left to right. Only the last bar is filled with the accent.
                p.setBrush(i == 2 ? accent : QColor(0xd6, 0xe4, 0xf5));
                p.drawRect(QRectF(s * (0.14 + i * 0.25), s * (0.6 - i * 0.15), s * 0.2,
                                  s * (0.28 + i * 0.15)));
            }
            break;
        case CommandGlyph::OutOfStock:
            sheet(s * 0.15, s * 0.12, s * 0.55, s * 0.75);
            p.setPen(QPen(QColor(0xc6, 0x28, 0x28), s / 12, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(QRectF(s * 0.55, s * 0.55, s * 0.34, s * 0.34));
            p.drawLine(QPointF(s * 0.6, s * 0.84), QPointF(s * 0.84, s * 0.6));
            break;
        case CommandGlyph::RoomChange:
            p.drawRect(QRectF(s * 0.1, s * 0.3, s * 0.3, s * 0.45));
            p.drawRect(QRectF(s * 0.6, s * 0.3, s * 0.3, s * 0.45));
            p.setPen(QPen(accent, s / 14, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.42, s * 0.52), QPointF(s * 0.58, s * 0.52));
            p.drawLine(QPointF(s * 0.52, s * 0.44), QPointF(s * 0.58, s * 0.52));
            p.drawLine(QPointF(s * 0.52, s * 0.60), QPointF(s * 0.58, s * 0.52));
            break;
        case CommandGlyph::ReturnSignOff:
            sheet(s * 0.15, s * 0.1, s * 0.6, s * 0.78);
            p.setPen(QPen(QColor(0x2e, 0x9d, 0x46), s / 11, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.5, s * 0.7), QPointF(s * 0.62, s * 0.82));
            p.drawLine(QPointF(s * 0.62, s * 0.82), QPointF(s * 0.88, s * 0.52));
            break;
        case CommandGlyph::Report:
            sheet(s * 0.2, s * 0.08, s * 0.6, s * 0.84);
            break;
        case CommandGlyph::Update:
            // Qt arc angles are in sixteenths of a degree. A 280° sweep starting at 30° leaves an
            // 80° gap in the circle.
            p.drawArc(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64), 30 * 16, 280 * 16);
            p.setPen(QPen(accent, s / 12, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.5, s * 0.3), QPointF(s * 0.5, s * 0.62));
            p.drawLine(QPointF(s * 0.38, s * 0.5), QPointF(s * 0.5, s * 0.62));
            p.drawLine(QPointF(s * 0.62, s * 0.5), QPointF(s * 0.5, s * 0.62));
            break;
        case CommandGlyph::Password:
            p.drawEllipse(QRectF(s * 0.12, s * 0.3, s * 0.34, s * 0.34));
            p.drawLine(QPointF(s * 0.46, s * 0.47), QPointF(s * 0.88, s * 0.47));
            p.drawLine(QPointF(s * 0.76, s * 0.47), QPointF(s * 0.76, s * 0.62));
            p.drawLine(QPointF(s * 0.86, s * 0.47), QPointF(s * 0.86, s * 0.58));
            break;
        case CommandGlyph::Exit:
            p.drawRect(QRectF(s * 0.15, s * 0.12, s * 0.42, s * 0.76));
            p.setPen(QPen(QColor(0xc6, 0x28, 0x28), s / 14, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.45, s * 0.5), QPointF(s * 0.9, s * 0.5));
            p.drawLine(QPointF(s * 0.75, s * 0.35), QPointF(s * 0.9, s * 0.5));
            p.drawLine(QPointF(s * 0.75, s * 0.65), QPointF(s * 0.9, s * 0.5));
            break;
        case CommandGlyph::Query:
            p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.45));
            p.setPen(QPen(accent, s / 10, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.55, s * 0.55), QPointF(s * 0.85, s * 0.85));
            break;
        case CommandGlyph::Pause:
            p.setBrush(ink);
            // The corner radius of 2 is in pixels and does not scale with the size.
            p.drawRoundedRect(QRectF(s * 0.25, s * 0.2, s * 0.15, s * 0.6), 2, 2);
            p.drawRoundedRect(QRectF(s * 0.6, s * 0.2, s * 0.15, s * 0.6), 2, 2);
            break;
        case CommandGlyph::Resume: {
            p.setBrush(QColor(0x2e, 0x7d, 0x32));
            // The triangle points right, with its apex at mid-height at 0.82 of the width.
            const QPointF play[] = {{s * 0.28, s * 0.18}, {s * 0.82, s * 0.5}, {s * 0.28, s * 0.82}};
            p.drawPolygon(play, 3);
            break;
        }
    }
    return QIcon(pixmap);
}

}  // namespace servora
