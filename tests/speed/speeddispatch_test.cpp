/*
 * Drives the dispatch cycle of a test venue and checks the timing record it emits for each group:
 * order, shown, runner and accepted times, items and the return flag. Each check also turns that
 * record into a SpeedGroup to show the waits computed from it. The fixture's constructor collects
 * every groupDispatched emission in order. The last test connects the signal to a log service and
 * its writer, and reads back what the service wrote once it has closed.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../dispatch/dispatchvenue_fixture.h"
#include "speed/speedgroup.h"
#include "speed/speedlog.h"
#include "speed/speedlogwriter.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd hh:mm:ss"_s);
}

class SpeedDispatch : public ::testing::Test, public DispatchVenue {
protected:
    SpeedDispatch() {
        // The cycle is given as the context object, so the lambda runs on the cycle's thread and
        // appends in emission order.
        QObject::connect(&cycle, &DispatchCycle::groupDispatched, &cycle,
                         [this](const DispatchedGroupInfo& info) { dispatched.append(info); });
    }
    QList<DispatchedGroupInfo> dispatched;
};

TEST_F(SpeedDispatch, APrintedGroupReportsItsOrderAndTicketToTheSecond) {
    order({.group = 7, .groupCount = 2, .quantity = "2"});
    order({.group = 7, .groupCount = 2, .name = u"开心果"_s});
    // The group was ordered at 20:25:00, so dispatching it at 20:30:17 gives a ticket wait of
    // 5:17, which is 317 s.
    st.clock().set(at("2026-03-14 20:30:17"));
    cycle.tick();
    ASSERT_EQ(dispatched.size(), 1);
    const DispatchedGroupInfo& info = dispatched.first();
    EXPECT_EQ(info.PrintPointNo, u"01"_s);
    EXPECT_EQ(info.BusinessDate, u"2026-03-14"_s);
    EXPECT_EQ(info.InputGroupID, u"7"_s);
    EXPECT_EQ(info.OrderTime, at("2026-03-14 20:25:00"));
    EXPECT_EQ(info.ShownTime, at("2026-03-14 20:30:17"));
    // With no runner card the group prints at once, so its shown and accepted times are the same
    // second.
    EXPECT_EQ(info.AcceptedTime, at("2026-03-14 20:30:17"));
    EXPECT_FALSE(info.RunnerTime.isValid());
    EXPECT_FALSE(info.Return);
    ASSERT_EQ(info.Items.size(), 2);
    EXPECT_EQ(info.Items.first().name, u"百威啤酒"_s);
    EXPECT_EQ(info.Items.first().quantity, u"2"_s);
    EXPECT_EQ(info.Items.first().unit, u"份"_s);
    EXPECT_EQ(SpeedGroupFromDispatch(info).ticketWait(), 317);
}

TEST_F(SpeedDispatch, ARunnersCardIsTimedApartFromTheTicket) {
    TSysset& s = st.sys();
    s.TransNeedCard = true;
    s.PrintMode = 1;  // the card names the runner, "确定出品" prints
    addRunner(u"007"_s, u"张三"_s, u"0000000005"_s);
    order({.group = 1});
    // Runs while the selection window is up: 60 s pass before the card is read and 30 s more
    // before Ok, giving runner 20:31:00 and accepted 20:31:30.
    presenter.onShow = [&](SelectPrint& w) {
        st.clock().advanceMs(60'000);
        w.CheckRunnerCard(u"0000000005"_s);
        st.clock().advanceMs(30'000);
    };
    presenter.script = {ScriptedPresenter::click(ScriptedPresenter::Step::Ok)};
    cycle.tick();
    ASSERT_EQ(dispatched.size(), 1);
    const DispatchedGroupInfo& info = dispatched.first();
    EXPECT_EQ(info.ShownTime, at("2026-03-14 20:30:00"));
    EXPECT_EQ(info.RunnerTime, at("2026-03-14 20:31:00"));
    EXPECT_EQ(info.AcceptedTime, at("2026-03-14 20:31:30"));
    EXPECT_EQ(info.RunnerNo, u"007"_s);
    EXPECT_EQ(info.RunnerName, u"张三"_s);
    const SpeedGroup g = SpeedGroupFromDispatch(info);
    EXPECT_EQ(g.ticketWait(), 300);  // ordered 20:25, before the staff at 20:30
    // The runner wait runs from the group being shown at 20:30:00 to the card at 20:31:00.
    EXPECT_EQ(g.runnerWait(), 60);
}

TEST_F(SpeedDispatch, AReturnTicketSaysSoAndAGroupWithoutOrderTimesHasNone) {
    order({.group = 3, .quantity = "-1"});
    cycle.tick();
    order({.group = 4});
    // Clears the stored order time, so the emitted OrderTime is invalid and no ticket wait can be
    // computed.
    st.exec(u"update Folio set F_InputTime=NULL where F_InputGroupID=4"_s);
    cycle.tick();
    ASSERT_EQ(dispatched.size(), 2);
    EXPECT_TRUE(dispatched.at(0).Return);
    EXPECT_EQ(dispatched.at(0).Items.first().quantity, u"-1"_s);
    EXPECT_FALSE(dispatched.at(1).Return);
    EXPECT_FALSE(dispatched.at(1).OrderTime.isValid());
    EXPECT_FALSE(SpeedGroupFromDispatch(dispatched.at(1)).ticketWait().has_value());
}

TEST_F(SpeedDispatch, TheWriterOnItsThreadLogsWhatTheCycleSent) {
    QTemporaryDir dir;
    const QString path = SpeedLog::pathFor(dir.path(), u"01"_s);
    order({.group = 9});
    {
        SpeedLogService service({path, 400, dir.path()}, st.clock());
        QObject::connect(&cycle, &DispatchCycle::groupDispatched, service.writer(), &SpeedLogWriter::record);
        cycle.tick();
        // A screen's bump of the group, and one of a group the log never had.
        const QDateTime bumped = st.clock().now().addSecs(90);
        // The bump of group 77 matches no logged group and adds no row, so only group 1 is loaded
        // below.
        for (const QString& group : {u"1"_s, u"77"_s})
            QMetaObject::invokeMethod(service.writer(), [w = service.writer(), group, bumped] {
                w->recordBump(u"01"_s, group, bumped);
            }, Qt::QueuedConnection);
    }
    const QList<SpeedGroup> logged = SpeedLog(path).load(u"2026-03-14"_s, u"2026-03-14"_s);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.first().printGroup, u"1"_s);
    EXPECT_EQ(logged.first().ticketWait(), 300);
    // The clock is not advanced after the tick, so now()+90 is still the bump time sent above.
    EXPECT_EQ(logged.first().bumpTime, st.clock().now().addSecs(90));
}

}  // namespace
