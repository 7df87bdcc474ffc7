/*
 * Tests money rounding and ComputeAmounts, which fills a DispatchGroup's GroupTotal, FlowerTotal,
 * AmountDue and LowLimitReached. The fixture writes Folio rows for the one Master M1: payments and
 * items of an earlier input group 1, and the items of group 2, the group being dispatched. It then
 * reads group 2 back with a query shaped like the dispatcher's group query, so ComputeAmounts gets
 * items as they come from the database. It must read the payments and earlier rows itself, because
 * the group it is given holds only group 2's items.
 */
#include <gtest/gtest.h>

#include "dispatch/dispatchgroup.h"
#include "dispatch/groupamounts.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Kind picks the Folio flags addRow sets: Inside sets F_IfLowLimitRoomPrice, PackChild sets
// F_IfPackChild, Flower sets F_FlowerFlag, Free sets F_Flag to 'F', and Outside sets none of them.
enum class Kind { Inside, Outside, Flower, PackChild, Free };

// amount stays text so its decimals reach F_Price unchanged; with quantity and discount rate both
// 1, it is also the row's F_Money.
struct Row {
    Kind kind;
    const char* amount;
    int settled = 0;
};

// One room's Master with earlier items and payments, and the group being dispatched.
class AmountsTest : public ::testing::Test {
protected:
    void addRow(int group, const Row& row) {
        st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s},
                               {"F_InputGroupID", group},
                               {"F_FoodName", u"x"_s},
                               {"F_Flag", row.kind == Kind::Free ? u"F"_s : u"N"_s},
                               {"F_Price", QString::fromUtf8(row.amount)},
                               {"F_Quantity", 1},
                               {"F_DisRate", 1},
                               {"F_IfLowLimitRoomPrice", row.kind == Kind::Inside ? 1 : 0},
                               {"F_IfPackChild", row.kind == Kind::PackChild ? 1 : 0},
                               {"F_FlowerFlag", row.kind == Kind::Flower ? 1 : 0},
                               {"F_SettleFlag", row.settled}});
    }
    // Payments are stored with F_Flag 'P'; the group query skips 'P' rows, so a payment never
    // becomes a group item.
    void pay(const char* amount) {
        st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", 1}, {"F_Flag", u"P"_s},
                               {"F_Price", QString::fromUtf8(amount)}, {"F_Quantity", 1}});
    }
    // The group as the group query reads it.
    DispatchGroup group(int id, int settleMode, int lowLimit) {
        DispatchGroup g;
        g.MasterID = u"M1"_s;
        g.SettleMode = static_cast<qint16>(settleMode);
        g.LowLimitMoney = lowLimit;
        // F_Money is computed in the query as price × quantity × discount rate, so a row "35"
        // gives 35, and Order By F_ID keeps the items in insertion order.
        SqlQuery q(st.db(), u"Select F_ID, F_FoodName FoodName, F_Price, F_Quantity, "
                            u"F_Price * F_Quantity * F_DisRate F_Money, F_Flag, F_IfPackChild, "
                            u"F_IfLowLimitRoomPrice, F_FlowerFlag, F_SettleFlag From Folio "
                            u"Where F_InputGroupID=? And F_Flag<>'P' Order By F_ID"_s);
        q.bind(id).exec();
        for (const QSqlRecord& r : q.fetchAll()) g.Items.append(GroupItem::fromRecord(r));
        return g;
    }

    TestStation st;
};

}  // namespace

// For positive values both functions round half up (2.49 gives 2, 2.5 gives 3, 14.985 gives 15);
// they differ only on negatives, where -2.5 gives -3 from WholeMoney and -2 from RoundHalfUpMoney.
TEST(AmountRounding, WholeAndHalfUp) {
    struct Case {
        const char* value;
        int whole, halfUp;
    };
    const Case cases[] = {{"2.49", 2, 2}, {"2.5", 3, 3}, {"-2.5", -3, -2}, {"-2.49", -2, -2},
                          {"-2.6", -3, -2}, {"14.985", 15, 15}, {"0", 0, 0}, {"7", 7, 7}};
    for (const Case& c : cases) {
        const Money m = Money::fromText(QString::fromUtf8(c.value));
        EXPECT_EQ(WholeMoney(m), Money::fromWhole(c.whole)) << c.value;
        EXPECT_EQ(RoundHalfUpMoney(m), Money::fromWhole(c.halfUp)) << c.value;
    }
}

TEST_F(AmountsTest, AmountDueByRoomAndGroup) {
    struct Case {
        const char* what;
        // settleMode 1 is pay-first and 0 is pay-later, as the case names say; lowLimit is the
        // room minimum; belowMinMode goes into HallBelowMinPayMode.
        int settleMode, lowLimit, belowMinMode;
        const char* paid;
        QList<Row> earlier;  // input group 1
        QList<Row> group;    // input group 2
        int groupTotal, flowers, due;
        bool reached;
    };
    // First case traced: the minimum is 300, 100 is paid and 100 of inside spend sits in group 1;
    // group 2 adds inside 20 and outside 35, so the total is 55 and the amount due is (300 − 100)
    // + 35 = 235. The rounding case gives 24 rather than 23: outside 22.5 rounds to 23 and inside
    // 0.5 rounds to 1. A settled outside row of 150 cuts the 400 paid to 250, so 300 − 250 + 35 =
    // 85.
    const Case cases[] = {
        {"pay-first below the minimum: rest of the minimum plus what lies outside it", 1, 300, 0,
         "100", {{Kind::Inside, "100"}}, {{Kind::Inside, "20"}, {Kind::Outside, "35"}}, 55, 0,
         300 - 100 + 35, false},
        {"a flower item collects exactly the flowers", 1, 300, 0, "100", {{Kind::Inside, "100"}},
         {{Kind::Inside, "20"}, {Kind::Outside, "35"}, {Kind::Flower, "88"}}, 55, 88, 88, false},
        {"pay-later: total and flowers", 0, 300, 0, "100", {{Kind::Inside, "100"}},
         {{Kind::Inside, "20"}, {Kind::Outside, "35"}, {Kind::Flower, "88"}}, 55, 88, 143, false},
        {"below-minimum mode set: total and flowers", 1, 300, 1, "100", {{Kind::Inside, "100"}},
         {{Kind::Outside, "35"}, {Kind::Flower, "88"}}, 35, 88, 123, false},
        {"paid beyond the minimum: minus the balance", 1, 300, 0, "400", {{Kind::Inside, "100"}},
         {{Kind::Inside, "20"}, {Kind::Outside, "35"}}, 55, 0, -(400 - 120 - 35), true},
        {"settled outside items do not count as paid beyond", 1, 300, 0, "400",
         {{Kind::Outside, "150", 1}}, {{Kind::Outside, "35"}}, 35, 0, 300 - 250 + 35, false},
        {"inside spend already over the minimum: minus the balance", 1, 100, 0, "50",
         {{Kind::Inside, "120"}}, {{Kind::Outside, "35"}}, 35, 0, -(50 - 120 - 35), false},
        {"package children and free items are not charged", 0, 0, 0, "0", {},
         {{Kind::Outside, "35"}, {Kind::PackChild, "12"}, {Kind::Free, "18"}}, 35, 0, 35, false},
        {"totals round half up separately", 0, 0, 0, "0", {},
         {{Kind::Outside, "10.5"}, {Kind::Outside, "12"}, {Kind::Inside, "0.5"}}, 24, 0, 24, false},
    };
    for (const Case& c : cases) {
        // Each case clears Folio first, so it sees only its own payment and rows.
        st.exec(u"delete from Folio"_s);
        st.sys().HallBelowMinPayMode = c.belowMinMode;
        pay(c.paid);
        for (const Row& r : c.earlier) addRow(1, r);
        for (const Row& r : c.group) addRow(2, r);
        DispatchGroup g = group(2, c.settleMode, c.lowLimit);
        ComputeAmounts(st.sys(), g);
        EXPECT_EQ(g.GroupTotal, Money::fromWhole(c.groupTotal)) << c.what;
        EXPECT_EQ(g.FlowerTotal, Money::fromWhole(c.flowers)) << c.what;
        EXPECT_EQ(g.AmountDue, Money::fromWhole(c.due)) << c.what;
        EXPECT_EQ(g.LowLimitReached, c.reached) << c.what;
    }
}

// With no items, only GroupTotal is reset; an AmountDue of 5 is left as it was.
TEST_F(AmountsTest, EmptyGroupOnlyClearsTheTotal) {
    DispatchGroup g;
    g.MasterID = u"M1"_s;
    g.GroupTotal = Money::fromWhole(9);
    g.AmountDue = Money::fromWhole(5);
    ComputeAmounts(st.sys(), g);
    EXPECT_EQ(g.GroupTotal, Money());
    EXPECT_EQ(g.AmountDue, Money::fromWhole(5));
}

// The database is closed only after group() has read the items, so the failure happens in
// ComputeAmounts's own reads, and the test requires only that an exception reaches the caller.
TEST_F(AmountsTest, DatabaseFailureReachesTheCaller) {
    addRow(2, {Kind::Outside, "35"});
    DispatchGroup g = group(2, 1, 300);
    st.db().close();
    EXPECT_THROW(ComputeAmounts(st.sys(), g), std::exception);
}
