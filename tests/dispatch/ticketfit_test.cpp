/*
 * Checks the fixed-layout ticket that DoFunDirectPrint draws on a RecordingCanvas. For hard inputs
 * on every layout, both paper widths and both hall pay modes, no text may overlap another text or
 * cross the paper edge, and no name or note may be dropped. Two further tests pin where the return
 * mark, the headings and the column values land. They measure with the fixture's RecWidth and
 * RecHeight rules, so the expected positions follow the recording canvas.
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

// Inputs that push a fixed-layout ticket to its edges.
struct HostileCase {
    // Labels failure messages with the case's name.
    const char* name;
    QList<GroupItem> items;
    QString masterId;
    // Prints the ticket as a reprint, which adds the reprint mark.
    bool reprint = false;
};

QList<HostileCase> hostileCases() {
    // MakeItem parses the price and quantity texts and sets the amount to price x quantity, here
    // 3880 x 2 = 7760.
    GroupItem longName = MakeItem(u"法国波尔多拉菲古堡干红葡萄酒"_s, "3880", "2", u"瓶"_s);  // 14 characters
    GroupItem longNote = MakeItem(u"果盘"_s, "68", "1");
    // Repeats the phrase 17 times and keeps the first 300 characters.
    longNote.F_Note = QString(u"不要西瓜多放哈密瓜和圣女果，切小块，"_s).repeated(17).left(300);
    longNote.F_AddsName1 = QString(u"少冰去糖加柠檬片"_s).repeated(6);
    GroupItem bigAmount = MakeItem(u"皇家礼炮38年"_s, "123456", "1", u"瓶"_s);
    GroupItem returned = MakeItem(u"百威啤酒"_s, "15", "-12", u"瓶"_s);
    returned.F_AuthorizeClerkName = u"王经理"_s;
    GroupItem bigReturn = MakeItem(u"轩尼诗XO"_s, "2880", "-36", u"瓶"_s);
    GroupItem latin = MakeItem(u"Chivas Regal 18 Year Old Gold Signature"_s, "1280", "1", u"bottle"_s);
    latin.F_Note = u"no ice, two glasses, lemon on the side"_s;

    return {
        {"14-character name", {longName, MakeItem(u"果盘"_s, "60", "1")}, u"M2026031400012"_s},
        {"300-character note and long flavour", {longNote}, u"M2026031400012"_s},
        {"6-digit amount", {bigAmount, longName}, u"M2026031400012"_s},
        {"23-character Master id with a return", {returned, bigReturn}, u"M20260314000120000ABCD"_s.leftJustified(23, u'9'), false},
        {"reprint of a return", {returned}, u"M20260314000120000ABCD9"_s, true},
        {"Latin name and note", {latin, bigAmount}, u"M2026031400012"_s},
    };
}

struct Paper {
    const char* name;
    int dots;
};

}  // namespace

// No ticket text runs over another or off the paper, whatever the items, the layout, the
// paper and the footers, with the venue's default column positions.
TEST(TicketFit, HostileInputsOnEveryLayoutAndPaper) {
    // The two paper widths by their named constants.
    const Paper papers[] = {{"80 mm", kTicketWidthDots}, {"58 mm", kNarrowTicketWidthDots}};
    for (const HostileCase& c : hostileCases()) {
        for (const Paper& paper : papers) {
            for (int layout = 1; layout <= 3; ++layout) {
                for (const int hallPayMode : {0, 1}) {
                    TestStation st;
                    TSysset& s = st.sys();
                    s.PrintPointNo = u"01"_s;
                    s.PrintTimes = 2;
                    s.MergeWay = 1;
                    s.SecondMode = 1;  // a group ticket, then item tickets
                    s.FirstName = u"吧台联(请核对酒水数量)"_s;
                    s.TicketLayout = layout;
                    s.TicketFontSize = 10;
                    // Default quantity, amount and remark column x for layouts 1 to 3, indexed by
                    // layout - 1.
                    const int defaults[3][3] = {{240, 265, 320}, {200, 280, 320}, {280, 420, 320}};
                    s.QtyColumnX = defaults[layout - 1][0];
                    s.AmountColumnX = defaults[layout - 1][1];
                    s.RemarkColumnX = defaults[layout - 1][2];
                    s.PrintUnitPrice = true;
                    s.PrintTotalAmount = 1;
                    s.PrintRunnerSignLine = 1;
                    s.HallPayMode = hallPayMode;
                    s.TransNeedCard = true;
                    s.ShouKuanHuiZongFlag = true;
                    LayoutTicketValues v;
                    v.MasterID = c.masterId;
                    v.RoomNo = u"VIP888豪华包厢"_s;
                    v.PrintGroupID = u"123456"_s;
                    v.RunnerName = u"欧阳娜娜娜"_s;
                    v.ReserveClerk = u"市场部经理欧阳"_s;
                    v.LowLimitMoney = Money::fromWhole(888888);
                    // A total of -999999 and six-digit limit and due amounts give the widest money
                    // texts.
                    v.Total = Money::fromWhole(-999999);
                    v.AmountDue = Money::fromWhole(123456);
                    v.Reprint = c.reprint;
                    RecordingCanvas cv;
                    cv.setPaperWidth(paper.dots);

                    // Two copies with SecondMode 1 give one group document and then one document
                    // per item, hence 1 + items.
                    ASSERT_TRUE(DoFunDirectPrint(s, cv, u"星光KTV(旗舰店)国际娱乐会所"_s, c.items, v));
                    ASSERT_EQ(cv.documents.size(), 1 + c.items.size());
                    for (int d = 0; d < cv.documents.size(); ++d) {
                        const TicketPage& page = cv.documents[d].page;
                        EXPECT_EQ(page.widthDots, paper.dots);
                        const QStringList faults =
                            TicketCollisions(page, [&cv](const TicketPageItem& i) { return cv.bounds(i); });
                        EXPECT_TRUE(faults.isEmpty())
                            << c.name << ", " << paper.name << ", layout " << layout << ", hall pay mode "
                            << hallPayMode << ", document " << d << ":\n"
                            << faults.join(u'\n').toStdString();
                    }
                    // Nothing was dropped to make it fit: every note is there, whole.
                    QString all;
                    // Joins every document's texts without separators, so a wrapped name or note
                    // still matches as a whole.
                    for (int d = 0; d < cv.documents.size(); ++d) all += cv.texts(d).join(QString());
                    for (const GroupItem& item : c.items) {
                        EXPECT_TRUE(all.contains(item.FoodName)) << c.name;
                        EXPECT_TRUE(all.contains(item.F_Note)) << c.name;
                    }
                }
            }
        }
    }
}

// The return mark stays beside the Master number while it fits, and takes the next line
// when a long number leaves no room.
TEST(TicketFit, ReturnMarkMovesToTheNextLineOnlyWhenItDoesNotFit) {
    const struct {
        QString masterId;
        int paper;
        bool sameLine;
    } cases[] = {
        {u"M2026031400012"_s, kTicketWidthDots, true},
        {u"M20260314000120000ABCD9"_s, kTicketWidthDots, false},
        {u"M2026031400012"_s, kNarrowTicketWidthDots, false},
    };
    for (const auto& c : cases) {
        TestStation st;
        st.sys().MergeWay = 1;
        // A quantity of -1 makes the item a return, so the ticket shows the return mark.
        QList<GroupItem> items{MakeItem(u"百威啤酒"_s, "15", "-1", u"瓶"_s)};
        LayoutTicketValues v;
        v.MasterID = c.masterId;
        RecordingCanvas cv;
        cv.setPaperWidth(c.paper);
        ASSERT_TRUE(DoFunDirectPrint(st.sys(), cv, u"星光KTV"_s, items, v));
        const TicketPageItem* master = cv.find(0, u"主单:"_s);
        const TicketPageItem* mark = cv.find(0, u"退单"_s);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->text, u"退单"_s);
        if (c.sameLine) {
            EXPECT_EQ(mark->y, master->y);
            // On the same line, the mark starts right after the master text plus three spaces,
            // measured at size 13.
            EXPECT_EQ(mark->x, RecWidth(13, u"主单:   "_s + c.masterId));
        } else {
            // Otherwise the mark sits one size-13 line lower, at the left edge.
            EXPECT_EQ(mark->y, master->y + RecHeight(13));
            EXPECT_EQ(mark->x, 0);
        }
    }
}

// Columns that collide give way to the text before them; a long name wraps in its column.
TEST(TicketFit, CollidingColumnsMoveRightAndLongNamesWrapInTheirColumn) {
    TestStation st;
    TSysset& s = st.sys();
    s.MergeWay = 1;
    s.TicketLayout = 1;
    s.QtyColumnX = 240;
    s.AmountColumnX = 265;
    s.RemarkColumnX = 320;
    QList<GroupItem> items{MakeItem(u"法国波尔多拉菲古堡干红葡萄酒"_s, "15", "6", u"瓶"_s)};
    items[0].F_Note = u"加冰"_s;
    RecordingCanvas cv;
    ASSERT_TRUE(DoFunDirectPrint(s, cv, u"星光KTV"_s, items, LayoutTicketValues{}));
    // Headings: "数量" stands at its column; "金额" and "备注" move just past the one before.
    const int gap = 8;
    const TicketPageItem* qtyHead = cv.find(0, u"数量"_s);
    const TicketPageItem* amountHead = cv.find(0, u"金额"_s);
    const TicketPageItem* noteHead = cv.find(0, u"备注"_s);
    EXPECT_EQ(qtyHead->x, 240);
    EXPECT_EQ(amountHead->x, 240 + RecWidth(10, u"数量"_s) + gap);
    EXPECT_EQ(noteHead->x, amountHead->x + RecWidth(10, u"金额"_s) + gap);
    // The name wraps inside 0 .. 240 - gap, so the quantity keeps its column.
    const TicketPageItem* first = cv.find(0, u"法国波尔多拉菲"_s);
    ASSERT_NE(first, nullptr);
    // The first wrapped piece fits in 240 - 8 dots, so the quantity keeps its column at 240.
    EXPECT_LE(RecWidth(10, first->text), 240 - gap);
    EXPECT_EQ(cv.find(0, u"6瓶"_s)->x, 240);
    EXPECT_EQ(cv.find(0, u"6瓶"_s)->y, first->y);
    // The amount 15 x 6 = 90 expects 240 plus the quantity's width plus the gap, which lies past
    // its 265 setting, so the amount gives way to the quantity.
    const int amountX = cv.find(0, u"90"_s)->x;
    EXPECT_EQ(amountX, 240 + RecWidth(10, u"6瓶"_s) + gap);
    // The note keeps its 320 column unless the amount pushes it further right.
    EXPECT_EQ(cv.find(0, u"加冰"_s)->x, std::max(320, amountX + RecWidth(10, u"90"_s) + gap));
    QString name;
    int lines = 0;
    // Gathers the left-edge pieces at or below the first line that are parts of the name. Together
    // they must rebuild the whole name over at least two lines.
    for (const TicketPageItem& item : cv.documents[0].page.items)
        if (item.x == 0 && item.y >= first->y && u"法国波尔多拉菲古堡干红葡萄酒"_s.contains(item.text)) {
            name += item.text;
            ++lines;
        }
    EXPECT_EQ(name, u"法国波尔多拉菲古堡干红葡萄酒"_s);
    EXPECT_GE(lines, 2);
}
