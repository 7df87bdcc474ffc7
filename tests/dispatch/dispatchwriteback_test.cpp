#include <gtest/gtest.h>

#include <optional>

#include "dispatch/dispatchcycle.h"
#include "dispatchvenue_fixture.h"
#include "link/db/dberror.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

class DispatchWriteBackTest : public ::testing::Test, public DispatchVenue {};

int printedCount(DispatchVenue& v) {
    return v.st.scalar(u"select count(*) from Folio where F_IfPrinted=1"_s).toInt();
}

}  // namespace

// The group on the ticket and the rows of the input group differ: only the rows the ticket
// showed are marked, whatever the mode, and the others stay pending for a later ticket.
TEST(DispatchWriteBack, OnlyTheRowsOnTheTicketAreMarked) {
    struct Row {
        OrderLine line;
        bool onTicket;
    };
    struct Case {
        const char* name;
        std::function<void(DispatchVenue&)> setup;
        QList<Row> rows;
        // A row that joins the group after the ticket printed, while the window is up.
        std::optional<OrderLine> late;
        QString markColumn = u"F_IfPrinted"_s;
    };
    const QList<Case> cases = {
        {"late row", [](DispatchVenue& v) {
             v.st.sys().PrintMode = 1;  // print, then show the window
             v.st.sys().ManuSelectMode = 1;
         },
         {{{.group = 4, .groupCount = 2}, true},
          {{.group = 4, .groupCount = 2, .name = u"开心果"_s}, true}},
         OrderLine{.group = 4, .groupCount = 2, .name = u"冰块"_s}, u"F_IfPrinted"_s},
        {"late row, mix-print", [](DispatchVenue& v) {
             v.st.sys().PrintMode = 1;
             v.st.sys().ManuSelectMode = 1;
             v.st.sys().IfMixPrint = true;
             v.st.sys().MixPrintTimes = u"2"_s;
         },
         {{{.group = 4, .groupCount = 1}, true}},
         OrderLine{.group = 4, .groupCount = 1, .name = u"冰块"_s},
         u"F_MixPrint2"_s},
        {"unsettled pay-first row at a hall dispatch point", [](DispatchVenue& v) {
             v.st.sys().HallDispatchMode = 1;
             v.addRoom(u"V02"_s);
             v.openMaster(u"M2"_s, u"V02"_s, /*settleMode=*/1);
         },
         {{{.masterId = u"M2"_s, .group = 6, .settleFlag = 1}, true},
          {{.masterId = u"M2"_s, .group = 6, .name = u"芝华士"_s}, false}},
         std::nullopt},
        {"row of another printer", [](DispatchVenue&) {},
         {{{.group = 8, .printer = u"01"_s}, true},
          {{.group = 8, .printer = u"02"_s, .name = u"果盘"_s}, false}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchVenue v;
        c.setup(v);
        QList<qint64> ids;
        for (const Row& row : c.rows) ids << v.order(row.line);
        qint64 lateId = 0;
        v.presenter.onShow = [&](SelectPrint& window) {
            if (!c.late || lateId != 0) return;
            lateId = v.order(*c.late);
            window.reopen();  // the window now lists it too
        };
        v.ticks(1);
        ASSERT_EQ(v.ticketsPrinted(), 1);
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(v.folio(ids[i], c.markColumn).toInt(), c.rows[i].onTicket ? 1 : 0) << i;
            EXPECT_EQ(v.ticketHas(0, c.rows[i].line.name), c.rows[i].onTicket) << i;
        }
        if (c.late) {
            ASSERT_NE(lateId, 0);
            EXPECT_EQ(v.folio(lateId, c.markColumn).toInt(), 0);
            // It goes out on a ticket of its own.
            v.ticks(1);
            ASSERT_EQ(v.ticketsPrinted(), 2);
            EXPECT_TRUE(v.ticketHas(1, c.late->name));
            EXPECT_EQ(v.folio(lateId, c.markColumn).toInt(), 1);
            EXPECT_EQ(v.folio(lateId, c.markColumn == u"F_IfPrinted"_s ? u"F_PrintGroupID"_s
                                                                      : u"F_PrintGroupID_Mix2"_s)
                          .toString(),
                      u"2"_s);
        }
    }
}

// An item without an input group goes out alone, noted once in the error file, and the ten
// groups behind it follow.
TEST_F(DispatchWriteBackTest, ItemWithoutAGroupGoesAloneAndTheGroupsBehindFollow) {
    const qint64 lone = order({.group = 1, .name = u"无组项目"_s});
    st.exec(u"update Folio set F_InputGroupID=NULL where F_ID=?"_s, {lone});
    for (int g = 10; g < 20; ++g) order({.group = g, .groupCount = 1});
    canvas.refuseWith = PrinterFault::PaperOut;  // the lone item waits for paper first
    ticks(2);
    EXPECT_EQ(printedCount(*this), 0);
    canvas.refuseWith.reset();
    ticks(11);
    EXPECT_EQ(printedCount(*this), 11);
    EXPECT_EQ(folio(lone, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(lone, u"F_PrintGroupID"_s).toString(), u"1"_s);  // kept through the retries
    EXPECT_TRUE(ticketHas(2, u"无组项目"_s));
    int notes = 0;
    for (const QString& line : ErrorLines(st.sys()))
        if (line.contains(u"没有点单组号"_s)) ++notes;
    EXPECT_EQ(notes, 1);
}

// A group whose own data fails the tick is set aside after the third failure for one
// minute; the ten behind it go out meanwhile, and it is tried again after the minute.
TEST_F(DispatchWriteBackTest, GroupWhoseDataFailsIsSetAsideAndTheOthersGoOut) {
    const qint64 bad = order({.group = 1, .groupCount = 1});
    st.exec(u"update Folio set F_InputGroupCount='三' where F_ID=?"_s, {bad});
    for (int g = 10; g < 20; ++g) order({.group = g, .groupCount = 1});
    QStringList shown;
    QObject::connect(&cycle, &DispatchCycle::setAsideChanged, &cycle,
                     [&](const QString& text) { shown << text; });
    for (int failure = 1; failure <= 3; ++failure) {
        EXPECT_THROW(cycle.tick(), DbError) << failure;
        EXPECT_FALSE(cycle.AutoPrintBusy);
        EXPECT_EQ(cycle.setAsideText().isEmpty(), failure < 3);
    }
    EXPECT_EQ(cycle.setAsideText(), u"点单组 1 数据有误,暂停出品1分钟"_s);
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(u"点单组 1 的数据连续3次无法出品"_s)) << lines.last().toStdString();

    EXPECT_NO_THROW(ticks(10));
    EXPECT_EQ(printedCount(*this), 10);
    EXPECT_EQ(folio(bad, u"F_IfPrinted"_s).toInt(), 0);
    EXPECT_NO_THROW(ticks(2));  // nothing else to do while it is set aside

    st.clock().advanceMs(61 * 1000);
    EXPECT_THROW(cycle.tick(), DbError);  // its minute is over: tried again
    EXPECT_TRUE(cycle.setAsideText().isEmpty());
    st.exec(u"update Folio set F_InputGroupCount=1 where F_ID=?"_s, {bad});  // mended
    EXPECT_NO_THROW(cycle.tick());
    EXPECT_EQ(folio(bad, u"F_IfPrinted"_s).toInt(), 1);
}

// A printer outage leaves no gap in the print group numbers: the group retried keeps the
// number drawn for it.
TEST_F(DispatchWriteBackTest, RetriedGroupKeepsItsNumber) {
    const qint64 first = order({.group = 1, .groupCount = 1});
    const qint64 second = order({.group = 2, .groupCount = 1});
    canvas.refuseWith = PrinterFault::Offline;
    ticks(3);
    canvas.refuseWith.reset();
    ticks(2);
    EXPECT_EQ(folio(first, u"F_PrintGroupID"_s).toString(), u"1"_s);
    EXPECT_EQ(folio(second, u"F_PrintGroupID"_s).toString(), u"2"_s);
    EXPECT_EQ(st.scalar(u"select max(ASN_NO) from AutoSerialNo_PrintID"_s).toInt(), 2);
}

// A complete group goes without the settle wait; a group that does not say its size, or
// is still missing items, waits for the rest. Each group that goes out says so, so that the
// next tick can start at once.
TEST_F(DispatchWriteBackTest, CompleteGroupsGoAtOnceAndSayTheyWentOut) {
    int wentOut = 0;
    QObject::connect(&cycle, &DispatchCycle::groupWentOut, &cycle, [&] { ++wentOut; });
    order({.group = 1, .groupCount = 1});
    cycle.tick();
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_EQ(wentOut, 1);

    order({.group = 2, .groupCount = 0});
    cycle.tick();
    EXPECT_EQ(waits, QList<int>{800});
    EXPECT_EQ(wentOut, 2);

    order({.group = 3, .groupCount = 2});
    waits.clear();
    cycle.tick();
    EXPECT_EQ(waits, QList<int>{800});
    EXPECT_EQ(cycle.GroupWaitCount, 1);
    EXPECT_EQ(wentOut, 2);

    cycle.tick();  // nothing found: no signal
    EXPECT_EQ(wentOut, 2);
}

namespace {

// A confirmation window that a person works and that is still open when the station dies:
// `work` runs the clicks and cards, and the answer never reaches the cycle.
class WindowLeftOpen final : public ConfirmationPresenter {
public:
    std::function<void(SelectPrint&)> work;
    int opened = 0;
    void open(SelectPrint& window, std::function<void(ModalResult)>) override {
        ++opened;
        if (work) work(window);
    }
};

}  // namespace

// The station is killed after the printer took the ticket and before its window closed, in
// every profile that shows one: started again on the same state folder, it marks the group
// once and prints nothing more.
TEST(DispatchWriteBack, AKillBetweenThePrintersAcceptanceAndTheWindowsCloseMarksOnce) {
    struct Case {
        const char* name;
        std::function<void(TSysset&)> setup;
        std::function<void(SelectPrint&)> work;
        QString markColumn = u"F_IfPrinted"_s;
        QString runner;  // the runner the marking names
    };
    const auto card = [](SelectPrint& w) { w.CheckRunnerCard(u"0012345678"_s); };
    const QList<Case> cases = {
        {"print first, then show", [](TSysset& s) {
             s.PrintMode = 1;
             s.ManuSelectMode = 1;
         },
         {}, u"F_IfPrinted"_s, {}},
        {"confirm, then print", [](TSysset& s) { s.PrintMode = 1; }, [](SelectPrint& w) { w.btnOkClick(); },
         u"F_IfPrinted"_s, {}},
        {"runner's card prints", [](TSysset& s) { s.TransNeedCard = true; }, card, u"F_IfPrinted"_s, u"张三"_s},
        {"runner's card, then confirm", [](TSysset& s) {
             s.TransNeedCard = true;
             s.PrintMode = 1;
         },
         [card](SelectPrint& w) {
             card(w);
             w.btnOkClick();
         },
         u"F_IfPrinted"_s, u"张三"_s},
        {"mix-print, print first", [](TSysset& s) {
             s.PrintMode = 1;
             s.ManuSelectMode = 1;
             s.IfMixPrint = true;
             s.MixPrintTimes = u"2"_s;
         },
         {}, u"F_MixPrint2"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchVenue v(TestStation::Storage::File);
        v.st.sys().StateDir = v.st.dir() + u"/state"_s;
        c.setup(v.st.sys());
        v.addRunner(u"007"_s, u"张三"_s, u"0012345678"_s);
        const qint64 beer = v.order({.group = 3, .groupCount = 1});
        WindowLeftOpen window;
        window.work = c.work;
        {
            DispatchCycle dying(v.st.sys());
            dying.setTicketOutput(v.output);
            dying.setPresenter(&window);
            dying.setWait([](int) {});
            dying.PrinterNos = {u"01"_s};
            dying.tick();
            ASSERT_EQ(window.opened, 1);
            ASSERT_TRUE(dying.awaitingConfirmation());
            ASSERT_EQ(v.ticketsPrinted(), 1);
            // The journal has the group the moment the printer took it.
            ASSERT_EQ(dying.unmarkedGroups().size(), 1);
            EXPECT_EQ(v.folio(beer, c.markColumn).toInt(), 0);
        }  // killed with the window still open
        DispatchCycle again(v.st.sys());
        again.setTicketOutput(v.output);
        again.setPresenter(&v.presenter);
        again.setWait([](int) {});
        again.PrinterNos = {u"01"_s};
        again.tick();
        again.tick();
        EXPECT_EQ(v.ticketsPrinted(), 1);
        EXPECT_EQ(v.presenter.shown, 0);
        EXPECT_EQ(v.folio(beer, c.markColumn).toInt(), 1);
        if (!c.runner.isEmpty()) {
            EXPECT_EQ(v.folio(beer, u"F_TransClerk"_s).toString(), c.runner);
        }
        EXPECT_TRUE(again.unmarkedGroups().isEmpty());
    }
}
