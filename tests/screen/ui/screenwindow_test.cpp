#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "alarm/alarmsounder.h"
#include "platform/core/clock.h"
#include "screen/ui/cardsview.h"
#include "screen/ui/screenwindow.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

const QDateTime kNow = QDateTime::fromString(u"2026-03-14 21:00:00"_s, u"yyyy-MM-dd hh:mm:ss"_s);

class CountingSounder final : public AlarmSounder {
public:
    void ring() override { ++rings; }
    int rings = 0;
};

ScreenCard card(qint64 id, const QString& room, int ageMinutes, QList<ScreenItem> items) {
    ScreenCard c;
    c.id = id;
    c.printPoint = u"01"_s;
    c.printGroup = QString::number(id);
    c.bill = u"M"_s + QString::number(id);
    c.room = room;
    c.orderTime = kNow.addSecs(-60LL * ageMinutes);
    c.shownAt = c.orderTime;
    c.items = std::move(items);
    return c;
}

// A bar's evening: fresh, amber, red and flashing cards, flavours and notes, a struck line
// and a line taken back, and two cards bumped lately.
ScreenState evening(int cards = 7) {
    ScreenState s;
    const QStringList rooms = {u"V01"_s, u"V08"_s, u"大厅3"_s, u"K12"_s, u"V03"_s, u"豪华包厢A"_s, u"V20"_s};
    for (int n = 0; n < cards; ++n) {
        QList<ScreenItem> items = {
            {n * 10 + 1, u"科罗娜"_s, u"6"_s, u"瓶"_s, {}, {}, n == 2, false},
            {n * 10 + 2, u"果盘"_s, u"1"_s, u"份"_s, u"少冰"_s, u"先上"_s, false, n == 1},
        };
        if (n % 3 == 0) items.append({n * 10 + 3, u"芝华士12年威士忌套餐(送冰红茶两瓶)"_s, u"1"_s, u"套"_s, {}, {}, false, false});
        s.cards << card(n + 1, rooms[n % rooms.size()], 25 - n * 4, items);
    }
    ScreenCard gone = card(90, u"V05"_s, 8, {{901, u"薯条"_s, u"2"_s, u"份"_s, {}, {}, false, false}});
    gone.state = ScreenCard::State::Bumped;
    gone.bumpedAt = kNow.addSecs(-120);
    s.recent << gone;
    s.shownCount = quint64(cards);
    return s;
}

// Single-line labels and buttons whose text does not fit where it is drawn.
QStringList clippedTexts(QWidget& window) {
    QStringList clipped;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
        if (label->sizeHint().width() > label->width()) clipped << label->text();
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisible()) continue;
        if (button->fontMetrics().horizontalAdvance(button->text()) + 8 > button->width()) clipped << button->text();
    }
    return clipped;
}

}  // namespace

TEST(ScreenWindow, EveryTargetTakesAFingerAndNoTextIsCutAtBothSizes) {
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        FakeClock clock(kNow);
        ScreenWindow window(clock, u"01"_s);
        window.resize(size);
        window.show();
        window.showState(evening());
        QApplication::processEvents();
        // The whole window fits the screen, however long its top bar.
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(SmallTouchTargets(window), QStringList());
        EXPECT_EQ(clippedTexts(window), QStringList());
        // Every line of every card shown is a finger high.
        for (const PlacedCard& placed : window.cards()->pages().pages.value(window.cards()->page()))
            for (const PlacedItem& line : placed.items) EXPECT_GE(line.rect.height(), kSmallestTouchTarget);
        EXPECT_EQ(window.waitingText(), u"7 单等待, 最久 25:00"_s);
        SaveScreenshot(window, u"screen-%1x%2"_s.arg(size.width()).arg(size.height()));
    }
}

// Cards that do not fit go to further pages, and the window says how many are off it.
TEST(ScreenWindow, CardsBeyondThePageAreCountedAndPaged) {
    FakeClock clock(kNow);
    ScreenWindow window(clock, u"01"_s);
    window.resize(1024, 768);
    window.show();
    window.showState(evening(40));
    QApplication::processEvents();
    CardsView* view = window.cards();
    ASSERT_GT(view->pageCount(), 1);
    const int onFirst = int(view->pages().pages.first().size());
    EXPECT_EQ(view->offPage(), 40 - onFirst);
    auto* page = window.findChild<QLabel*>(u"pageText"_s);
    EXPECT_TRUE(page->text().contains(u"另有 %1 单未显示"_s.arg(40 - onFirst))) << page->text().toStdString();
    // Oldest first: the first card on the first page is the oldest.
    EXPECT_EQ(view->pages().pages.first().first().cardId, 1);
    int placed = 0;
    for (const auto& p : view->pages().pages) placed += int(p.size());
    EXPECT_EQ(placed, 40);
}

// A tap on a line strikes it, a tap elsewhere on the card bumps it; a second tap within
// 600 ms does nothing (the next card has moved under the finger), a later one counts.
TEST(ScreenWindow, TapsStrikeAndBumpOnce) {
    FakeClock clock(kNow);
    ScreenWindow window(clock, u"01"_s);
    window.resize(1024, 768);
    window.show();
    window.showState(evening());
    QApplication::processEvents();
    QList<qint64> bumps;
    QList<std::pair<qint64, qint64>> strikes;
    QObject::connect(&window, &ScreenWindow::bumpRequested, &window, [&](qint64 id) { bumps << id; });
    QObject::connect(&window, &ScreenWindow::strikeRequested, &window,
                     [&](qint64 card, qint64 item) { strikes.append({card, item}); });
    const PlacedCard first = window.cards()->pages().pages.first().first();
    window.cards()->tapAt(first.items.first().rect.center());
    ASSERT_EQ(strikes.size(), 1);
    EXPECT_EQ(strikes.first().second, 1);
    window.cards()->tapAt(first.header.center());
    clock.advanceMs(300);
    window.cards()->tapAt(first.header.center());
    ASSERT_EQ(bumps.size(), 1);
    EXPECT_EQ(bumps.first(), first.cardId);
    clock.advanceMs(700);
    window.cards()->tapAt(first.header.center());
    EXPECT_EQ(bumps.size(), 2);
}

// The strip of bumped cards calls one back; a new card chimes, the first state does not.
TEST(ScreenWindow, RecallsFromTheStripAndChimesOnANewCard) {
    FakeClock clock(kNow);
    ScreenWindow window(clock, u"01"_s);
    CountingSounder sounder;
    window.setSounder(&sounder);
    window.resize(1024, 768);
    window.show();
    ScreenState state = evening();
    window.showState(state);
    EXPECT_EQ(sounder.rings, 0);
    QList<qint64> recalls;
    QObject::connect(&window, &ScreenWindow::recallRequested, &window, [&](qint64 id) { recalls << id; });
    auto* recall = window.findChild<QPushButton*>(u"recall90"_s);
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->text().startsWith(u"V05 #90"_s));
    recall->click();
    ASSERT_EQ(recalls.size(), 1);
    EXPECT_EQ(recalls.first(), 90);
    window.showState(state);  // nothing new
    EXPECT_EQ(sounder.rings, 0);
    state.shownCount += 2;
    window.showState(state);
    EXPECT_EQ(sounder.rings, 1);
}

TEST(ScreenWindow, AllDayCountsAndProblemsAreShownInWords) {
    FakeClock clock(kNow);
    ScreenWindow window(clock, u"01"_s);
    ScreenState state = evening(2);
    state.problem = u"房台 V01 的出品单没有打出, 单子留在屏上: 打印机缺纸"_s;
    window.showState(state);
    const QString counts = window.findChild<QLabel*>(u"allDay"_s)->text();
    EXPECT_TRUE(counts.contains(u"科罗娜 ×12"_s)) << counts.toStdString();
    EXPECT_TRUE(counts.contains(u"果盘 ×1"_s)) << counts.toStdString();  // one returned
    EXPECT_EQ(window.findChild<QLabel*>(u"problem"_s)->text(), state.problem);
}
