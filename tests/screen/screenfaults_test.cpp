#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlField>

#include "screen/screenticket.h"
#include "screenvenue_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// The screen as the cycle sees it, with something happening right after the card is kept.
class ScreenThen final : public TicketScreen {
public:
    ScreenThen(TicketScreen& screen, std::function<void()> then) : screen_(screen), then_(std::move(then)) {}
    void show(const DispatchGroup& group) override {
        screen_.show(group);
        then_();
    }

private:
    TicketScreen& screen_;
    std::function<void()> then_;
};

std::unique_ptr<DispatchCycle> cycleOn(ScreenVenue& v, TicketScreen& screen) {
    auto cycle = std::make_unique<DispatchCycle>(v.st.sys());
    TicketOutput out = v.output;
    out.screen = &screen;
    cycle->setTicketOutput(out);
    cycle->setPresenter(&v.presenter);
    cycle->setWait([](int) {});
    cycle->PrinterNos = {u"01"_s};
    QObject::connect(cycle.get(), &DispatchCycle::groupDispatched, v.board.get(), &ScreenBoard::groupWritten);
    return cycle;
}

}  // namespace

// The station stops between a card coming up and the venue having its group marked: after
// the restart the group is on the screen once, under the number the venue has, and marked.
TEST(ScreenFaults, AStopBetweenTheCardAndTheWriteBackShowsTheGroupOnce) {
    enum class Stop { BeforeTheJournal, BeforeTheMarking };
    for (const Stop stop : {Stop::BeforeTheJournal, Stop::BeforeTheMarking}) {
        SCOPED_TRACE(stop == Stop::BeforeTheJournal ? "before the journal" : "before the marking");
        ScreenVenue v(StationOutput::Screen, TestStation::Storage::File);
        const qint64 beer = v.order({.group = 5, .groupCount = 2});
        const qint64 fruit = v.order({.group = 5, .groupCount = 2, .name = u"果盘"_s});
        if (stop == Stop::BeforeTheJournal) {
            // The card was kept; the program ended before the printer's answer reached the
            // journal (nothing but the card tells of the group).
            DispatchGroup group;
            group.RoomNo = u"V01"_s;
            group.MasterID = u"M1"_s;
            group.InputGroupID = u"5"_s;
            group.PrintGroupID = u"77"_s;
            for (qint64 id : {beer, fruit}) {
                GroupItem item;
                item.F_ID = id;
                item.FoodName = id == beer ? u"百威啤酒"_s : u"果盘"_s;
                group.Items << item;
            }
            v.board->show(group);
        } else {
            // The card was kept and journalled; the link went before the marking.
            ScreenThen screen(*v.board, [&v] { v.st.sys().venueDb.close(); });
            auto dying = cycleOn(v, screen);
            dying->tick();
            ASSERT_EQ(dying->unmarkedGroups().size(), 1);
            v.st.sys().venueDb.open();
            ASSERT_EQ(v.folio(beer, u"F_IfPrinted"_s).toInt(), 0);
        }
        ASSERT_EQ(v.up().size(), 1);
        v.restart();
        auto again = cycleOn(v, *v.board);
        again->tick();
        again->tick();
        v.board->publish();
        ASSERT_EQ(v.up().size(), 1);
        const ScreenCard card = v.up().first();
        EXPECT_TRUE(card.written);
        ASSERT_EQ(card.items.size(), 2);
        for (qint64 id : {beer, fruit}) {
            EXPECT_EQ(v.folio(id, u"F_IfPrinted"_s).toInt(), 1);
            EXPECT_EQ(v.folio(id, u"F_PrintGroupID"_s).toString(), card.printGroup);
        }
        EXPECT_EQ(v.ticketsPrinted(), 0);
    }
}

// A record the station cannot write leaves the group pending (never marked without a card)
// and says why; the next group goes up once the folder is back.
TEST(ScreenFaults, AnUnwritableRecordLeavesTheGroupPending) {
    ScreenVenue v;
    v.board.reset();
    ASSERT_TRUE(QDir(v.st.sys().StateDir).removeRecursively());
    QFile blocker(v.st.sys().StateDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    v.startBoard();
    const qint64 beer = v.order({.group = 6, .groupCount = 1});
    v.cycle.tick();
    EXPECT_EQ(v.folio(beer, u"F_IfPrinted"_s).toInt(), 0);
    EXPECT_TRUE(v.board->state().problem.contains(u"出品屏记录"_s)) << v.board->state().problem.toStdString();
    ASSERT_TRUE(QFile::remove(v.st.sys().StateDir));
    v.cycle.tick();
    v.cycle.tick();
    EXPECT_EQ(v.folio(beer, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(v.up().size(), 1);
    EXPECT_TRUE(v.board->state().problem.isEmpty());
}

// A runner's card on the reader bumps the oldest card with the runner's name, once the
// runner checks pass; a refused card says why in their words and bumps nothing.
TEST(ScreenRunnerCard, BumpsTheOldestCardOrSaysWhyNot) {
    struct Case {
        const char* name;
        QString card;
        QString refusal;  // empty: accepted
    };
    const QList<Case> cases = {
        {"accepted", u"0000000005"_s, {}},
        {"unknown card", u"0000000099"_s, u"刷卡无效!"_s},
        {"no carrying right", u"0000000006"_s, u"刷的卡没有传菜权限!"_s},
        {"over the credit (the card's ticket comes to 15)", u"0000000007"_s, u"未清帐金额已超出传菜限额!"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenVenue v(StationOutput::ScreenAndPrinter);
        v.st.sys().TransNeedCard = true;
        v.addRunner(u"007"_s, u"张三"_s, u"0000000005"_s);
        v.addRunner(u"008"_s, u"李四"_s, u"0000000006"_s, 0);
        v.addRunner(u"009"_s, u"王五"_s, u"0000000007"_s, 1, "10");
        const qint64 beer = v.order({.group = 1, .groupCount = 1});
        v.st.clock().advanceMs(1000);
        v.order({.group = 2, .groupCount = 1, .name = u"果盘"_s});
        v.cycle.tick();
        v.cycle.tick();
        ASSERT_EQ(v.up().size(), 2);
        EXPECT_EQ(v.presenter.shown, 0);  // the screen asks for no card before the group goes up
        const qint64 oldest = v.up().first().id;
        v.board->runnerCard(c.card);
        if (c.refusal.isEmpty()) {
            ASSERT_EQ(v.up().size(), 1) << v.board->state().problem.toStdString();
            EXPECT_NE(v.up().first().id, oldest);
            ASSERT_EQ(v.recent().size(), 1);
            EXPECT_EQ(v.recent().first().bumpedBy, u"张三"_s);
            EXPECT_EQ(v.recent().first().runnerNo, u"007"_s);
            EXPECT_EQ(v.ticketsTaken(), 1);
            EXPECT_TRUE(v.ticketHas(0, u"张三"_s));
            EXPECT_EQ(v.folio(beer, u"F_TransClerk"_s).toString(), u"张三"_s);
            EXPECT_EQ(v.folio(beer, u"F_TransClerkNo"_s).toString(), u"007"_s);
            EXPECT_TRUE(v.board->state().problem.isEmpty());
        } else {
            EXPECT_EQ(v.up().size(), 2);
            EXPECT_EQ(v.ticketsTaken(), 0);
            EXPECT_TRUE(v.folio(beer, u"F_TransClerk"_s).toString().isEmpty());
            EXPECT_EQ(v.board->state().problem, u"传菜卡被拒: "_s + c.refusal);
        }
    }
}

// The ticket kept with a card prints as the group would have: every figure and column.
TEST(ScreenTicket, TheKeptGroupComesBackWhole) {
    DispatchGroup g;
    g.RoomNo = u"V01"_s;
    g.MasterID = u"M1"_s;
    g.PrintGroupID = u"12"_s;
    g.RunnerName = u"张三"_s;
    g.LowLimitMoney = 300;
    g.GroupTotal = Money::fromText(u"45.5"_s);
    g.AmountDue = Money::fromText(u"12.25"_s);
    g.LowLimitReached = true;
    GroupItem item;
    item.F_ID = 9007199254740993LL;
    item.FoodName = u"  科罗娜"_s;
    item.F_Quantity = Money::fromText(u"-1"_s);
    item.F_AddsName1 = u"加冰"_s;
    QSqlField column(u"F_Extra"_s, QMetaType(QMetaType::QString));
    column.setValue(u"值"_s);
    item.Record.append(column);
    g.Items << item;
    const DispatchGroup back = TicketGroupFromJson(TicketGroupToJson(g));
    EXPECT_EQ(back.RoomNo, g.RoomNo);
    EXPECT_EQ(back.PrintGroupID, g.PrintGroupID);
    EXPECT_EQ(back.RunnerName, g.RunnerName);
    EXPECT_EQ(back.LowLimitMoney, 300);
    EXPECT_EQ(back.GroupTotal.toText(), u"45.5"_s);
    EXPECT_EQ(back.AmountDue.toText(), u"12.25"_s);
    EXPECT_TRUE(back.LowLimitReached);
    ASSERT_EQ(back.Items.size(), 1);
    EXPECT_EQ(back.Items[0].F_ID, 9007199254740993LL);
    EXPECT_EQ(back.Items[0].FoodName, u"  科罗娜"_s);
    EXPECT_EQ(back.Items[0].F_Quantity.toText(), u"-1"_s);
    EXPECT_EQ(back.Items[0].F_AddsName1, u"加冰"_s);
    EXPECT_EQ(back.Items[0].Record.value(u"F_Extra"_s).toString(), u"值"_s);
    EXPECT_TRUE(TicketGroupFromJson("not json").Items.isEmpty());
}
