/*
 * Draws the current page of cards laid out by LayoutCards and turns taps into bump or strike
 * requests. setCards and resizes rebuild the pages and clamp the page index. paintEvent and tapAt
 * both read the same pages_, so the areas tested for taps are the ones drawn. A half-second timer
 * toggles the flash phase and repaints, which also refreshes the age texts. Taps pass through two
 * TapGuards built on the clock, one for bumps and one for strikes.
 */
#include "screen/ui/cardsview.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Only Overdue depends on flashOn, alternating between two shades on each timer tick.
QColor headerColour(CardAge age, bool flashOn) {
    switch (age) {
        case CardAge::Fresh: return QColor(0x2e, 0x7d, 0x32);
        case CardAge::Warn: return QColor(0xff, 0xa0, 0x00);
        case CardAge::Late: return QColor(0xd3, 0x2f, 0x2f);
        case CardAge::Overdue: return flashOn ? QColor(0xff, 0x17, 0x44) : QColor(0x5d, 0x10, 0x10);
    }
    // Reached only for a value outside the four listed cases.
    return Qt::darkGray;
}

// Black text on the Warn colour, white on the others.
QColor headerText(CardAge age) { return age == CardAge::Warn ? QColor(Qt::black) : QColor(Qt::white); }

}  // namespace

CardsView::CardsView(const Clock& clock, QWidget* parent)
    : QWidget(parent), clock_(clock), bumpGuard_(clock), strikeGuard_(clock) {
    setObjectName(u"cards"_s);
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The age clocks move and overdue cards flash.
    tick_.setInterval(500);
    connect(&tick_, &QTimer::timeout, this, [this] {
        flashOn_ = !flashOn_;
        update();
    });
    tick_.start();
}

void CardsView::setCards(const QList<ScreenCard>& cards, const ScreenTimes& times) {
    cards_ = cards;
    times_ = times;
    relayout();
}

void CardsView::setPage(int page) {
    // Clamps to the existing pages, giving 0 when there are none.
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    emit pagesChanged();
    update();
}

int CardsView::offPage() const {
    if (pages_.pages.isEmpty()) return 0;
    // All cards minus those on the current page; for example, 12 cards with 8 on the shown page
    // gives 4.
    return int(cards_.size() - pages_.pages[page_].size());
}

void CardsView::relayout() {
    pages_ = LayoutCards(cards_, size(), metrics_);
    // LayoutCards always returns at least one page, so the upper bound here is never below 0.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    emit pagesChanged();
    update();
}

void CardsView::resizeEvent(QResizeEvent*) { relayout(); }

void CardsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x12, 0x12, 0x12));
    // Only before the first layout; after it, at least one page, possibly empty, exists.
    if (pages_.pages.isEmpty()) return;
    const QDateTime now = clock_.now();
    // placed.index indexes cards_, which setCards replaces just before relayout rebuilds pages_,
    // so the two stay in step.
    for (const PlacedCard& placed : std::as_const(pages_.pages[page_])) paintCard(p, placed, cards_[placed.index], now);
    if (cards_.isEmpty()) {
        p.setPen(QColor(0x9e, 0x9e, 0x9e));
        p.setFont(metrics_.room);
        p.drawText(rect(), Qt::AlignCenter, u"没有等待出品的单子"_s);
    }
}

void CardsView::paintCard(QPainter& p, const PlacedCard& placed, const ScreenCard& card, const QDateTime& now) {
    const CardMetrics& m = metrics_;
    // The card's age in seconds up to now, banded by the configured warn and late times.
    const CardAge age = AgeOf(card.startedAt().secsTo(now), times_);
    p.fillRect(placed.rect, QColor(0xfa, 0xfa, 0xfa));
    p.fillRect(placed.header, headerColour(age, flashOn_));
    const QRect header = placed.header.adjusted(m.padding, 0, -m.padding, 0);
    p.setPen(headerText(age));
    p.setFont(m.age);
    const QString ageText = AgeText(card.startedAt().secsTo(now));
    p.drawText(header, Qt::AlignRight | Qt::AlignVCenter, ageText);
    p.setFont(m.room);
    // The room text is elided to the width left after the age text and a padding, so the age is
    // never covered.
    const int ageWidth = QFontMetrics(m.age).horizontalAdvance(ageText) + m.padding;
    p.drawText(header.adjusted(0, 0, -ageWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(m.room).elidedText(card.room, Qt::ElideRight, header.width() - ageWidth));

    const QRect info(placed.rect.x() + m.padding, placed.header.bottom() + 1, placed.rect.width() - 2 * m.padding,
                     m.infoHeight);
    p.setPen(QColor(0x42, 0x42, 0x42));
    p.setFont(m.small);
    QStringList infoParts;
    if (!card.bill.isEmpty()) infoParts << u"单 "_s + card.bill;
    if (!card.printGroup.isEmpty()) infoParts << u"#"_s + card.printGroup;
    if (card.orderTime.isValid()) infoParts << card.orderTime.toString(u"HH:mm"_s);
    p.drawText(info, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(m.small).elidedText(infoParts.join(u"  "_s), Qt::ElideRight, info.width()));

    const QFontMetrics itemFm(m.item);
    for (int n = 0; n < placed.items.size(); ++n) {
        const PlacedItem& line = placed.items[n];
        // Lines are matched to items by id, not position; a line whose item is no longer in the
        // card is skipped.
        const ScreenItem* item = nullptr;
        for (const ScreenItem& i : card.items)
            if (i.itemId == line.itemId) item = &i;
        if (!item) continue;
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawLine(line.rect.left() + m.padding, line.rect.top(), line.rect.right() - m.padding, line.rect.top());
        QFont font = m.item;
        // Struck and returned items both appear crossed out and grey; only returned ones also get
        // the mark.
        font.setStrikeOut(item->struck || item->returned);
        p.setFont(font);
        p.setPen(item->struck || item->returned ? QColor(0x9e, 0x9e, 0x9e) : QColor(Qt::black));
        int y = line.rect.top() + 4;
        for (const QString& text : line.lines) {
            // The 36 pixels held back on the right match textWidth in LayoutCards, so the drawn
            // width agrees with the wrapping.
            p.drawText(QRect(line.rect.left() + m.padding, y, line.rect.width() - 2 * m.padding - 36, itemFm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
            y += itemFm.height();
        }
        if (!line.extra.isEmpty()) {
            p.setFont(m.small);
            p.setPen(QColor(0x1e, 0x5a, 0xa8));
            p.drawText(QRect(line.rect.left() + m.padding, y, line.rect.width() - 2 * m.padding, m.extraHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, line.extra);
        }
        if (item->returned) {
            // The 32-pixel mark sits inside that 36-pixel margin, near the line's top.
            const QRect mark(line.rect.right() - m.padding - 32, line.rect.top() + 6, 32, 32);
            p.fillRect(mark, QColor(0xd3, 0x2f, 0x2f));
            p.setPen(Qt::white);
            p.setFont(m.item);
            p.drawText(mark, Qt::AlignCenter, u"退"_s);
        }
    }
    // Fewer placed lines than items means LayoutCards cut the card; the count goes in the
    // lineHeight row it reserved below the last kept line.
    if (placed.items.size() < card.items.size()) {
        const int top = placed.items.isEmpty() ? info.bottom() + 1 : placed.items.last().rect.bottom() + 1;
        p.setPen(QColor(0x42, 0x42, 0x42));
        p.setFont(m.small);
        p.drawText(QRect(placed.rect.x() + m.padding, top, placed.rect.width() - 2 * m.padding, m.lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   u"…… 另有 %1 项未显示"_s.arg(card.items.size() - placed.items.size()));
    }
    p.setPen(QColor(0x75, 0x75, 0x75));
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the card rect.
    p.drawRect(placed.rect.adjusted(0, 0, -1, -1));
}

void CardsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tapAt(event->position().toPoint());
}

// Only the shown page is tested. A tap on a line strikes, and any other point in the card bumps;
// each action goes through its own guard. The first card containing `pos` is the one that handles
// the tap.
void CardsView::tapAt(const QPoint& pos) {
    if (pages_.pages.isEmpty()) return;
    for (const PlacedCard& placed : std::as_const(pages_.pages[page_])) {
        if (!placed.rect.contains(pos)) continue;
        for (const PlacedItem& line : placed.items) {
            if (!line.rect.contains(pos)) continue;
            strikeGuard_.run([&] { emit strikeRequested(placed.cardId, line.itemId); });
            return;
        }
        bumpGuard_.run([&] { emit bumpRequested(placed.cardId); });
        return;
    }
}

}  // namespace servora
