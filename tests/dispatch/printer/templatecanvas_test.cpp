/*
 * Checks that template tickets reach a canvas as finished receipt pictures, one document per
 * ticket, and that a refusing printer stops the run with PrinterError. Both tests load default
 * report designs into Sys_ReportDesign, print the two items from twoItems through
 * PrintTicketByTemplate, and inspect the RecordingCanvas documents.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "dispatch/templateticket.h"
#include "platform/printing/recordingcanvas.h"
#include "platform/report/designenvelope.h"
#include "support/reportdesigns.h"
#include "support/teststation.h"
#include "../ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// The total of 98 matches the items: 2 × 15 + 1 × 68.
TemplateTicketArgs twoItems() {
    TemplateTicketArgs in;
    in.Items = {MakeItem(u"青岛啤酒"_s, "15", "2", u"瓶"_s), MakeItem(u"果盘"_s, "68", "1")};
    in.Items[0].F_ID = 1;
    in.Items[0].F_AddsName1 = u"冰镇"_s;
    in.Items[1].F_ID = 2;
    in.MasterID = u"M0314027"_s;
    in.RoomNo = u"V08"_s;
    in.PrintGroupID = u"3"_s;
    in.Total = Money::fromWhole(98);
    in.VenueName = u"星光KTV"_s;
    return in;
}

}  // namespace

TEST(TemplateTicketCanvas, TemplateTicketsReachTheStationPrinterAsReceiptPictures) {
    TestStation st;
    // Both designs are stored so that the group ticket and the item tickets each have one.
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03101"_s}, {"RD_DesignData", PackedDefaultDesign(u"03101"_s)}});
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03102"_s}, {"RD_DesignData", PackedDefaultDesign(u"03102"_s)}});
    st.sys().PrintTimes = 2;
    st.sys().MergeWay = 1;
    st.sys().SecondMode = 1;
    RecordingCanvas canvas;
    PrintTicketByTemplate(st.sys(), canvas, twoItems());

    // With PrintTimes 2 and SecondMode 1, the expected count is one group ticket and one ticket
    // for each of the two items.
    ASSERT_EQ(canvas.documents.size(), 3);  // the group ticket, then one per item
    for (const RecordingCanvas::Document& doc : canvas.documents) {
        EXPECT_EQ(doc.state, RecordingCanvas::DocState::Ended);
        // Each document carries a single page item: the whole receipt drawn as one image, as wide
        // as the ticket.
        ASSERT_EQ(doc.page.items.size(), 1);
        EXPECT_EQ(doc.page.items[0].image.width(), kTicketWidthDots);
    }
    // The group ticket is longer than an item ticket.
    EXPECT_GT(canvas.documents[0].page.items[0].image.height(), canvas.documents[1].page.items[0].image.height());
}

TEST(TemplateTicketCanvas, APrinterThatRefusesStopsTheTicket) {
    TestStation st;
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03102"_s}, {"RD_DesignData", PackedDefaultDesign(u"03102"_s)}});
    st.sys().MergeWay = 0;
    RecordingCanvas canvas;
    // refuseFrom 1 lets the first document through and refuses every later one with PaperOut.
    canvas.refuseWith = PrinterFault::PaperOut;
    canvas.refuseFrom = 1;
    EXPECT_THROW(PrintTicketByTemplate(st.sys(), canvas, twoItems()), PrinterError);
    // The refused document is recorded, and nothing is printed after it because the throw ends the
    // run.
    ASSERT_EQ(canvas.documents.size(), 2);
    EXPECT_EQ(canvas.documents[1].state, RecordingCanvas::DocState::Refused);
}
