/*
 * Tests DoFunDirectPrint. It lays out tickets for a list of GroupItems on a TicketCanvas, using
 * TSysset's layout settings and LayoutTicketValues. A group ticket has a header, column headings
 * between two rules, the item rows, footers and, in transfer mode, payment lines; item tickets
 * show one item each. It returns whether the print went out and can also report a
 * DirectPrintResult. RecordingCanvas keeps each document's texts, positions, fonts and state, plus
 * the calls made on it; find looks items up by the start of their text, and RecWidth and RecHeight
 * give its measures in dots.
 */
#include <gtest/gtest.h>

#include "dispatch/layoutticket.h"
#include "platform/printing/recordingcanvas.h"
#include "support/teststation.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// The rules as many hyphens as fit 576 dots (at most 56): in the ticket font, size 10,
// and in the footer's font, size 11.
const QString kRule = QString(576 / RecWidth(10, u"-"_s), u'-');
// The footer rule is measured at size 11, so it can differ in length from the item rule.
const QString kFooterRule = QString(576 / RecWidth(11, u"-"_s), u'-');
// The ticket shows only the last seven characters of this number, as "主单:1400012".
const QString kMaster = u"M2026031400012"_s;

class LayoutTicketTest : public ::testing::Test {
protected:
    // Layout 1 at font size 10 with 30-dot spacing and one group ticket per print; the items cost
    // 15 × 6 = 90 and 60 × 1 = 60, and the values carry print group number 7.
    LayoutTicketTest() {
        TSysset& s = st.sys();
        s.PrintPointNo = u"01"_s;
        s.PrintTimes = 1;
        s.MergeWay = 1;
        s.SecondMode = 0;
        s.TicketLayout = 1;
        s.TicketFontSize = 10;
        s.TicketLineSpacing = 30;
        s.QtyColumnX = 240;
        s.AmountColumnX = 265;
        s.RemarkColumnX = 320;
        s.PrintUnitPrice = true;
        s.HallPayMode = 0;
        values.MasterID = kMaster;
        values.RoomNo = u"V08"_s;
        values.PrintGroupID = u"7"_s;
        values.RunnerName = u"阿强"_s;
        values.ReserveClerk = u"李经理"_s;
        values.LowLimitMoney = Money::fromWhole(300);
        values.Total = Money::fromWhole(150);
        values.AmountDue = Money::fromWhole(200);
        items = {MakeItem(u"百威啤酒"_s, "15", "6", u"瓶"_s), MakeItem(u"果盘"_s, "60", "1")};
    }

    // A result is written only when a pointer is given.
    bool print(DirectPrintResult* result = nullptr) {
        return DoFunDirectPrint(st.sys(), cv, u"星光KTV"_s, items, values, result);
    }

    // "G" + header suffix for a group ticket, "I" + copy label for an item ticket.
    QStringList shapes() const {
        QStringList out;
        for (int d = 0; d < cv.documents.size(); ++d) {
            if (const TicketPageItem* head = cv.find(d, u"出品:01  序号:7"_s))
                out << u"G"_s + head->text.mid(QStringLiteral("出品:01  序号:7").size());
            else if (const TicketPageItem* date = cv.find(d, u"日期:"_s))
                out << u"I"_s + date->text.mid(QStringLiteral("日期:2026-03-14 20:30  ").size());
        }
        return out;
    }

    TestStation st;
    RecordingCanvas cv;
    LayoutTicketValues values;
    QList<GroupItem> items;
};

}  // namespace

TEST_F(LayoutTicketTest, CopiesFollowPrintTimesMergeWayAndSecondMode) {
    struct Case {
        int times, merge, second;
        QString firstName, secondName;
        QStringList shapes;
    };
    // Worked case: 2 copies, merge 1 and second mode 1 give a group ticket for copy 1, then one
    // item ticket per item (two items) for copy 2. Names set in FirstName and SecondName replace
    // the default copy labels there. With merge 0, copy 1 is per item, and the first case with 3
    // copies shows copies 2 and 3 as group tickets. Merge 2 drops copy 1, second mode 5 drops copy
    // 2, and 0 copies prints nothing yet still returns true.
    const Case cases[] = {
        {2, 1, 1, {}, {}, {u"G 第1联"_s, u"I  第2联"_s, u"I  第2联"_s}},
        {2, 1, 1, u"厨房"_s, u"传菜"_s, {u"G 厨房"_s, u"I传菜"_s, u"I传菜"_s}},
        {1, 1, 0, u"厨房"_s, {}, {u"G"_s}},
        {1, 0, 0, u"厨房"_s, {}, {u"I第1联"_s, u"I第1联"_s}},
        {3, 0, 0, {}, u"传菜"_s, {u"I第1联"_s, u"I第1联"_s, u"G 传菜"_s, u"G 第3联"_s}},
        {3, 1, 1, {}, {}, {u"G 第1联"_s, u"I  第2联"_s, u"I  第2联"_s, u"I第3联"_s, u"I第3联"_s}},
        {2, 2, 1, {}, {}, {u"I  第2联"_s, u"I  第2联"_s}},
        {2, 1, 5, {}, {}, {u"G 第1联"_s}},
        {0, 1, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        cv.documents.clear();
        st.sys().PrintTimes = c.times;
        st.sys().MergeWay = c.merge;
        st.sys().SecondMode = c.second;
        st.sys().FirstName = c.firstName;
        st.sys().SecondName = c.secondName;
        EXPECT_TRUE(print());
        EXPECT_EQ(shapes(), c.shapes) << c.times << '/' << c.merge << '/' << c.second;
        for (const auto& doc : cv.documents) EXPECT_EQ(doc.state, RecordingCanvas::DocState::Ended);
    }
}

// Positions trace the layout: the room line is at y 15, bold at size 16, and the Master line
// follows one size-16 height plus 10 below. The header follows one size-13 height plus 5 below
// that, and the headings follow a size-12 line and the first rule, each plus 3.
TEST_F(LayoutTicketTest, GroupTicketHeaderLinesStandWhereTheLayoutPutsThem) {
    st.sys().QtyColumnX = 300;  // columns with room for their texts stand where they are set
    st.sys().AmountColumnX = 390;
    st.sys().RemarkColumnX = 460;
    ASSERT_TRUE(print());
    ASSERT_EQ(cv.documents.size(), 1);
    const TicketPageItem* room = cv.find(0, u"房台: V08"_s);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->y, 15);
    EXPECT_TRUE(room->font.bold);
    EXPECT_EQ(room->font.pointSize, 16);
    EXPECT_EQ(room->font.face, QString::fromUtf16(kTicketFace));
    const TicketPageItem* master = cv.find(0, u"主单:"_s);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->text, u"主单:1400012"_s);
    const int masterY = 15 + RecHeight(16) + 10;
    EXPECT_EQ(master->y, masterY);
    EXPECT_FALSE(master->font.bold);
    EXPECT_EQ(cv.find(0, u"订房人:"_s), nullptr);  // only with HallPayMode 1
    const int headY = masterY + RecHeight(13) + 5;
    EXPECT_EQ(cv.find(0, u"出品:01"_s)->y, headY);
    EXPECT_EQ(cv.find(0, u"出品:01"_s)->text, u"出品:01  序号:7"_s);
    const int headingsY = headY + RecHeight(12) + 3 + RecHeight(10) + 3;
    const TicketPageItem* qty = cv.find(0, u"数量"_s);
    EXPECT_EQ(qty->x, 300);
    EXPECT_EQ(qty->y, headingsY);
    EXPECT_EQ(cv.find(0, u"金额"_s)->x, 390);
    EXPECT_EQ(cv.find(0, u"备注"_s)->x, 460);
    // Items follow the second rule at the raised spacing (the height of "备", 33 > 30).
    const int spacing = RecHeight(10);
    // The second rule takes a size-10 height plus 3 after the headings, and the first item follows
    // it by one spacing.
    const int firstItemY = headingsY + RecHeight(10) + 3 + spacing;
    EXPECT_EQ(cv.find(0, u"百威啤酒"_s)->y, firstItemY);
    EXPECT_EQ(cv.find(0, u"果盘"_s)->y, firstItemY + spacing);
    EXPECT_EQ(cv.find(0, u"6瓶"_s)->x, 300);
    EXPECT_EQ(cv.find(0, u"90"_s)->x, 390);
}

// The amount column, and so the beer's 90, shows only with unit price on and a layout from 1 to 3.
// Layout 4 has no headings between the two rules.
TEST_F(LayoutTicketTest, HeadingsFollowLayoutAndUnitPrice) {
    struct Case {
        int layout;
        bool price;
        QStringList headings;
    };
    const Case cases[] = {
        {1, true, {u"菜品"_s, u"数量"_s, u"金额"_s, u"备注"_s}},
        {1, false, {u"菜品"_s, u"数量"_s, u"备注"_s}},
        {2, true, {u"菜品/备注"_s, u"数量"_s, u"金额"_s}},
        {2, false, {u"菜品/备注"_s, u"数量"_s}},
        {3, false, {u"菜品"_s, u"数量"_s, u"备注"_s}},
        {4, true, {}},
    };
    for (const Case& c : cases) {
        cv.documents.clear();
        st.sys().TicketLayout = c.layout;
        st.sys().PrintUnitPrice = c.price;
        ASSERT_TRUE(print());
        const QStringList texts = cv.texts(0);
        const qsizetype first = texts.indexOf(kRule);
        const qsizetype second = texts.indexOf(kRule, first + 1);
        EXPECT_EQ(texts.mid(first + 1, second - first - 1), c.headings) << c.layout << c.price;
        EXPECT_EQ(texts.contains(u"90"_s), c.price && c.layout <= 3) << c.layout;
    }
}

// In layout 2 the note goes under the name, one size-10 height down at the remark column's x (320
// from the fixture), and the quantity moves onto the note's line.
TEST_F(LayoutTicketTest, LayoutTwoPutsTheNoteLineUnderTheName) {
    st.sys().TicketLayout = 2;
    st.sys().QtyColumnX = 200;
    st.sys().AmountColumnX = 280;
    items[0].F_Note = u"加冰"_s;
    ASSERT_TRUE(print());
    const TicketPageItem* name = cv.find(0, u"百威啤酒"_s);
    const TicketPageItem* note = cv.find(0, u"加冰"_s);
    EXPECT_EQ(note->y, name->y + RecHeight(10));
    EXPECT_EQ(note->x, 320);
    EXPECT_EQ(cv.find(0, u"6瓶"_s)->y, note->y);
    EXPECT_EQ(cv.find(0, u"6瓶"_s)->x, 200);
}

// A negative quantity marks a return and a reprint adds the print time, and the two join when both
// hold. The mark stands beside the Master number at the width of the Master text drawn at size 13.
TEST_F(LayoutTicketTest, ReturnAndReprintMarksAfterTheMasterNumber) {
    struct Case {
        const char* quantity;
        bool reprint;
        QString mark;  // empty: no mark
    };
    const Case cases[] = {
        {"-1", false, u"退单"_s},
        {"-1", true, u"退单--重打 2026-03-14 20:30"_s},
        {"1", true, u"重打 2026-03-14 20:30"_s},
        {"1", false, {}},
    };
    const int markX = RecWidth(13, u"主单:   "_s + kMaster);
    for (const Case& c : cases) {
        cv.documents.clear();
        items[0] = MakeItem(u"百威啤酒"_s, "15", c.quantity, u"瓶"_s);
        items[0].F_AuthorizeClerkName = u"张经理"_s;
        values.Reprint = c.reprint;
        ASSERT_TRUE(print());
        const TicketPageItem* master = cv.find(0, u"主单:"_s);
        const TicketPageItem* mark = nullptr;
        for (const TicketPageItem& item : cv.documents[0].page.items)
            if (item.text == u"退单"_s || item.text.startsWith(u"重打"_s) || item.text.startsWith(u"退单--重打"_s))
                mark = &item;
        if (c.mark.isEmpty()) {
            EXPECT_EQ(mark, nullptr);
        } else {
            ASSERT_NE(mark, nullptr) << c.quantity << c.reprint;
            EXPECT_EQ(mark->text, c.mark);
            // Beside the Master number where it fits the paper, else at the start of the next line.
            if (markX + RecWidth(13, c.mark) <= 576) {
                EXPECT_EQ(mark->x, markX);
                EXPECT_EQ(mark->y, master->y);
            } else {
                EXPECT_EQ(mark->x, 0);
                EXPECT_EQ(mark->y, master->y + RecHeight(13));
            }
        }
        // The return's authoriser signs in the footer; others have no such line.
        const TicketPageItem* auth = cv.find(0, u"退单授权:"_s);
        // Only a return prints the authoriser line in the footer.
        if (QByteArray(c.quantity).startsWith('-')) {
            ASSERT_NE(auth, nullptr);
            EXPECT_EQ(auth->text, u"退单授权:张经理"_s);
        } else {
            EXPECT_EQ(auth, nullptr);
        }
    }
}

// The flavour sits one size-10 height plus 5 below its item, and the next item follows one size-10
// height below the flavour.
TEST_F(LayoutTicketTest, FlavourGetsItsOwnLineAtX160) {
    items[0].F_AddsName1 = u"少冰"_s;
    ASSERT_TRUE(print());
    const TicketPageItem* name = cv.find(0, u"百威啤酒"_s);
    const TicketPageItem* flavour = cv.find(0, u"少冰"_s);
    ASSERT_NE(flavour, nullptr);
    EXPECT_EQ(flavour->x, 160);
    EXPECT_EQ(flavour->y, name->y + RecHeight(10) + 5);
    EXPECT_EQ(cv.find(0, u"果盘"_s)->y, flavour->y + RecHeight(10));
}

// Layout 3 stops at the unnamed middle item: the result is LayoutError, and the document is ended
// with the first item and its quantity. The unnamed row gets no quantity and the third item is not
// drawn. Layout 1 prints every row, so "1份" shows twice.
TEST_F(LayoutTicketTest, LayoutThreeStopsAtAnUnnamedItemLayoutOnePrintsIt) {
    items = {MakeItem(u"百威啤酒"_s, "15", "6"), MakeItem({}, "5", "1"), MakeItem(u"果盘"_s, "60", "1")};
    st.sys().TicketLayout = 3;
    // The result starts as Printed, so the check shows the call overwrote it.
    DirectPrintResult result = DirectPrintResult::Printed;
    EXPECT_FALSE(print(&result));
    EXPECT_EQ(result, DirectPrintResult::LayoutError);
    ASSERT_EQ(cv.documents.size(), 1);
    EXPECT_EQ(cv.documents[0].state, RecordingCanvas::DocState::Ended);  // lines drawn so far
    EXPECT_NE(cv.find(0, u"百威啤酒"_s), nullptr);
    EXPECT_EQ(cv.find(0, u"果盘"_s), nullptr);
    EXPECT_NE(cv.find(0, u"6份"_s), nullptr);
    EXPECT_EQ(cv.find(0, u"1份"_s), nullptr);  // the unnamed item's row stopped at its name
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(u"\t Sysset.DoFunDirectPrint Update F_IfPrinted Error:Assertion failure"_s))
        << lines[0].toStdString();

    cv.documents.clear();
    st.sys().TicketLayout = 1;
    EXPECT_TRUE(print());
    EXPECT_NE(cv.find(0, u"果盘"_s), nullptr);
    EXPECT_EQ(cv.texts(0).count(u"1份"_s), 2);
    EXPECT_EQ(ErrorLines(st.sys()).size(), 1);
}

// Footer A is the order-time line with its orderer line, and footer B is the pair of time lines
// for orderer and runner. HallPayMode 0 shows A, and B as well with a runner card; mode 1 shows B
// and the reserve clerk; mode 2 shows B only with a card. A prefix of "时间:" finds only lines that
// start with it, so it never matches footer A.
TEST_F(LayoutTicketTest, FootersByHallPayModeAndRunnerCard) {
    struct Case {
        int hallPayMode;
        bool transNeedCard;
        bool footerA, footerB, reserveClerk;
    };
    const Case cases[] = {
        {0, false, true, false, false},
        {0, true, true, true, false},
        {1, false, false, true, true},
        {2, false, false, false, false},
        {2, true, false, true, false},
    };
    for (const Case& c : cases) {
        cv.documents.clear();
        st.sys().HallPayMode = c.hallPayMode;
        st.sys().TransNeedCard = c.transNeedCard;
        ASSERT_TRUE(print());
        const TicketPageItem* a = cv.find(0, u"落单时间:"_s);
        const TicketPageItem* b = cv.find(0, u"时间:"_s);
        EXPECT_EQ(a != nullptr, c.footerA) << c.hallPayMode << c.transNeedCard;
        EXPECT_EQ(b != nullptr, c.footerB) << c.hallPayMode << c.transNeedCard;
        EXPECT_EQ(cv.find(0, u"订房人:李经理"_s) != nullptr, c.reserveClerk);
        if (a) {
            EXPECT_EQ(a->text, u"落单时间:2026-03-14 20:30"_s);
            EXPECT_EQ(a->font.face, u"Times New Roman"_s);
            EXPECT_EQ(a->font.pointSize, 11);
            EXPECT_EQ(cv.find(0, u" 点单人:"_s)->text, u" 点单人:小王"_s);
        }
        if (b) {
            EXPECT_EQ(b->text, u"时间:2026-03-14 20:30 点单:小王"_s);
            EXPECT_EQ(cv.find(0, u"时间:2026-03-14 20:30 传菜:"_s)->text,
                      u"时间:2026-03-14 20:30 传菜:阿强"_s);
        }
        if (a && b) {
            EXPECT_GT(b->y, a->y);  // footer B below footer A, never over it
        }
        if (!a && !b) {
            // Only the closing rule of the items and the final rule.
            const QStringList texts = cv.texts(0);
            EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{kRule, kFooterRule}));
            EXPECT_EQ(texts.indexOf(kRule, texts.indexOf(u"果盘"_s)), texts.size() - 2);
        }
    }
}

// The footer starts at the closing rule plus 5, one size-10 height and 1. The signature line
// stands three spacings below that, and the final rule follows by the larger of the spacing and a
// size-11 height.
TEST_F(LayoutTicketTest, SignatureLineThreeSpacingsBelowWithFinalRuleAfter) {
    st.sys().HallPayMode = 2;
    st.sys().PrintRunnerSignLine = 1;
    ASSERT_TRUE(print());
    const QList<TicketPageItem>& drawn = cv.documents[0].page.items;
    ASSERT_GE(drawn.size(), 3);
    const TicketPageItem& closing = drawn[drawn.size() - 3];
    const TicketPageItem& sign = drawn[drawn.size() - 2];
    const TicketPageItem& last = drawn.last();
    EXPECT_EQ(closing.text, kRule);
    EXPECT_EQ(sign.text, u"传菜员签字:"_s);
    const int s = st.sys().TicketLineSpacing;
    const int footerTop = closing.y + 5 + RecHeight(10) + 1;
    EXPECT_EQ(sign.y, footerTop + 3 * s);
    EXPECT_EQ(last.text, kFooterRule);
    EXPECT_EQ(last.y, sign.y + std::max(s, RecHeight(11)));  // never through the line above
}

TEST_F(LayoutTicketTest, PaymentLinesInTransferMode) {
    st.sys().HallPayMode = 1;
    st.sys().ShouKuanHuiZongFlag = true;
    // Values in the payment lines start at this x, the width of a size-11 label with nine digits.
    const int v = RecWidth(11, u"房台费:123456789"_s);
    struct Case {
        bool reached, reprint;
        int settleFlag;
        QStringList lines;  // texts after the runner line, x in brackets
    };
    // The minimum line shows only while the minimum is not reached; a settled reprint shows the
    // paid line and the total and nothing else.
    const Case cases[] = {
        {false, false, 0, {u"房台费:300@0"_s, u"合计:150@v"_s, u"支付:现金@0"_s, u"应收:200@v"_s}},
        {true, false, 0, {u"合计:150@v"_s, u"支付:现金@0"_s, u"应收:200@v"_s}},
        {false, true, 1, {u"支付:已支付@0"_s, u"合计:150@v"_s}},
    };
    for (const Case& c : cases) {
        cv.documents.clear();
        values.LowLimitReached = c.reached;
        values.Reprint = c.reprint;
        for (GroupItem& item : items) item.F_SettleFlag = c.settleFlag;
        ASSERT_TRUE(print());
        QStringList got;
        bool after = false;
        for (const TicketPageItem& item : cv.documents[0].page.items) {
            if (item.text.startsWith(u"时间:"_s) && item.text.contains(u"传菜:"_s)) {
                after = true;
                continue;
            }
            if (after && item.text != kFooterRule)
                got << item.text + u'@' + (item.x == v ? u"v"_s : QString::number(item.x));
        }
        EXPECT_EQ(got, c.lines) << c.reached << c.reprint;
    }
    // A group of free items has no payment lines.
    cv.documents.clear();
    // All items free: no payment lines at all.
    for (GroupItem& item : items) item.F_Flag = u"F"_s;
    ASSERT_TRUE(print());
    EXPECT_EQ(cv.find(0, u"应收:"_s), nullptr);
}

TEST_F(LayoutTicketTest, QuantitiesAndAmountsPrintAsWholeNumbers) {
    items = {MakeItem(u"爆米花"_s, "10", "1.5"), MakeItem(u"薯条"_s, "9.99", "1.5")};
    st.sys().PrintTotalAmount = 1;
    values.Total = Money::fromText(u"150.6"_s);
    ASSERT_TRUE(print());
    const QStringList texts = cv.texts(0);
    EXPECT_EQ(texts.count(u"2份"_s), 2);
    EXPECT_TRUE(texts.contains(u"15"_s));  // 10 x 1.5
    EXPECT_EQ(texts.count(u"15"_s), 2);    // 9.99 x 1.5 = 14.985
    const TicketPageItem* total = cv.find(0, u"合  计:"_s);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text, u"合  计:151"_s);
    EXPECT_EQ(total->x, RecWidth(11, u"光棍节香槟特惠"_s));
}

// A spacing below the size-10 height is raised to it and written back into the settings, so the
// raise persists. A smaller font does not lower it again, and a wider spacing is left alone.
TEST_F(LayoutTicketTest, LineSpacingRaisedOnceStaysRaised) {
    st.sys().TicketLineSpacing = 20;
    ASSERT_TRUE(print());
    EXPECT_EQ(st.sys().TicketLineSpacing, RecHeight(10));
    st.sys().TicketFontSize = 8;  // a smaller "备" does not bring it back down
    cv.documents.clear();
    ASSERT_TRUE(print());
    EXPECT_EQ(st.sys().TicketLineSpacing, RecHeight(10));
    EXPECT_EQ(cv.find(0, u"果盘"_s)->y - cv.find(0, u"百威啤酒"_s)->y, RecHeight(10));
    st.sys().TicketLineSpacing = 50;  // a wider configured spacing is kept
    ASSERT_TRUE(print());
    EXPECT_EQ(st.sys().TicketLineSpacing, 50);
}

// The item ticket prices from unit price × quantity, 12.5 × 2 = 25.00, and ignores the discounted
// F_Money of 20. Its price line is one size-12 height plus 2 below the name, and without unit
// price the flavour line takes that place.
TEST_F(LayoutTicketTest, ItemTicketLinesAndPriceLineOnlyWithUnitPrice) {
    st.sys().MergeWay = 0;
    items = {MakeItem(u"芝华士"_s, "12.5", "2", u"杯"_s)};
    items[0].F_Money = Money::fromWhole(20);  // discounted: the item ticket ignores it
    items[0].F_AddsName1 = u"加冰"_s;
    ASSERT_TRUE(print());
    EXPECT_EQ(cv.texts(0), (QStringList{u"星光KTV"_s, u"主单:1400012 房台号:  V08"_s,
                                        u"落单人:小王 流水号:7"_s, u"日期:2026-03-14 20:30  第1联"_s,
                                        QString(576 / RecWidth(9, u"="_s), u'='), u"芝华士"_s, u"2"_s,
                                        u"杯"_s, u"12.50"_s, u"25.00"_s, u"口味:加冰"_s, u"备注:"_s,
                                        // Its hyphens shortened to fit 576 dots at size 12.
                                        u"-------------出品联--------------"_s}));
    EXPECT_EQ(cv.find(0, u"2"_s)->x, 300);
    EXPECT_EQ(cv.find(0, u"杯"_s)->x, 340);
    EXPECT_EQ(cv.find(0, u"25.00"_s)->x, 300);
    EXPECT_EQ(cv.find(0, u"星光KTV"_s)->font.face, u"Times New Roman"_s);
    const int nameY = cv.find(0, u"芝华士"_s)->y;
    EXPECT_EQ(cv.find(0, u"12.50"_s)->y, nameY + RecHeight(12) + 2);

    st.sys().PrintUnitPrice = false;
    cv.documents.clear();
    ASSERT_TRUE(print());
    EXPECT_FALSE(cv.texts(0).contains(u"12.50"_s));
    EXPECT_FALSE(cv.texts(0).contains(u"25.00"_s));
    EXPECT_EQ(cv.find(0, u"口味:加冰"_s)->y, nameY + RecHeight(12) + 2);
}

// After each item ticket ends, the canvas is polled until it is no longer busy: two busy polls and
// one idle poll per document.
TEST_F(LayoutTicketTest, ItemTicketsWaitWhileThePrinterIsBusy) {
    st.sys().MergeWay = 0;
    cv.busyPollsPerDocument = 2;
    ASSERT_TRUE(print());
    EXPECT_EQ(cv.calls, (QStringList{u"beginDoc"_s, u"endDoc"_s, u"printing"_s, u"printing"_s,
                                     u"printing"_s, u"beginDoc"_s, u"endDoc"_s, u"printing"_s,
                                     u"printing"_s, u"printing"_s}));
}

// The first copy ends and the second is refused, so the third is never begun; the result is
// NotPrinted and one line is logged.
TEST_F(LayoutTicketTest, RefusedCopyEndsThePrintAndIsLogged) {
    st.sys().PrintTimes = 3;
    st.sys().SecondMode = 0;
    cv.refuseWith = PrinterFault::PaperOut;
    cv.refuseFrom = 1;
    DirectPrintResult result = DirectPrintResult::Printed;
    EXPECT_FALSE(print(&result));
    EXPECT_EQ(result, DirectPrintResult::NotPrinted);
    ASSERT_EQ(cv.documents.size(), 2);  // the third copy is skipped
    EXPECT_EQ(cv.documents[0].state, RecordingCanvas::DocState::Ended);
    EXPECT_EQ(cv.documents[1].state, RecordingCanvas::DocState::Refused);
    EXPECT_EQ(cv.lastFault(), PrinterFault::PaperOut);
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u"\t Sysset.DoFunDirectPrint Update F_IfPrinted Error:打印机缺纸"_s))
        << lines[0].toStdString();
}

// The server time is read after the document has begun, so the failure aborts the document, leaves
// the canvas outside any document and logs one line.
TEST_F(LayoutTicketTest, DatabaseFailureDropsTheOpenTicket) {
    st.db().close();  // the server time cannot be read
    EXPECT_FALSE(print());
    ASSERT_EQ(cv.documents.size(), 1);
    EXPECT_EQ(cv.documents[0].state, RecordingCanvas::DocState::Aborted);
    EXPECT_FALSE(cv.inDoc());
    EXPECT_EQ(ErrorLines(st.sys()).size(), 1);
}

// The footer's "落单时间" (and footer B's order line, and an item ticket's date) is when the
// group was ordered: its earliest entry time. The print time stays on the runner's line and
// marks a reprint.
TEST_F(LayoutTicketTest, TicketsShowTheGroupsOrderTimeAndReprintsTheirPrintTime) {
    // The order time is the earliest readable F_InputTime, shown to the minute, in either the
    // space or the T form; empty or unreadable times are skipped, and with none readable the print
    // time is used. The runner's line and the reprint mark always show the print time, and the
    // item tickets' date shows the order time.
    struct Case {
        QStringList inputTimes;  // one per item; empty text: none stored
        QString ordered;         // expected order time
    };
    const Case cases[] = {
        {{u"2026-03-14 20:07:12"_s, u"2026-03-14 20:05:40"_s}, u"2026-03-14 20:05"_s},
        {{u"2026-03-14T19:58:00"_s, u""_s}, u"2026-03-14 19:58"_s},
        {{u""_s, u"not a time"_s}, u"2026-03-14 20:30"_s},  // none readable: the print time
    };
    for (const Case& c : cases) {
        for (int i = 0; i < items.size(); ++i) items[i].F_InputTime = c.inputTimes.value(i);
        for (const bool reprint : {false, true}) {
            cv.documents.clear();
            values.Reprint = reprint;
            st.sys().HallPayMode = 0;
            st.sys().TransNeedCard = true;  // both footers
            st.sys().PrintTimes = 2;
            st.sys().MergeWay = 1;
            st.sys().SecondMode = 1;  // then one ticket per item
            ASSERT_TRUE(print());
            ASSERT_EQ(cv.documents.size(), 3);
            const QString what = c.ordered + (reprint ? u" reprint"_s : u""_s);
            EXPECT_NE(cv.find(0, u"落单时间:"_s + c.ordered), nullptr) << what.toStdString();
            EXPECT_NE(cv.find(0, u"时间:"_s + c.ordered + u" 点单:小王"_s), nullptr) << what.toStdString();
            EXPECT_NE(cv.find(0, u"时间:2026-03-14 20:30 传菜:阿强"_s), nullptr) << what.toStdString();
            EXPECT_EQ(cv.find(0, u"重打 2026-03-14 20:30"_s) != nullptr, reprint) << what.toStdString();
            for (int d = 1; d < 3; ++d)
                EXPECT_NE(cv.find(d, u"日期:"_s + c.ordered), nullptr) << what.toStdString();
        }
    }
}
