#include <gtest/gtest.h>

#include <QThread>

#include "dispatch/dispatchvenue_fixture.h"
#include "platform/printing/cupscanvas.h"
#include "platform/printing/escposcanvas.h"
#include "platform/printing/failovercanvas.h"
#include "printing/fakeescposprinter.h"
#include "printing/ui/cupsdaemon_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

int markedGroups(DispatchVenue& v) {
    return v.st.scalar(u"select count(distinct F_InputGroupID) from Folio where F_IfPrinted=1"_s).toInt();
}

std::unique_ptr<EscPosCanvas> receiptPrinter(const FakeEscPosPrinter& printer) {
    EscPosTimeouts quick;
    quick.connectMs = 1000;
    quick.statusMs = 300;
    quick.acceptMs = 500;
    quick.slowestBytesPerSecond = 10 * 1024 * 1024;
    return std::make_unique<EscPosCanvas>(MakeTcpEscPosLink(u"127.0.0.1"_s, printer.port()), quick);
}

}  // namespace

// The bar's printer runs out of paper: after three failed tickets the kitchen's printer takes
// the bar's tickets, and once the bar's printer is back the next ticket after the minute goes
// there again. Every group prints exactly once, on one of the two.
TEST(DispatchWithBackupPrinter, TicketsMoveToTheBackupAndBackWithoutAnyPrintedTwice) {
    using Mode = FakeEscPosPrinter::Mode;
    FakeEscPosPrinter bar;
    FakeEscPosPrinter kitchen;
    qint64 now = 0;
    FailoverCanvas canvas(receiptPrinter(bar), receiptPrinter(kitchen), 3, 60000, [&now] { return now; });
    QStringList notices;
    canvas.setNotice([&notices](const QString& text) { notices << text; });
    DispatchVenue v;
    v.output.canvas = &canvas;
    v.cycle.setTicketOutput(v.output);

    v.order({.group = 1, .groupCount = 1});
    v.ticks(1);
    ASSERT_EQ(bar.tickets.size(), 1);

    bar.setMode(Mode::PaperOut);
    v.order({.group = 2, .groupCount = 1});
    v.ticks(3);  // three failed tickets: the group still waits
    EXPECT_EQ(markedGroups(v), 1);
    EXPECT_TRUE(canvas.onBackup());
    EXPECT_EQ(kitchen.tickets.size(), 0);
    now += 1000;
    v.ticks(1);  // the fourth attempt prints on the backup
    EXPECT_EQ(markedGroups(v), 2);
    EXPECT_EQ(kitchen.tickets.size(), 1);
    v.order({.group = 3, .groupCount = 1});
    v.ticks(1);
    EXPECT_EQ(kitchen.tickets.size(), 2);

    bar.setMode(Mode::Ok);
    now += 61000;
    v.order({.group = 4, .groupCount = 1});
    v.ticks(1);
    EXPECT_FALSE(canvas.onBackup());
    EXPECT_EQ(notices.size(), 2);

    EXPECT_EQ(markedGroups(v), 4);
    EXPECT_EQ(bar.tickets.size(), 2);      // groups 1 and 4
    EXPECT_EQ(kitchen.tickets.size(), 2);  // groups 2 and 3
    for (int g = 1; g <= 4; ++g)
        EXPECT_EQ(v.st.scalar(u"select F_PrintGroupID from Folio where F_InputGroupID=?"_s, {g}).toString(),
                  QString::number(g));
}

// A print point on a CUPS queue that rejects jobs keeps its group waiting; when the queue
// takes jobs again the group goes out as one job.
TEST(DispatchOnCups, RejectingQueueLeavesTheGroupPending) {
    CupsDaemon cups;
    if (!cups.skipReason().isEmpty()) GTEST_SKIP() << cups.skipReason().toStdString();
    ASSERT_TRUE(cups.addRawQueue(u"ServoraBar"_s));
    ASSERT_TRUE(cups.run(u"cupsreject"_s, {u"ServoraBar"_s}));
    CupsCanvas canvas(u"ServoraBar"_s);
    DispatchVenue v;
    v.output.canvas = &canvas;
    v.cycle.setTicketOutput(v.output);

    v.order({.group = 1, .groupCount = 1});
    v.ticks(2);
    EXPECT_EQ(markedGroups(v), 0);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::SpoolerRefused);

    ASSERT_TRUE(cups.run(u"cupsaccept"_s, {u"ServoraBar"_s}));
    v.ticks(1);
    EXPECT_EQ(markedGroups(v), 1);
    EXPECT_GT(canvas.lastJobId(), 0);
    QList<int> done;
    for (int i = 0; i < 100 && done.isEmpty(); ++i) {
        done = cups.completedJobs(u"ServoraBar"_s);
        if (done.isEmpty()) QThread::msleep(200);
    }
    EXPECT_EQ(done, QList<int>{canvas.lastJobId()});
}
