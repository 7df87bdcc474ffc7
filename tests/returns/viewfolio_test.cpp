/*
 * Exercises the ViewFolio logic without widgets: header formatting, summary and detail rows, when
 * return and reprint are offered, and the return flow. In that flow, an operator with the return
 * right is asked for, a MultiReturnFolio runs, and the bill reloads. The fixture replaces both
 * dialogs with lambdas that record what they were asked. The last test runs one DispatchCycle tick
 * to check that the return line prints as a return ticket and is marked printed.
 */
#include <gtest/gtest.h>

#include "dispatch/dispatchcycle.h"
#include "dispatch/viewfolio.h"
#include "platform/printing/recordingcanvas.h"
#include "returns/multireturn.h"
#include "returns/returnvenue_fixture.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

// Short numbers overlap: the first three and last four digits are taken however long the number
// is. "12345" becomes 123****2345, "12" becomes 12****12, and empty stays empty.
TEST(ViewFolioHeader, MobileIsMaskedAndShortNumbersOverlap) {
    struct Case {
        const char16_t* mobile;
        const char16_t* shown;
    };
    for (const Case& c : {Case{u"13800138001", u"138****8001"}, Case{u"12345", u"123****2345"},
                          Case{u"12", u"12****12"}, Case{u"", u""}})
        EXPECT_EQ(MaskMobile(QString::fromUtf16(c.mobile)), QString::fromUtf16(c.shown));
}

class ViewFolioTest : public ::testing::Test {
protected:
    // v is declared before viewer, so it is built first and its settings exist when the viewer
    // takes them.
    ViewFolioTest() : viewer(v.st.sys(), {u"11"_s}) {}

    // An operator confirmation that answers as told and remembers what it was asked.
    OperatorConfirmation confirmAs(std::optional<ConfirmedOperator> answer) {
        // Records the asked condition and refusal text in pairs, then gives back the fixed answer;
        // nullopt means nobody confirmed.
        return [this, answer](const QString& condition, const QString& refusal) {
            asked << condition << refusal;
            return answer;
        };
    }
    // The return window, played by the logic with its defaults.
    ReturnWindowOpener returnWindow(const char* quantity) {
        // quantity is captured as a pointer, so it must outlive the lambda; the tests pass string
        // literals.
        return [this, quantity](const ReturnTarget& t) {
            MultiReturnFolio window(v.st.sys(), v.gifts);
            window.setup(t.inputGroupId, t.foodNo, t.openRoomItem, t.canReturn, t.fId);
            // Overrides the quantity the setup pre-filled from can-return.
            window.setReturnQuantity(Money::fromText(QString::fromLatin1(quantity)));
            targets.append(t);
            return window.confirm() == MultiReturnFolio::Result::Ok;
        };
    }
    // Linear search over the current rows; returns -1 when the id is not listed.
    int rowOf(qint64 fId) const {
        for (int i = 0; i < viewer.rows().size(); ++i)
            if (viewer.rows().at(i).value(u"F_ID"_s).toLongLong() == fId) return i;
        return -1;
    }

    ReturnVenue v;
    ViewFolio viewer;
    QStringList asked;
    QList<ReturnTarget> targets;
};

TEST_F(ViewFolioTest, HeaderShowsWholeAmountsAndANegativeOverspend) {
    v.st.insert(u"VipCardType"_s, {{"VCT_No", u"02"_s}, {"VCT_Name", u"金卡"_s}});
    v.st.exec(u"update Master set MT_MobileNo='13800138001', MT_SettleMode=1, MT_CheckInDateTime='2026-03-14 19:05:00', "
              u"MT_FoodMoneyInLowlimitAfterDis=120.4, MT_FoodMoney=178.5, MT_FoodMoneyNoSettleAfterDis=58, "
              u"MT_VIPTypeNo='02', MT_ReserveClerks='王建国' where MT_ID='M1'"_s);
    viewer.open(u"M1"_s);
    const ViewFolioHeader& h = viewer.header();
    EXPECT_EQ(h.RoomType, u"小包"_s);
    EXPECT_EQ(h.RoomNo, u"101"_s);
    EXPECT_EQ(h.SettleMode, u"先结账"_s);
    EXPECT_EQ(h.Mobile, u"138****8001"_s);
    EXPECT_EQ(h.CheckIn, u"19:05"_s);
    EXPECT_EQ(h.LowLimit, u"300"_s);
    // 120.4 counted toward the limit minus 300 is -179.6, shown rounded to -180.
    EXPECT_EQ(h.OverLimit, u"-180"_s);
    // 178.5 is shown rounded to 179.
    EXPECT_EQ(h.FoodMoney, u"179"_s);
    EXPECT_EQ(h.Unsettled, u"58"_s);
    EXPECT_EQ(h.VipType, u"金卡"_s);
    EXPECT_TRUE(h.TransOut.isEmpty());
}

TEST_F(ViewFolioTest, SummaryGroupsItemsAndOffersNeitherReturnNorReprint) {
    v.addItem(ItemRow{});
    v.addItem(ItemRow{});
    viewer.open(u"M1"_s);
    // Two rows of 5 beers collapse into one summary row of 10. Summary rows offer no return or
    // reprint.
    ASSERT_EQ(viewer.rows().size(), 1);
    EXPECT_EQ(Money::fromVariant(viewer.rows().first().value(u"F_Quantity"_s)), Money::fromWhole(10));
    EXPECT_FALSE(viewer.returnEnabled());
    EXPECT_FALSE(viewer.reprintEnabled());
    viewer.setDetail(true);
    EXPECT_EQ(viewer.rows().size(), 2);
    EXPECT_TRUE(viewer.returnEnabled());
    EXPECT_TRUE(viewer.reprintEnabled());
}

TEST_F(ViewFolioTest, ReturnButtonFollowsTheRowTheBillAndThePrintPoint) {
    const qint64 plain = v.addItem(ItemRow{});
    ItemRow child;
    child.packChild = 1;
    const qint64 packChild = v.addItem(child);
    ItemRow notPrinted;
    notPrinted.printed = 0;
    const qint64 pending = v.addItem(notPrinted);
    viewer.open(u"M1"_s);
    viewer.setDetail(true);
    viewer.currentRow = rowOf(packChild);
    EXPECT_FALSE(viewer.returnEnabled());
    viewer.currentRow = rowOf(pending);
    EXPECT_TRUE(viewer.returnEnabled());
    // An unprinted row can still be returned.
    EXPECT_FALSE(viewer.reprintEnabled());  // the dispatch cycle prints it
    viewer.currentRow = rowOf(plain);
    EXPECT_TRUE(viewer.returnEnabled());
    // Switching the station setting off disables return at once, without a reload.
    v.st.sys().CanReturnFolio = false;
    EXPECT_FALSE(viewer.returnEnabled());
    v.st.sys().CanReturnFolio = true;
    // The closed bill state is only seen after reload.
    v.st.exec(u"update Master set MT_State='S'"_s);
    viewer.reload();
    EXPECT_FALSE(viewer.returnEnabled());
}

TEST_F(ViewFolioTest, ReturnAsksForTheReturnRightAndRunsUnderTheConfirmedOperator) {
    const qint64 id = v.addItem(ItemRow{});
    viewer.open(u"M1"_s);
    viewer.setDetail(true);
    viewer.currentRow = rowOf(id);
    // With no confirmed operator the flow stops before the return window opens.
    EXPECT_FALSE(viewer.startReturn(confirmAs(std::nullopt), returnWindow("2")));
    // The condition is the bar-return right, asked together with its refusal text.
    EXPECT_EQ(asked, (QStringList{u"PFO_Right_06=1"_s, u"无吧台退单操作权限!"_s}));
    EXPECT_TRUE(targets.isEmpty());

    EXPECT_TRUE(viewer.startReturn(confirmAs(ConfirmedOperator{u"B02"_s, u"吴强"_s}), returnWindow("2")));
    // The confirmed operator becomes the current clerk and is recorded as the one who entered the
    // return.
    EXPECT_EQ(v.st.sys().CurClerkName, u"吴强"_s);
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets.first().fId, id);
    EXPECT_EQ(targets.first().canReturn, Money::fromWhole(5));
    EXPECT_EQ(v.st.scalar(u"select FRL_LuRuRen from Folio_ReturnList"_s).toString(), u"吴强"_s);
    // Reloaded: the item now has 3 left, its return row is listed too.
    viewer.currentRow = rowOf(id);
    // 5 ordered minus 2 returned leaves 3.
    EXPECT_EQ(Money::fromVariant(viewer.rows().at(viewer.currentRow).value(u"CanReturnQuantity"_s)), Money::fromWhole(3));
    // The return adds its own row to the detail list.
    EXPECT_EQ(viewer.rows().size(), 2);
}

// The header's "消费合计" and "未结金额" are read again with the lines after a return.
TEST_F(ViewFolioTest, HeaderTotalsFollowAReturnMadeInTheViewer) {
    // 125 is the 5 x 25 of the one beer row added below.
    v.st.exec(u"update Master set MT_FoodMoney=125, MT_FoodMoneyNoSettle=125, MT_FoodMoneyNoSettleAfterDis=125 "
              u"where MT_ID='M1'"_s);
    const qint64 id = v.addItem(ItemRow{});  // 5 x 25
    viewer.open(u"M1"_s);
    viewer.setDetail(true);
    EXPECT_EQ(viewer.header().FoodMoney, u"125"_s);
    viewer.currentRow = rowOf(id);
    EXPECT_TRUE(viewer.startReturn(confirmAs(ConfirmedOperator{u"B01"_s, u"周敏"_s}), returnWindow("1")));
    Money lines;
    for (const QSqlRecord& row : viewer.rows()) lines += Money::fromVariant(row.value(u"F_Money"_s));
    // The beer line and its return line of one bottle come to 125 - 25 = 100.
    EXPECT_EQ(lines, Money::fromWhole(100));
    EXPECT_EQ(viewer.header().FoodMoney, u"100"_s);
    // The header's totals are re-read after the return, not kept from the open.
    EXPECT_EQ(viewer.header().Unsettled, u"100"_s);
}

TEST_F(ViewFolioTest, SettledReturnShowsPendingAndASecondReturnIsRefused) {
    ItemRow row;
    row.settleFlag = 1;
    const qint64 id = v.addItem(row);
    viewer.open(u"M1"_s);
    viewer.setDetail(true);
    viewer.currentRow = rowOf(id);
    const auto op = confirmAs(ConfirmedOperator{u"B01"_s, u"周敏"_s});
    EXPECT_TRUE(viewer.startReturn(op, returnWindow("1")));
    viewer.currentRow = rowOf(id);
    // A settled item's return waits to be processed, and its row says so in the note.
    EXPECT_EQ(viewer.rows().at(viewer.currentRow).value(u"F_Note"_s).toString(), u"退单处理中"_s);

    asked.clear();
    // A second return on the same item is refused while the first is pending.
    EXPECT_FALSE(viewer.startReturn(op, returnWindow("1")));
    EXPECT_EQ(v.st.prompter().texts.back(), u"酒水项目:百威啤酒有:周敏申请的退单未处理!"_s);
    EXPECT_TRUE(asked.isEmpty());  // refused before anyone is asked
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList"_s), 1);
}

TEST_F(ViewFolioTest, AReturnMadeInTheViewerIsPrintedByTheNextTickAsAReturnTicket) {
    const qint64 id = v.addItem(ItemRow{});
    viewer.open(u"M1"_s);
    viewer.setDetail(true);
    viewer.currentRow = rowOf(id);
    ASSERT_TRUE(viewer.startReturn(confirmAs(ConfirmedOperator{u"B01"_s, u"周敏"_s}), returnWindow("2")));

    // MergeWay 1 puts the group on one ticket, so exactly one document is expected.
    v.st.sys().MergeWay = 1;  // one group ticket
    RecordingCanvas canvas;
    DispatchCycle cycle(v.st.sys());
    cycle.PrinterNos = {u"11"_s};
    TicketOutput output;
    output.canvas = &canvas;
    cycle.setTicketOutput(output);
    // A no-op wait keeps the tick from pausing.
    cycle.setWait([](int) {});
    cycle.tick();

    ASSERT_EQ(canvas.documents.size(), 1);
    const QStringList texts = canvas.texts(0);
    const qsizetype master = texts.indexOf(u"主单:M1"_s);
    ASSERT_GE(master, 0) << texts.join(u" | "_s).toStdString();
    // The line right after the bill number marks the ticket as a return.
    EXPECT_EQ(texts.value(master + 1), u"退单"_s) << texts.join(u" | "_s).toStdString();
    EXPECT_EQ(v.st.scalar(u"select F_IfPrinted from Folio where F_Return_OldFolioID=?"_s, {id}).toInt(), 1);
    // The return line is marked printed and given a print group.
    EXPECT_FALSE(v.st.scalar(u"select F_PrintGroupID from Folio where F_Return_OldFolioID=?"_s, {id}).toString().isEmpty());
}

}  // namespace
}  // namespace servora::testing
