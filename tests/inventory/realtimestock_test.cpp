/*
 * Tests the real-time stock list, its table model and the borrowable-stock window against the
 * two-bar venue that RealTimeStockVenue seeds into the test station. Each test writes stock rows,
 * stored wine and folio sales through the fixture, then loads rows for one bar or, with a null
 * bar, for all bars, and checks the computed columns. The expected figures follow start stock less
 * sold plus borrowable for the left-to-sell column. The borrowable window and SaveBorrowable are
 * checked to read and write the same stock row the list shows.
 */
#include <gtest/gtest.h>

#include "inventory/realtimestock.h"
#include "inventory/realtimestockborrow.h"
#include "inventory/realtimestockmodel.h"
#include "realtimestockvenue_fixture.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

class RealTimeStockTest : public ::testing::Test {
protected:
    // The fixture is built from the station, so station must be declared before venue; members are
    // initialised in declaration order.
    RealTimeStockTest() : venue(station) {}

    // Looks the bar up by print point number among the loaded stock bars; a miss records a
    // non-fatal failure and returns an empty record, so the test goes on and fails on its own
    // checks.
    TChuPinDianRec bar(const QString& no) {
        for (const TChuPinDianRec& b : LoadStockBars(station.sys()))
            if (b.PFS_No == no) return b;
        ADD_FAILURE() << "no bar " << no.toStdString();
        return {};
    }
    // The pointer points into rows and is valid only while that list lives; null when no row has
    // the drink.
    static const RealTimeStockRow* find(const QList<RealTimeStockRow>& rows, const QString& fdNo) {
        for (const RealTimeStockRow& r : rows)
            if (r.FD_No == fdNo) return &r;
        return nullptr;
    }

    TestStation station;
    RealTimeStockVenue venue;
};

// Only the two bars with a stock id come back, in print point order; the kitchen 02 has none and
// is left out.
TEST_F(RealTimeStockTest, BarsAreThoseInRealTimeStock) {
    const QList<TChuPinDianRec> bars = LoadStockBars(station.sys());
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars.at(0).PFS_No, u"01"_s);
    EXPECT_EQ(bars.at(0).PFS_Name, u"吧台"_s);
    EXPECT_EQ(bars.at(0).PFS_CangKuID, u"7"_s);
    EXPECT_EQ(bars.at(1).PFS_No, u"03"_s);
}

// Worked: sales of 3 and 1 with flag N count, the P-flagged 5 and bar 03's 6 do not, so sold is 4;
// left to sell is 10 − 4 + 2 = 8.
TEST_F(RealTimeStockTest, LeftToSellIsStartStockLessSoldPlusBorrowable) {
    venue.stock(7, u"10101"_s, 10, 2);
    venue.sold(u"01"_s, u"10101"_s, u"3"_s);
    venue.sold(u"01"_s, u"10101"_s, u"1"_s);
    venue.sold(u"01"_s, u"10101"_s, u"5"_s, u"P"_s);  // left out of today's sales
    venue.sold(u"03"_s, u"10101"_s, u"6"_s);          // the other bar's
    const TChuPinDianRec b = bar(u"01"_s);
    const QList<RealTimeStockRow> rows = LoadRealTimeStock(station.sys(), &b);
    ASSERT_EQ(rows.size(), 1);
    const RealTimeStockRow& r = rows.first();
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(r.FD_Name, u"百威啤酒"_s);
    EXPECT_EQ(r.FT_Name, u"啤酒"_s);
    EXPECT_EQ(r.FD_Monad, u"瓶"_s);
    EXPECT_EQ(r.CKZXBTKC_KuCunShu, Money::fromWhole(10));
    EXPECT_EQ(r.YiXiaoShou, Money::fromWhole(4));
    EXPECT_EQ(r.CKZXBTKC_KeJieCunJiu, Money::fromWhole(2));
    EXPECT_EQ(r.KeXiaoShou, Money::fromWhole(8));
}

// Quantities are powers of two, so any wrongly counted row would change the sum visibly; only 2 +
// 1 = 3 bottles have no flag set and belong to bar 01.
TEST_F(RealTimeStockTest, StoredWineCountsOnlyBottlesInStore) {
    venue.stock(7, u"10201"_s, 5, 0);
    venue.stored(u"01"_s, u"10201"_s, 2);
    venue.stored(u"01"_s, u"10201"_s, 1);
    venue.stored(u"01"_s, u"10201"_s, 4, 1, 0, 0, 0);  // taken back
    venue.stored(u"01"_s, u"10201"_s, 8, 0, 1, 0, 0);  // opened
    venue.stored(u"01"_s, u"10201"_s, 16, 0, 0, 1, 0); // moved
    venue.stored(u"01"_s, u"10201"_s, 32, 0, 0, 0, 1); // cancelled
    venue.stored(u"03"_s, u"10201"_s, 64);             // the other bar's
    const TChuPinDianRec b = bar(u"01"_s);
    const QList<RealTimeStockRow> rows = LoadRealTimeStock(station.sys(), &b);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().CunJiuKuCun, Money::fromWhole(3));
    EXPECT_EQ(LoadBorrowableStock(station.sys(), b, u"10201"_s).stored, 3);
}

// With a null bar each drink is summed over both stock ids: start 10 + 20 = 30, borrowable 2 + 1 =
// 3, stored 2 + 3 = 5, sold 4 + 5 = 9, left 30 − 9 + 3 = 24.
TEST_F(RealTimeStockTest, AllBarsAreSummedPerDrink) {
    venue.stock(7, u"10101"_s, 10, 2);
    venue.stock(9, u"10101"_s, 20, 1);
    venue.stock(9, u"10102"_s, 6, 0, 1);
    venue.stored(u"01"_s, u"10101"_s, 2);
    venue.stored(u"03"_s, u"10101"_s, 3);
    venue.sold(u"01"_s, u"10101"_s, u"4"_s);
    venue.sold(u"03"_s, u"10101"_s, u"5"_s);
    const QList<RealTimeStockRow> rows = LoadRealTimeStock(station.sys(), nullptr);
    ASSERT_EQ(rows.size(), 2);
    const RealTimeStockRow* beer = find(rows, u"10101"_s);
    ASSERT_TRUE(beer);
    EXPECT_EQ(beer->CKZXBTKC_KuCunShu, Money::fromWhole(30));
    EXPECT_EQ(beer->CKZXBTKC_KeJieCunJiu, Money::fromWhole(3));
    EXPECT_EQ(beer->CunJiuKuCun, Money::fromWhole(5));
    EXPECT_EQ(beer->YiXiaoShou, Money::fromWhole(9));
    EXPECT_EQ(beer->KeXiaoShou, Money::fromWhole(24));
    EXPECT_EQ(rows.at(1).ID, 2);
    EXPECT_EQ(rows.at(1).CKZXBTKC_LingKuCunKeChuKu, Money::fromWhole(1));

    RealTimeStockModel model;
    model.setRows(rows);
    // Footers sum each column: start 30 + 6 = 36, left to sell 24 + 6 = 30; the drink column has
    // no footer.
    EXPECT_EQ(model.footerText(RealTimeStockModel::ColStartStock), u"36"_s);
    EXPECT_EQ(model.footerText(RealTimeStockModel::ColLeftToSell), u"30"_s);
    EXPECT_EQ(model.footerText(RealTimeStockModel::ColDrink), QString());
}

// Bar 01 reads only the row under stock id 7, so borrowable is 2, not stock id 9's 1.
TEST_F(RealTimeStockTest, BorrowableWindowReadsTheSameRowAsTheList) {
    venue.stock(7, u"10201"_s, 5, 2);
    venue.stock(9, u"10201"_s, 4, 1);
    venue.stored(u"01"_s, u"10201"_s, 3);
    const TChuPinDianRec b = bar(u"01"_s);
    const BorrowableStock stock = LoadBorrowableStock(station.sys(), b, u"10201"_s);
    EXPECT_EQ(stock.barName, u"吧台"_s);
    EXPECT_EQ(stock.drinkName, u"芝华士12年"_s);
    EXPECT_EQ(stock.stored, 3);
    ASSERT_TRUE(stock.rowId);
    EXPECT_EQ(stock.borrowable, 2);

    // SaveBorrowable writes by row id, so bar 03's row keeps its 1.
    SaveBorrowable(station.sys(), *stock.rowId, 3);
    EXPECT_EQ(LoadRealTimeStock(station.sys(), &b).first().CKZXBTKC_KeJieCunJiu, Money::fromWhole(3));
    const TChuPinDianRec other = bar(u"03"_s);
    EXPECT_EQ(LoadRealTimeStock(station.sys(), &other).first().CKZXBTKC_KeJieCunJiu, Money::fromWhole(1));

    // A drink with no stock row in the bar gives no row id.
    EXPECT_FALSE(LoadBorrowableStock(station.sys(), b, u"10102"_s).rowId);
}

// More than stored is refused, below 0 is refused, equal and 0 pass; with −1 and −2 both checks
// fail and the upper-bound message is the one given.
TEST_F(RealTimeStockTest, BorrowableRefusals) {
    struct Case {
        int borrowable;
        int stored;
        QString refusal;
    };
    const QList<Case> cases = {
        {5, 3, u"可借存酒数不能大于存酒数量!"_s},
        {3, 3, QString()},
        {0, 3, QString()},
        {-1, 3, u"可借存酒数不能小于0!"_s},
        {-1, -2, u"可借存酒数不能大于存酒数量!"_s},  // the first check wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBorrowable(c.borrowable, c.stored), c.refusal) << c.borrowable << " " << c.stored;
}

// The first toggle on a column sorts ascending, a second descends, a new column starts ascending
// again; the last two columns answer false and keep the order.
TEST_F(RealTimeStockTest, TitlesSortUpThenDown) {
    venue.stock(7, u"10101"_s, 10, 0);
    venue.stock(7, u"10102"_s, 30, 0);
    venue.stock(7, u"10201"_s, 20, 0);
    RealTimeStockModel model;
    model.setRows(LoadRealTimeStock(station.sys(), nullptr));
    auto column = [&](int c) {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r) texts << model.index(r, c).data().toString();
        return texts;
    };
    ASSERT_TRUE(model.toggleSort(RealTimeStockModel::ColStartStock));
    EXPECT_EQ(column(RealTimeStockModel::ColStartStock), (QStringList{u"10"_s, u"20"_s, u"30"_s}));
    ASSERT_TRUE(model.toggleSort(RealTimeStockModel::ColStartStock));
    EXPECT_EQ(column(RealTimeStockModel::ColStartStock), (QStringList{u"30"_s, u"20"_s, u"10"_s}));
    ASSERT_TRUE(model.toggleSort(RealTimeStockModel::ColID));
    EXPECT_EQ(column(RealTimeStockModel::ColID), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The last two titles do not sort.
    EXPECT_FALSE(model.toggleSort(RealTimeStockModel::ColBorrowable));
    EXPECT_FALSE(model.toggleSort(RealTimeStockModel::ColLeftToSell));
    EXPECT_EQ(column(RealTimeStockModel::ColID), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

}  // namespace
}  // namespace servora::testing
