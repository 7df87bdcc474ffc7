/*
 * Tests DoFunPrint. It draws a print group number for a DispatchGroup, then prints the group's
 * ticket on the output's canvas, or hands it to the output's template printer for the template
 * bill formats. It returns whether the ticket went out and writes each failure to the error file.
 * The fixture sets printing point 01, one copy and merge way 1. Its group has a beer and a flower
 * item, with a group total of 90 and flowers of 88.
 */
#include <gtest/gtest.h>

#include "dispatch/groupprint.h"
#include "platform/printing/recordingcanvas.h"
#include "support/teststation.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// This prefix starts each error line written on the template path and for a layout that is not
// supported.
const QString kLog = u"\t frmSelectPrint.DoFunPrint Update F_IfPrinted Error:"_s;

class GroupPrintTest : public ::testing::Test {
protected:
    GroupPrintTest() {
        TSysset& s = st.sys();
        s.PrintPointNo = u"01"_s;
        s.PrintTimes = 1;
        s.MergeWay = 1;
        s.PrintTotalAmount = 1;
        st.setSysPara(u"系统日期"_s, u"2026-03-13"_s);  // the business day began yesterday
        group.RoomNo = u"V08"_s;
        group.MasterID = u"M2026031400012"_s;
        group.LowLimitMoney = 300;
        group.GroupTotal = Money::fromWhole(90);
        group.FlowerTotal = Money::fromWhole(88);
        group.AmountDue = Money::fromWhole(88);
        group.Items = {MakeItem(u"百威啤酒"_s, "15", "6", u"瓶"_s), MakeItem(u"玫瑰花束"_s, "88", "1")};
        group.Items[1].F_FlowerFlag = 1;
        output.canvas = &cv;
        output.venueName = u"星光KTV"_s;
    }

    TestStation st;
    RecordingCanvas cv;
    DispatchGroup group;
    TicketOutput output;
};

}  // namespace

// The number is counted in AutoSerialNo_PrintID under a key of PRINTGROUPID, the point number and
// the business date taken from the system parameter. The layout ticket's total line is 178, the
// group total 90 plus the flowers 88.
TEST_F(GroupPrintTest, DrawsTheNumberOfTheBusinessDayAndPrintsTheLayoutTicket) {
    ASSERT_TRUE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(group.PrintGroupID, u"1"_s);
    EXPECT_EQ(st.scalar(u"select ASN_NO from AutoSerialNo_PrintID where ASN_TYPE=?"_s,
                        {u"PRINTGROUPID012026-03-13"_s}).toInt(), 1);
    ASSERT_EQ(cv.documents.size(), 1);
    EXPECT_NE(cv.find(0, u"出品:01  序号:1"_s), nullptr);
    EXPECT_EQ(cv.find(0, u"合  计:"_s)->text, u"合  计:178"_s);  // flowers count on this ticket
    ASSERT_TRUE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(group.PrintGroupID, u"2"_s);  // a second print draws a new number
    EXPECT_TRUE(ErrorLines(st.sys()).isEmpty());
}

// With IDMode 1 the number comes from AutoSerialNo's running PRINTGROUPID01 counter: a stored 41
// gives 42, and the per-day table gets no row.
TEST_F(GroupPrintTest, RunningNumbersWhenIdModeIsSet) {
    st.sys().IDMode = 1;
    st.insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"PRINTGROUPID01"_s}, {"ASN_NO", 41}});
    ASSERT_TRUE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(group.PrintGroupID, u"42"_s);
    EXPECT_EQ(st.scalar(u"select count(*) from AutoSerialNo_PrintID"_s).toInt(), 0);
}

// A refusal returns false and is logged once, under the direct-print label with the fault's text.
TEST_F(GroupPrintTest, PrinterThatRefusesLeavesTheGroupUnprinted) {
    cv.refuseWith = PrinterFault::PaperOut;
    EXPECT_FALSE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(cv.lastFault(), PrinterFault::PaperOut);
    EXPECT_EQ(cv.lastFaultText(), PrinterFaultText(PrinterFault::PaperOut) + u" (recording)"_s);
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u"Sysset.DoFunDirectPrint Update F_IfPrinted Error:打印机缺纸"_s));
}

// With the number table gone, PrintGroupID stays "0" and nothing is printed; the two error lines
// show that the number is tried twice before DoFunPrint gives up.
TEST_F(GroupPrintTest, NoNumberNoTicket) {
    st.exec(u"drop table AutoSerialNo_PrintID"_s);
    EXPECT_FALSE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(group.PrintGroupID, u"0"_s);
    EXPECT_TRUE(cv.documents.isEmpty());
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 2);  // drawn twice
    for (const QString& line : lines) EXPECT_TRUE(line.contains(u"\tGetPrintGroupID Error:"_s));
}

// BillFormat 1 with no templatePrinter fails before any document is opened.
TEST_F(GroupPrintTest, TemplateFormatWithoutTemplatePrinterFailsLoudly) {
    st.sys().BillFormat = 1;
    EXPECT_FALSE(DoFunPrint(st.sys(), group, output));
    EXPECT_TRUE(cv.documents.isEmpty());
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(kLog + u"出品单格式 1 需要模板打印"_s)) << lines[0].toStdString();
}

// The template printer gets the group total without the flowers, 90, unlike the 178 on the layout
// ticket; it also gets the same canvas and the drawn number.
TEST_F(GroupPrintTest, TemplatePrinterGetsTheGroupTotalWithoutFlowers) {
    st.sys().BillFormat = 2;
    TemplateTicketArgs seen;
    int calls = 0;
    output.templatePrinter = [&](TSysset&, TicketCanvas& canvas, const TemplateTicketArgs& args) {
        ++calls;
        seen = args;
        EXPECT_EQ(&canvas, &cv);
    };
    ASSERT_TRUE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.Total, Money::fromWhole(90));
    EXPECT_EQ(seen.AmountDue, Money::fromWhole(88));
    EXPECT_EQ(seen.PrintGroupID, u"1"_s);
    EXPECT_EQ(seen.VenueName, u"星光KTV"_s);
    EXPECT_EQ(seen.LowLimitMoney, Money::fromWhole(300));
    EXPECT_FALSE(seen.Reprint);
    EXPECT_EQ(seen.Items.size(), 2);
}

// An exception from the template printer does not escape: it is logged as the fault's text with
// the message in brackets, and the call returns false.
TEST_F(GroupPrintTest, TemplatePrinterFailureIsLoggedAndFalse) {
    st.sys().BillFormat = 1;
    output.templatePrinter = [](TSysset&, TicketCanvas&, const TemplateTicketArgs&) {
        throw PrinterError(PrinterFault::CoverOpen, u"bar"_s);
    };
    EXPECT_FALSE(DoFunPrint(st.sys(), group, output));
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(kLog + u"打印机上盖打开 (bar)"_s));
}

TEST_F(GroupPrintTest, NoPrinterConfiguredIsAFailure) {
    output.canvas = nullptr;
    EXPECT_FALSE(DoFunPrint(st.sys(), group, output));
    EXPECT_EQ(ErrorLines(st.sys()).size(), 1);
}

// Layout 3 stops at an item with no name, yet DoFunPrint returns true and the document is ended,
// so the group counts as printed and is not tried again; the assertion failure goes to the error
// file.
TEST_F(GroupPrintTest, TicketThatCannotBeLaidOutIsNotRetriedForever) {
    st.sys().TicketLayout = 3;
    group.Items[0].FoodName.clear();
    EXPECT_TRUE(DoFunPrint(st.sys(), group, output));
    ASSERT_EQ(cv.documents.size(), 1);
    EXPECT_EQ(cv.documents[0].state, RecordingCanvas::DocState::Ended);
    EXPECT_TRUE(ErrorLines(st.sys()).at(0).endsWith(u"Error:Assertion failure"_s));
}
