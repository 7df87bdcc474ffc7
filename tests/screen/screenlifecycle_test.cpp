/*
 * A table-driven test that walks one two-line order group through the screen's lifecycle cases and
 * checks how each ends. Each case picks a station output mode, runs its steps on a fresh
 * ScreenVenue, and collects the order line ids in `items`. The board is published, then the loop
 * checks the counts of cards up and in the recall strip and the paper tickets taken. Where a case
 * expects lines, it checks the first card's room and lines. Finally, it checks the Folio print
 * marks for every collected line.
 */
#include <gtest/gtest.h>

#include <functional>

#include "screenvenue_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// What a lifecycle ends with: the cards up and in the recall strip, the first card's room and
// lines, and how the venue has the items.
struct Expect {
    // Compared with the size of the board state's live card list after the case's steps and
    // publish.
    int up = 0;
    int recent = 0;
    QString room = u"V01"_s;
    QList<bool> struck;    // the lines of the card (up, or else the latest bumped)
    QList<bool> returned;
    int tickets = 0;       // paper tickets printed
};

// One scenario: `steps` must push the ids of the lines it orders onto `items` in order, because
// the final Folio checks visit only those ids.
struct Case {
    const char* name;
    StationOutput mode;
    std::function<void(ScreenVenue&, QList<qint64>& items)> steps;
    Expect expect;
};

// Prefers the first live card; after a bump the card is only in the recent strip, so that is
// looked in next, else a default-constructed card is returned.
ScreenCard firstCard(ScreenVenue& v) {
    if (!v.up().isEmpty()) return v.up().first();
    return v.recent().isEmpty() ? ScreenCard{} : v.recent().first();
}

// Two items ordered together, shown by one tick.
void show(ScreenVenue& v, QList<qint64>& items) {
    // Both lines share group 4 with a group count of 2, so the group is complete and the single
    // tick below dispatches them together as one card; items[0] is this line.
    items << v.order({.group = 4, .groupCount = 2, .quantity = "2"});
    items << v.order({.group = 4, .groupCount = 2, .name = u"果盘"_s});
    v.cycle.tick();
}

// Because `firstCard` falls back to the recent strip, this also finds a card that was just bumped,
// which the recall case relies on.
qint64 cardId(ScreenVenue& v) { return firstCard(v).id; }

}  // namespace

// Each card goes through a life on the screen; whatever happens there, the venue has the
// group as a printed one once it came up, and the record shows the same after a restart.
TEST(ScreenLifecycle, CardsLiveOnTheScreenAndTheVenueHasThemAsPrinted) {
    using M = StationOutput;
    const QList<Case> cases = {
        {"shown", M::Screen, show, {.up = 1, .struck = {false, false}, .returned = {false, false}}},
        {"shown, restart", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             v.restart();
         },
         {.up = 1, .struck = {false, false}, .returned = {false, false}}},
        {"strike one, restart", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             // Strikes items[1], the second line, hence the expected {false, true}.
             v.board->strike(cardId(v), i[1]);
             v.restart();
         },
         {.up = 1, .struck = {false, true}, .returned = {false, false}}},
        {"strike twice undoes it", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             v.board->strike(cardId(v), i[0]);
             // A second strike on the same line toggles it back, so both lines end unstruck.
             v.board->strike(cardId(v), i[0]);
         },
         {.up = 1, .struck = {false, false}, .returned = {false, false}}},
        {"bump, restart", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             v.board->bump(cardId(v));
             v.restart();
         },
         {.up = 0, .recent = 1, .struck = {false, false}, .returned = {false, false}}},
        {"bump twice is one bump", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             const qint64 id = cardId(v);
             v.board->bump(id);
             // A second passes between the bumps, yet the strip still holds a single card.
             v.st.clock().advanceMs(1000);
             v.board->bump(id);
         },
         {.up = 0, .recent = 1, .struck = {false, false}, .returned = {false, false}}},
        {"bump, recall, restart", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             v.board->bump(cardId(v));
             v.board->recall(cardId(v));
             v.restart();
         },
         {.up = 1, .struck = {false, false}, .returned = {false, false}}},
        {"recall too late", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             const qint64 id = cardId(v);
             v.board->bump(id);
             // Sixteen minutes after the bump the card has left both lists, so `struck` is empty
             // and the per-line checks are skipped; only the Folio marks are checked.
             v.st.clock().advanceMs(16 * 60'000);
             v.board->recall(id);
         },
         {.up = 0, .recent = 0, .struck = {}, .returned = {}}},
        {"return of a line", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             // Sets a returned quantity on the first line in the database; the refresh must carry
             // it to the card, giving {true, false}.
             v.st.exec(u"update Folio set F_ReturnedQuantity=1 where F_ID="_s + QString::number(i[0]));
             v.board->refreshFromVenue();
             v.restart();
         },
         {.up = 1, .struck = {false, false}, .returned = {true, false}}},
        {"room change", M::Screen,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             v.addRoom(u"V08"_s);
             // Moves bill M1 to the newly added room, and the refresh shows V08 on the card.
             v.st.exec(u"update Master set R_No='V08' where MT_ID='M1'"_s);
             v.board->refreshFromVenue();
         },
         {.up = 1, .room = u"V08"_s, .struck = {false, false}, .returned = {false, false}}},
        {"screen+printer: shown, nothing printed", M::ScreenAndPrinter, show,
         {.up = 1, .struck = {false, false}, .returned = {false, false}}},
        {"screen+printer: bump prints", M::ScreenAndPrinter,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             // The restart comes before the bump, so a board rebuilt on the same record must still
             // print when the card is bumped.
             v.restart();
             v.board->bump(cardId(v));
         },
         {.up = 0, .recent = 1, .struck = {false, false}, .returned = {false, false}, .tickets = 1}},
        {"screen+printer: paper out keeps the card up", M::ScreenAndPrinter,
         [](ScreenVenue& v, QList<qint64>& i) {
             show(v, i);
             // With the canvas refusing for lack of paper, the bump takes no ticket and the card
             // stays up.
             v.canvas.refuseWith = PrinterFault::PaperOut;
             v.board->bump(cardId(v));
             EXPECT_TRUE(v.board->state().problem.contains(u"打印机缺纸"_s)) << v.board->state().problem.toStdString();
         },
         {.up = 1, .struck = {false, false}, .returned = {false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new venue per case keeps the record, clock and canvas from leaking between cases.
        ScreenVenue v(c.mode);
        QList<qint64> items;
        c.steps(v, items);
        v.board->publish();
        EXPECT_EQ(v.up().size(), c.expect.up);
        EXPECT_EQ(v.recent().size(), c.expect.recent);
        EXPECT_EQ(v.ticketsTaken(), c.expect.tickets);
        const ScreenCard card = firstCard(v);
        if (!c.expect.struck.isEmpty()) {
            ASSERT_EQ(card.items.size(), 2);
            EXPECT_EQ(card.room, c.expect.room);
            for (int n = 0; n < 2; ++n) {
                EXPECT_EQ(card.items[n].struck, c.expect.struck[n]) << n;
                EXPECT_EQ(card.items[n].returned, c.expect.returned[n]) << n;
            }
            EXPECT_EQ(card.items[0].name, u"百威啤酒"_s);
            EXPECT_EQ(card.items[0].quantity, u"2"_s);
            EXPECT_EQ(card.items[0].unit, u"份"_s);
            EXPECT_TRUE(card.written);
        }
        // The screen is the printer that took the group: marked as printed at once, under
        // the card's print group number, whatever became of the card.
        for (qint64 id : items) {
            EXPECT_EQ(v.folio(id, u"F_IfPrinted"_s).toInt(), 1);
            EXPECT_EQ(v.folio(id, u"F_OutPrintSetNo"_s).toString(), u"01"_s);
            if (card.id != 0) {
                EXPECT_EQ(v.folio(id, u"F_PrintGroupID"_s).toString(), card.printGroup);
            }
        }
    }
}
