/*
 * Tests that template tickets printed through ReportEngine with a CanvasReportPrinter reach a
 * RecordingCanvas as ended documents holding one picture each, exactly the ticket width wide. A
 * test station is seeded with packed default designs read from the source tree, and its system
 * settings decide how many documents one call produces. A canvas told to refuse from a given
 * document makes PrintTicketByTemplate throw PrinterError and start nothing further.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/printing/recordingcanvas.h"
#include "platform/report/canvasreportprinter.h"
#include "platform/report/designenvelope.h"
#include "platform/report/reportengine.h"
#include "platform/report/templateticket.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Reads the default design for a number from the source tree and packs it as stored in
// Sys_ReportDesign; an unreadable file gives an empty array.
QByteArray packedDefault(const QString& no) {
    QFile f(QStringLiteral(SERVORA_SOURCE_DIR) + u"/db/designs/"_s + no + u".json"_s);
    return f.open(QIODevice::ReadOnly) ? PackDesign(f.readAll()) : QByteArray();
}

// Two items in one print group whose money, 30 and 68, adds up to the total of 98.
TemplateTicketInput twoItems() {
    TemplateTicketInput in;
    in.Items.columns = {u"F_ID"_s, u"FoodName"_s, u"F_Price"_s, u"F_Quantity"_s, u"F_Money"_s,
                        u"F_Monad"_s, u"F_InputClerk"_s, u"F_AddsName1"_s, u"F_Note"_s,
                        u"F_SettleFlag"_s, u"F_PayWayName"_s, u"F_AuthorizeClerkName"_s};
    in.Items.rows = {{1, u"青岛啤酒"_s, 15, 2, 30, u"瓶"_s, u"李娜"_s, u"冰镇"_s, QString(), 0, u"现金"_s, QString()},
                     {2, u"果盘"_s, 68, 1, 68, u"份"_s, u"李娜"_s, QString(), QString(), 0, u"现金"_s, QString()}};
    in.MasterID = u"M0314027"_s;
    in.RoomNo = u"V08"_s;
    in.PrintGroupID = u"3"_s;
    in.Total = Money::fromWhole(98);
    return in;
}

}  // namespace

TEST(CanvasReportPrinter, TemplateTicketsReachTheStationPrinterAsReceiptPictures) {
    TestStation st;
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03101"_s}, {"RD_DesignData", packedDefault(u"03101"_s)}});
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03102"_s}, {"RD_DesignData", packedDefault(u"03102"_s)}});
    // With these settings one call yields three documents below: a group ticket and one per item.
    st.sys().PrintTimes = 2;
    st.sys().MergeWay = 1;
    st.sys().SecondMode = 1;
    RecordingCanvas canvas;
    CanvasReportPrinter printer(canvas);
    ReportEngine engine(&st.db(), st.clock(), &printer);
    PrintTicketByTemplate(st.sys(), engine, u"星光KTV"_s, twoItems());

    ASSERT_EQ(canvas.documents.size(), 3);  // the group ticket, then one per item
    for (const RecordingCanvas::Document& doc : canvas.documents) {
        EXPECT_EQ(doc.state, RecordingCanvas::DocState::Ended);
        ASSERT_EQ(doc.page.items.size(), 1);
        // Every picture is exactly kTicketWidthDots wide, whatever the ticket's length.
        EXPECT_EQ(doc.page.items[0].image.width(), kTicketWidthDots);
    }
    // The group ticket is longer than an item ticket.
    EXPECT_GT(canvas.documents[0].page.items[0].image.height(), canvas.documents[1].page.items[0].image.height());
}

TEST(CanvasReportPrinter, APrinterThatRefusesStopsTheTicket) {
    TestStation st;
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03102"_s}, {"RD_DesignData", packedDefault(u"03102"_s)}});
    st.sys().MergeWay = 0;
    RecordingCanvas canvas;
    // Refusing from document 1 lets the first document print and fails the second.
    canvas.refuseWith = PrinterFault::PaperOut;
    canvas.refuseFrom = 1;
    CanvasReportPrinter printer(canvas);
    ReportEngine engine(&st.db(), st.clock(), &printer);
    EXPECT_THROW(PrintTicketByTemplate(st.sys(), engine, u"星光KTV"_s, twoItems()), PrinterError);
    // The failure stops the ticket: the refused document is the last one started.
    ASSERT_EQ(canvas.documents.size(), 2);
    EXPECT_EQ(canvas.documents[1].state, RecordingCanvas::DocState::Refused);
}
