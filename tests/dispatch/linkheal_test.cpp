#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "dispatch/dispatchcycle.h"
#include "link/db/dberror.h"
#include "link/db/linkhealer.h"
#include "link/db/sysset.h"
#include "platform/core/waitms.h"
#include "platform/printing/recordingcanvas.h"
#include "support/failio.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// The link dies in the middle of the write-back: the transfer mark goes through, the
// printed mark that follows it in the same transaction meets the failure.
void killTheLinkAtThePrintedMark(TestStation& st) {
    servora::testing::AddFailingFunction(st.db());
    st.exec(u"create trigger KillTheLink after update of F_IfPrinted on Folio begin select FailIo(); end"_s);
}

int marked(TestStation& st, const QString& column) {
    return st.scalar(u"select count(*) from Folio where "_s + column + u"=1"_s).toInt();
}

}  // namespace

// A transfer-mode print point (two marks per group, one transaction) on a venue in a file,
// with the station's self-healing link on a short schedule.
TEST(LinkHealing, ALinkKilledMidTickHealsByItselfAndNothingIsHalfWritten) {
    TestStation st(TestStation::Storage::File);
    TSysset& s = st.sys();
    s.PrintPointNo = u"01"_s;
    s.PrintTimes = 1;
    s.MergeWay = 1;
    s.HallPayMode = 1;
    s.ShouKuanHuiZongFlag = true;
    s.TransFoodLocate = u"7"_s;
    st.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
    // The room's runner location is written "07": the same location as the print point's 7.
    st.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}, {"R_TransFoodLocate", u"07"_s}});
    st.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"I"_s}});
    for (const char16_t* item : {u"百威啤酒", u"果盘", u"爆米花"})
        st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", 9}, {"F_InputGroupCount", 3},
                               {"F_PrinterNo", u"01"_s}, {"F_FoodName", QString::fromUtf16(item)},
                               {"F_Price", u"15"_s}, {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s},
                               {"F_TransClerkNo", u"007"_s}, {"F_TransClerk", u"张三"_s}});

    RecordingCanvas canvas;
    TicketOutput output;
    output.canvas = &canvas;
    DispatchCycle cycle(s);
    cycle.setTicketOutput(output);
    cycle.setWait([](int) {});
    cycle.PrinterNos = {u"01"_s};
    LinkHealer healer(s, ReconnectSchedule{100, 800, 10});
    healer.start();

    killTheLinkAtThePrintedMark(st);
    try {
        cycle.tick();
    } catch (const DbError&) {
        // reported once by the general error report
    }
    EXPECT_FALSE(st.db().isOpen());
    EXPECT_FALSE(canvas.documents.isEmpty());  // the ticket had gone out

    // Ticks while the link is down wait quietly; the station reconnects by itself.
    QElapsedTimer timer;
    timer.start();
    while (!st.db().isOpen() && timer.elapsed() < 3000) {
        cycle.tick();
        WaitMs(10);
    }
    ASSERT_TRUE(st.db().isOpen()) << healer.statusText().toStdString();
    EXPECT_LT(timer.elapsed(), 800);
    // Nothing of the cut transaction: neither the transfer nor the printed mark.
    EXPECT_EQ(marked(st, u"F_IfTransed"_s), 0);
    EXPECT_EQ(marked(st, u"F_IfPrinted"_s), 0);

    // The fault is gone; the next tick dispatches the group whole, once.
    st.exec(u"drop trigger KillTheLink"_s);
    cycle.tick();
    EXPECT_EQ(marked(st, u"F_IfTransed"_s), 3);
    EXPECT_EQ(marked(st, u"F_IfPrinted"_s), 3);
    EXPECT_EQ(st.scalar(u"select count(distinct F_TransGroupID) from Folio"_s).toInt(), 1);
    const qsizetype tickets = canvas.documents.size();
    cycle.tick();
    EXPECT_EQ(canvas.documents.size(), tickets);  // nothing left to print
    EXPECT_EQ(healer.statusText(), QString::fromUtf16(kLinkRecoveredText));
}
