/*
 * Tests the menu's item pickers against the MenuVenue fixture. The tests cover the category tree,
 * the single picker's filtering by tree node, and the batch picker's ticks across categories. They
 * also cover the out-of-stock list, whose changes to FD_IfUsed feed back into what the single
 * picker offers.
 */
#include <gtest/gtest.h>

#include "menu/batselectfood.h"
#include "menu/foodcategorytree.h"
#include "menu/nofood.h"
#include "menu/selectfood.h"
#include "menu_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::MenuVenue;

namespace {

// Collects the number of every shown row in display order; callers sort it when order is not under
// test.
QStringList numbers(const SelectFood& picker) {
    QStringList result;
    for (int i = 0; i < picker.shownItems().size(); ++i) result << picker.foodNo(i);
    return result;
}

}  // namespace

TEST(FoodCategoryTree, RootThenSummariesWithTheirCategories) {
    MenuVenue venue;
    const QList<FoodCategoryNode> tree = LoadFoodCategoryTree(venue.station.sys());
    ASSERT_EQ(tree.size(), 3);
    // Node text is "code|name"; the root has no code, so its text starts with the bar.
    EXPECT_EQ(tree[0].text(), u"|全部菜品"_s);
    EXPECT_EQ(tree[1].text(), u"1|酒水"_s);
    ASSERT_EQ(tree[1].children.size(), 2);
    EXPECT_EQ(tree[1].children[1].text(), u"12|洋酒"_s);
    EXPECT_EQ(tree[1].children[1].kind, FoodCategoryNode::Kind::Category);
    EXPECT_EQ(tree[2].children[0].text(), u"21|果盘"_s);
}

TEST(SelectFood, AvailableItemsByNode) {
    MenuVenue venue;
    SelectFood picker(venue.station.sys());
    ASSERT_TRUE(picker.loadItems());
    struct Case { FoodCategoryNode::Kind kind; const char16_t* code; QStringList expected; };
    const Case cases[] = {
        {FoodCategoryNode::Kind::All, u"", {u"000001"_s, u"000002"_s, u"000003"_s, u"000006"_s}},
        {FoodCategoryNode::Kind::Summary, u"1", {u"000001"_s, u"000002"_s, u"000003"_s}},
        {FoodCategoryNode::Kind::Category, u"12", {u"000003"_s}},
        {FoodCategoryNode::Kind::Category, u"21", {u"000006"_s}},
        {FoodCategoryNode::Kind::Summary, u"9", {}},
    };
    for (const Case& c : cases) {
        picker.filter({c.kind, QString::fromUtf16(c.code), {}, {}});
        QStringList got = numbers(picker);
        got.sort();
        EXPECT_EQ(got, c.expected) << QString::fromUtf16(c.code).toStdString();
    }
    // Index 7 is past the shown rows and yields an empty number.
    EXPECT_TRUE(picker.foodNo(7).isEmpty());
}

TEST(BatSelectFood, TicksOfEveryVisitedCategoryAreKept) {
    MenuVenue venue;
    BatSelectFood picker(venue.station.sys());
    ASSERT_TRUE(picker.load());
    ASSERT_EQ(picker.categories().size(), 3);
    EXPECT_EQ(picker.currentCategory(), 0);
    ASSERT_EQ(picker.rows().size(), 2);
    EXPECT_EQ(picker.rows()[1].FoodName, u"百威啤酒"_s);
    // The fixture's price text 18.50 is rounded up to a whole 19.
    EXPECT_EQ(picker.rows()[1].Price, 19);  // 18.50 as a whole number
    picker.setTicked(0, true);
    picker.setTicked(1, true);

    // Unlike SelectFood, this picker does offer 000004, so category 1 shows 000003 and 000004.
    picker.showCategory(1);  // 洋酒: 芝华士 (marked 2) is offered too
    ASSERT_EQ(picker.rows().size(), 2);
    EXPECT_FALSE(picker.rows()[1].SelectFlag);
    picker.setTicked(1, true);

    picker.showCategory(2);  // 果盘: the item already out of stock is not offered
    ASSERT_EQ(picker.rows().size(), 1);
    EXPECT_EQ(picker.rows()[0].FoodNo, u"000006"_s);

    picker.showCategory(0);
    // The earlier tick on 000001 survived the category switches.
    EXPECT_TRUE(picker.rows()[0].SelectFlag);
    picker.setTicked(0, false);
    // 000001 was unticked, which leaves 000002 from category 0 and 000004 from category 1.
    EXPECT_EQ(picker.tickedFoodNos(), (QStringList{u"000002"_s, u"000004"_s}));
}

TEST(NoFood, MarkAndClear) {
    MenuVenue venue;
    NoFood list(venue.station.sys());
    list.load();
    // Only items with FD_IfUsed 0 are listed, so just 000005 appears at first.
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.rows()[0].FD_Name, u"大果盘"_s);
    EXPECT_EQ(list.rows()[0].FD_Monad, u"份"_s);

    list.markOutOfStock({u"000001"_s, u"000004"_s});
    EXPECT_EQ(list.rows().size(), 3);
    // Marking 000004 sets its FD_IfUsed to 0 even though it was 2, so it joins the list.
    EXPECT_EQ(venue.ifUsed(u"000004"_s), 0);

    list.makeAvailable(u"000005"_s);
    // Making an item available sets FD_IfUsed back to 1 and removes it from the list.
    EXPECT_EQ(venue.ifUsed(u"000005"_s), 1);
    EXPECT_EQ(list.rows().size(), 2);
    SelectFood picker(venue.station.sys());
    ASSERT_TRUE(picker.loadItems());
    EXPECT_TRUE(numbers(picker).contains(u"000005"_s));  // offered again
}
