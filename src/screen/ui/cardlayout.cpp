/*
 * Lays cards out into pages of columns for the screen, and supplies the fonts and line texts the
 * view draws with. LayoutCards measures each card's height from its wrapped item lines and cuts a
 * card taller than the area. It then drops the card under the shortest column, and starts a new
 * page when the card won't fit there. The item rects it returns are both drawing areas and tap
 * targets, so painting and tap handling depend on the same layout.
 */
#include "screen/ui/cardlayout.h"

#include <QFontMetrics>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Breaks `text` into lines no wider than `width`, at least one character each.
QStringList wrap(const QString& text, const QFontMetrics& fm, int width) {
    // Text that fits is returned whole, which skips the per-character measuring.
    if (fm.horizontalAdvance(text) <= width) return {text};
    QStringList lines;
    QString line;
    int used = 0;
    for (const QChar c : text) {
        const int advance = fm.horizontalAdvance(c);
        // A character opens a new line only when the current line is non-empty, so a character
        // wider than `width` still gets a line of its own.
        if (!line.isEmpty() && used + advance > width) {
            lines << line;
            line.clear();
            used = 0;
        }
        line += c;
        used += advance;
    }
    // Keeps the last partial line, and makes sure at least one line is returned.
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

QFont ScreenFont(int pixelSize, bool bold) {
    QFont f(u"Noto Sans CJK SC"_s);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

CardMetrics CardMetrics::standard() {
    CardMetrics m;
    m.room = ScreenFont(34, true);
    m.age = ScreenFont(26, true);
    m.small = ScreenFont(17);
    m.item = ScreenFont(23);
    return m;
}

QString ItemLineText(const ScreenItem& item) {
    return item.quantity + item.unit + u"  "_s + item.name.trimmed();
}

QString ItemExtraText(const ScreenItem& item) {
    QStringList parts;
    if (!item.flavour.trimmed().isEmpty()) parts << u"口味: "_s + item.flavour.trimmed();
    if (!item.note.trimmed().isEmpty()) parts << u"备注: "_s + item.note.trimmed();
    return parts.join(u"  "_s);
}

CardPages LayoutCards(const QList<ScreenCard>& cards, const QSize& area, const CardMetrics& m) {
    CardPages out;
    // As many minCardWidth cards as fit with gaps between them, never fewer than 1. For example,
    // width 1290 with min 300 and gap 10 gives (1290+10)/310 = 4 columns, each (1290-30)/4 = 315
    // wide.
    out.columns = std::max(1, (area.width() + m.gap) / (m.minCardWidth + m.gap));
    const int cardWidth = (area.width() - (out.columns - 1) * m.gap) / out.columns;
    const int textWidth = cardWidth - 2 * m.padding - 36;  // room on the right for the "退" mark
    const QFontMetrics itemFm(m.item);
    const QFontMetrics smallFm(m.small);
    const int lineText = itemFm.height();

    QList<int> bottoms(out.columns, 0);
    QList<PlacedCard> page;
    const auto newPage = [&] {
        out.pages << page;
        page.clear();
        std::fill(bottoms.begin(), bottoms.end(), 0);
    };
    for (int index = 0; index < cards.size(); ++index) {
        const ScreenCard& card = cards[index];
        PlacedCard placed;
        placed.cardId = card.id;
        placed.index = index;
        // Lines and their heights.
        int height = m.headerHeight + m.infoHeight + m.padding;
        for (const ScreenItem& item : card.items) {
            PlacedItem line;
            line.itemId = item.itemId;
            line.lines = wrap(ItemLineText(item), itemFm, textWidth);
            line.extra = ItemExtraText(item);
            // Each item is at least lineHeight high; wrapped text needs one font height per line
            // plus 8 pixels.
            int h = std::max(m.lineHeight, int(line.lines.size()) * lineText + 8);
            if (!line.extra.isEmpty()) {
                if (smallFm.horizontalAdvance(line.extra) > textWidth)
                    line.extra = smallFm.elidedText(line.extra, Qt::ElideRight, textWidth);
                h += m.extraHeight;
            }
            line.rect = QRect(0, height, cardWidth, h);
            height += h;
            placed.items << line;
        }
        height += m.padding;
        // Too tall for any page: cut after the lines that fit, with a line that says so.
        if (height > area.height()) {
            // Items are dropped from the end until the last one ends above `room`, leaving a
            // lineHeight row below it for the note CardsView draws about the lines not shown.
            const int room = area.height() - m.lineHeight - m.padding;
            while (!placed.items.isEmpty() && placed.items.last().rect.bottom() > room) placed.items.removeLast();
            height = (placed.items.isEmpty() ? m.headerHeight + m.infoHeight + m.padding
                                             : placed.items.last().rect.bottom() + 1) +
                     m.lineHeight + m.padding;
        }
        // Picks the column whose bottom is lowest. A card moves to a new page only when that
        // column already holds a card, so a page never stays empty.
        int column = int(std::min_element(bottoms.begin(), bottoms.end()) - bottoms.begin());
        if (bottoms[column] > 0 && bottoms[column] + height > area.height()) {
            newPage();
            column = 0;
        }
        const int x = column * (cardWidth + m.gap);
        const int y = bottoms[column];
        placed.rect = QRect(x, y, cardWidth, height);
        placed.header = QRect(x, y, cardWidth, m.headerHeight);
        // Item rects were built relative to the card's top-left corner; they move with the card so
        // tapAt can test them in view coordinates.
        for (PlacedItem& line : placed.items) line.rect.translate(x, y);
        bottoms[column] = y + height + m.gap;
        page << placed;
    }
    // An empty card list still yields one empty page, so page 0 always exists after layout.
    if (!page.isEmpty() || out.pages.isEmpty()) out.pages << page;
    return out;
}

}  // namespace servora
