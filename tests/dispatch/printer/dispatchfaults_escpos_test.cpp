#include <gtest/gtest.h>

#include <QSet>

#include "dispatch/dispatchvenue_fixture.h"
#include "platform/printing/escposcanvas.h"
#include "printing/fakeescposprinter.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

int markedGroups(DispatchVenue& v) {
    return v.st.scalar(u"select count(distinct F_InputGroupID) from Folio where F_IfPrinted=1"_s).toInt();
}

}  // namespace

// The station dispatches to a receipt printer that fails in every way it can. Throughout,
// every group marked printed matches one ticket the printer took whole and confirmed, no
// group is marked without one, every group prints once the fault clears, and the print
// group numbers ("序号") run without a gap.
TEST(DispatchOnReceiptPrinter, MarkedGroupsMatchWholeTicketsThroughEveryFault) {
    using Mode = FakeEscPosPrinter::Mode;
    FakeEscPosPrinter printer;
    EscPosTimeouts quick;
    quick.connectMs = 1000;
    quick.statusMs = 300;
    quick.acceptMs = 500;
    quick.slowestBytesPerSecond = 10 * 1024 * 1024;
    EscPosCanvas canvas(MakeTcpEscPosLink(u"127.0.0.1"_s, printer.port()), quick);
    DispatchVenue v;
    v.output.canvas = &canvas;
    v.cycle.setTicketOutput(v.output);

    struct Fault {
        const char* name;
        Mode mode;
        PrinterFault seen;
    };
    const Fault faults[] = {
        {"paper out", Mode::PaperOut, PrinterFault::PaperOut},
        {"closed port", Mode::ClosedPort, PrinterFault::Offline},
        {"no status answer", Mode::NoAnswer, PrinterFault::NoAnswer},
        {"stall mid-job", Mode::StallMidJob, PrinterFault::NoAnswer},
        {"reset mid-job", Mode::ResetMidJob, PrinterFault::Interrupted},
    };
    int group = 0;
    int groups = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        for (int i = 0; i < 2; ++i) v.order({.group = ++group, .groupCount = 1});
        groups += 2;
        // One group goes out before the fault strikes.
        v.ticks(1);
        EXPECT_EQ(markedGroups(v), groups - 1);
        EXPECT_EQ(printer.tickets.size(), groups - 1);

        printer.setMode(fault.mode);
        v.ticks(2);
        EXPECT_EQ(canvas.lastFault(), fault.seen) << canvas.lastFaultText().toStdString();
        EXPECT_EQ(markedGroups(v), groups - 1);
        EXPECT_EQ(printer.tickets.size(), groups - 1);

        printer.setMode(Mode::Ok);
        v.ticks(2);
        EXPECT_EQ(markedGroups(v), groups);
        EXPECT_EQ(printer.tickets.size(), groups);
        EXPECT_EQ(canvas.lastFault(), PrinterFault::None);
    }

    // Every ticket is a different one, and the numbers run 1..n.
    EXPECT_EQ(QSet<QByteArray>(printer.tickets.begin(), printer.tickets.end()).size(), groups);
    for (int g = 1; g <= groups; ++g)
        EXPECT_EQ(v.st.scalar(u"select F_PrintGroupID from Folio where F_InputGroupID=?"_s, {g}).toString(),
                  QString::number(g));
}
