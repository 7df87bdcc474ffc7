#pragma once

#include <QTimer>
#include <QWidget>

#include "platform/core/tapguard.h"
#include "screen/screencard.h"
#include "screen/ui/cardlayout.h"

namespace servora {

class Clock;

// The cards of one page, drawn: the room large in a header coloured by the card's age
// (amber, red, red flashing), bill, print group and order time, the lines with quantity,
// unit, 口味 and 备注; struck lines crossed out, lines taken back marked "退". A tap on a
// line strikes it (or takes the stroke off); a tap elsewhere on the card bumps it. A tap
// within 600 ms of a bump is the same tap (the card after it has moved under the finger).
class CardsView final : public QWidget {
    Q_OBJECT
public:
    CardsView(const Clock& clock, QWidget* parent = nullptr);

    void setCards(const QList<ScreenCard>& cards, const ScreenTimes& times);
    int pageCount() const { return int(pages_.pages.size()); }
    int page() const { return page_; }
    void setPage(int page);
    // Cards not on the page shown.
    int offPage() const;
    const CardPages& pages() const { return pages_; }

    // The tap at `pos`, as a finger's release there.
    void tapAt(const QPoint& pos);

signals:
    void bumpRequested(qint64 cardId);
    void strikeRequested(qint64 cardId, qint64 itemId);
    void pagesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    void paintCard(QPainter& p, const PlacedCard& placed, const ScreenCard& card, const QDateTime& now);

    const Clock& clock_;
    CardMetrics metrics_ = CardMetrics::standard();
    QList<ScreenCard> cards_;
    ScreenTimes times_;
    CardPages pages_;
    int page_ = 0;
    QTimer tick_;
    bool flashOn_ = true;
    TapGuard bumpGuard_;
    TapGuard strikeGuard_;
};

}  // namespace servora
