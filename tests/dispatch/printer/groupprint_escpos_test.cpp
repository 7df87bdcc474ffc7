/*
 * Runs DoFunPrint for one group against a fake receipt printer, through the canvas
 * MakeTicketCanvas makes for that printer's target. When the printer is ready, the ticket bytes
 * arrive with the expected header and width, and no fault is recorded. When the printer reports
 * paper out through its status answers, no ticket bytes are sent, the print returns false, and an
 * error line with the printer's address is written.
 */
#include <gtest/gtest.h>

#include "dispatch/groupprint.h"
#include "platform/printing/canvasfactory.h"
#include "printing/fakeescposprinter.h"
#include "support/teststation.h"
#include "../ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// One item for room V08 under one bill, enough to make a single ticket.
DispatchGroup beerGroup() {
    DispatchGroup group;
    group.RoomNo = u"V08"_s;
    group.MasterID = u"M2026031400012"_s;
    group.Items = {MakeItem(u"百威啤酒"_s, "15", "6", u"瓶"_s)};
    return group;
}

}  // namespace

TEST(GroupPrintOnReceiptPrinter, TicketArrivesAsRasterAndTheGroupCountsAsPrinted) {
    TestStation st;
    st.sys().PrintPointNo = u"01"_s;
    st.sys().MergeWay = 1;
    FakeEscPosPrinter printer;
    QString error;
    auto canvas = MakeTicketCanvas(printer.target(), &error);
    ASSERT_NE(canvas, nullptr) << error.toStdString();
    DispatchGroup group = beerGroup();
    ASSERT_TRUE(DoFunPrint(st.sys(), group, TicketOutput{canvas.get(), u"星光KTV"_s, {}}));
    ASSERT_TRUE(printer.waitForJob());
    EXPECT_EQ(printer.received.mid(0, 6), QByteArray("\x1b@\x1d\x76\x30\x00", 6));
    // The width takes two bytes, low then high: 72 + 0 × 256 gives 72 bytes of eight dots each,
    // which is 576 dots.
    EXPECT_EQ(uchar(printer.received[6]), 72);  // 576 dots
    EXPECT_EQ(uchar(printer.received[7]), 0);
    EXPECT_EQ(canvas->lastFault(), PrinterFault::None);
}

TEST(GroupPrintOnReceiptPrinter, PaperOutMakesThePrintFailSoTheGroupStaysPending) {
    TestStation st;
    st.sys().PrintPointNo = u"01"_s;
    st.sys().MergeWay = 1;
    FakeEscPosPrinter printer;
    // These status answers make the fake printer report paper out.
    printer.printerStatus = 0x1a;
    printer.offlineCause = 0x32;
    printer.paperSensor = 0x72;
    auto canvas = MakeTicketCanvas(printer.target());
    ASSERT_NE(canvas, nullptr);
    DispatchGroup group = beerGroup();
    EXPECT_FALSE(DoFunPrint(st.sys(), group, TicketOutput{canvas.get(), u"星光KTV"_s, {}}));
    EXPECT_TRUE(printer.received.isEmpty());
    // The three status requests come before any ticket data, which is why nothing was received.
    EXPECT_EQ(printer.statusRequests, (QList<int>{1, 2, 4}));
    EXPECT_EQ(canvas->lastFault(), PrinterFault::PaperOut);
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u"Error:打印机缺纸 (127.0.0.1:"_s)) << lines[0].toStdString();
}
