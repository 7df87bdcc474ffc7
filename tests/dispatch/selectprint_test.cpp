/*
 * Drives the SelectPrint confirmation window through its buttons and card swipes for one pending
 * group. The fixture supplies hooks in place of the window's reload, pause and wait actions. Each
 * test sets the station's PrintMode, ManuSelectMode or TransNeedCard, builds a window with
 * makeWindow, and then checks the modal result, the runner label, the group fields filled on
 * acceptance and the tickets the canvas recorded. The canvas can be made to stay busy for some
 * polls or to refuse with a printer fault, which shows how a failed ticket keeps the window open.
 */
#include <gtest/gtest.h>

#include "dispatch/selectprint.h"
#include "dispatchvenue_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// The confirmation window's logic over group 1 of room V01 (one beer at 15).
class SelectPrintTest : public ::testing::Test, public DispatchVenue {
protected:
    // Orders one item into group 1 and points the group at room V01, master M1 and input group 1,
    // so that the window and the reload hook work on that group.
    SelectPrintTest() {
        order({.group = 1});
        group.RoomNo = u"V01"_s;
        group.MasterID = u"M1"_s;
        group.InputGroupID = u"1"_s;
        addRunner(u"007"_s, u"张三"_s, u"0000000005"_s, 1, "100");
    }

    // reloadItems refills the group from every Folio row, computing the money column as price x
    // quantity x discount rate. pauseAutoPrint only counts its calls, and wait records each
    // requested delay instead of sleeping. reopen runs before the window is returned, so every
    // test starts from a loaded group.
    std::unique_ptr<SelectPrint> makeWindow() {
        SelectPrint::Hooks hooks;
        hooks.reloadItems = [this](DispatchGroup& g) {
            g.Items.clear();
            SqlQuery q(st.db(), u"select F_ID, F_FoodName FoodName, F_Price, F_Quantity, "
                                u"F_Price*F_Quantity*F_DisRate F_Money, F_Flag from Folio"_s);
            q.exec();
            while (q.next()) g.Items.append(GroupItem::fromRecord(q.record()));
        };
        hooks.pauseAutoPrint = [this] { ++pauses; };
        hooks.wait = [this](int ms) { waits.append(ms); };
        auto window = std::make_unique<SelectPrint>(st.sys(), group, output, hooks);
        window->reopen();
        return window;
    }

    DispatchGroup group;
    int pauses = 0;
};

}  // namespace

TEST_F(SelectPrintTest, CancelClosesWithOkOnlyWhenThePrintPointPrintsFirst) {
    // Only ManuSelectMode 1 makes Cancel close with Ok; modes 0 and 2 close as Cancel. No mode
    // prints on cancel.
    for (int manuSelect : {0, 1, 2}) {
        st.sys().ManuSelectMode = manuSelect;
        auto w = makeWindow();
        w->btnCancelClick();
        EXPECT_EQ(w->modalResult(), manuSelect == 1 ? ModalResult::Ok : ModalResult::Cancel)
            << manuSelect;
    }
    EXPECT_EQ(ticketsPrinted(), 0);
}

TEST_F(SelectPrintTest, RefusedCardsSayWhyInTheRunnerLabel) {
    addRunner(u"009"_s, u"王五"_s, u"0000000009"_s, 0);
    addRunner(u"010"_s, u"赵六"_s, u"0000000010"_s, 1, "5");
    st.sys().PrintMode = 0;
    struct Case {
        const char16_t* card;
        const char16_t* label;
    };
    // Runner 010 may carry up to 5 while the group totals 15, so its card is over credit. Each
    // refusal shows the verdict message in a visible label, leaves the window open and sets no
    // runner on the group.
    const Case cases[] = {
        {u"4294967295", u"刷卡无效!"},
        {u"0000000009", u"刷的卡没有传菜权限!"},
        {u"0000000010", u"未清帐金额已超出传菜限额!"},  // 15 to collect, 5 allowed
    };
    for (const Case& c : cases) {
        auto w = makeWindow();
        w->CheckRunnerCard(QString::fromUtf16(c.card));
        EXPECT_EQ(w->runnerLabelText(), QString::fromUtf16(c.label));
        EXPECT_TRUE(w->runnerLabelVisible());
        EXPECT_EQ(w->modalResult(), ModalResult::None);
        EXPECT_TRUE(group.RunnerNo.isEmpty());
    }
    EXPECT_EQ(ticketsPrinted(), 0);
}

TEST_F(SelectPrintTest, CardPrintsAtOnceWaitsForThePrinterAndClosesWithOk) {
    st.sys().PrintMode = 0;
    // The canvas reports busy for three polls on each document before it finishes.
    canvas.busyPollsPerDocument = 3;
    auto w = makeWindow();
    EXPECT_EQ(group.GroupTotal, Money::fromWhole(15));
    // With PrintMode 0, an accepted card fills the runner fields, prints the ticket at once and
    // closes the window with Ok.
    w->CheckRunnerCard(u"0000000005"_s);
    EXPECT_EQ(ticketsPrinted(), 1);
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
    EXPECT_EQ(group.RunnerNo, u"007"_s);
    EXPECT_EQ(group.RunnerName, u"张三"_s);
    EXPECT_EQ(w->runnerLabelText(), u"传菜员:张三"_s);
    EXPECT_FALSE(group.PrintGroupID.isEmpty());
    // Three 50 ms polls while the printer is busy, then one 100 ms wait.
    EXPECT_EQ(waits, (QList<int>{50, 50, 50, 100}));
}

TEST_F(SelectPrintTest, FailedTicketAfterACardAsksForAnotherSwipe) {
    st.sys().PrintMode = 0;
    // A refused ticket after an accepted card keeps the window open and asks for another swipe.
    // Once the fault clears, the same card prints and closes the window.
    canvas.refuseWith = PrinterFault::PaperOut;
    auto w = makeWindow();
    w->CheckRunnerCard(u"0000000005"_s);
    EXPECT_EQ(w->modalResult(), ModalResult::None);
    EXPECT_EQ(w->runnerLabelText(), u"打单失败,请重新刷传菜员卡!"_s);
    canvas.refuseWith.reset();
    w->CheckRunnerCard(u"0000000005"_s);
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
}

TEST_F(SelectPrintTest, OkPrintsWhenAskedFirstAndReportsAFailedTicket) {
    st.sys().PrintMode = 1;
    st.sys().ManuSelectMode = 0;
    canvas.refuseWith = PrinterFault::CoverOpen;
    auto w = makeWindow();
    // With PrintMode 1, Ok prints. A refused ticket shows exactly one prompt, keeps Ok enabled and
    // leaves the window open for a retry.
    w->btnOkClick();
    EXPECT_EQ(w->modalResult(), ModalResult::None);
    EXPECT_EQ(st.prompter().texts, QStringList{u"打单失败,请选'确定出品'重现打印出品单!"_s});
    EXPECT_TRUE(w->okEnabled());
    canvas.refuseWith.reset();
    w->btnOkClick();
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
    EXPECT_EQ(ticketsPrinted(), 2);  // the refused one and the good one
}

TEST_F(SelectPrintTest, OkNeedsARunnerWhenCardsAreRequired) {
    // With cards required, Ok neither prints nor closes until a card has named a runner.
    st.sys().TransNeedCard = true;
    st.sys().PrintMode = 1;
    auto w = makeWindow();
    w->btnOkClick();
    EXPECT_EQ(w->modalResult(), ModalResult::None);
    EXPECT_EQ(ticketsPrinted(), 0);

    w->CheckRunnerCard(u"0000000005"_s);  // names the runner, prints nothing
    EXPECT_EQ(ticketsPrinted(), 0);
    EXPECT_EQ(w->modalResult(), ModalResult::None);

    canvas.refuseWith = PrinterFault::Offline;
    w->btnOkClick();  // a ticket that did not print does not close the window
    EXPECT_EQ(w->modalResult(), ModalResult::None);
    // The refused ticket added exactly one prompt.
    EXPECT_EQ(st.prompter().texts.size(), 1);
    canvas.refuseWith.reset();
    w->btnOkClick();
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
}

// Paused, the window has nothing to wait for: it asks the cycle to pause and closes as
// cancelled, so that its group stays pending.
TEST_F(SelectPrintTest, PauseAsksTheCycleAndClosesTheWindowAsCancelled) {
    auto w = makeWindow();
    w->btnPauseAutoPrintClick();
    // The pause hook ran exactly once for one click.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(w->modalResult(), ModalResult::Cancel);
    EXPECT_FALSE(w->ticketPrinted());
}
