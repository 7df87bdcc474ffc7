#include <gtest/gtest.h>

#include <QHash>

#include "admin/democommands.h"
#include "inventory/ledger.h"
#include "inventory/realtimerecompute.h"
#include "inventory/realtimestock.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// The bar's closing quantity of each goods item in the ledger for the business day.
QHash<int, Money> LedgerClosing(TSysset& sys, const QString& bar) {
    StockLedger ledger(sys);
    ledger.LoadPoints();
    LedgerFilter filter;
    filter.pointIndex = ledger.pointIndexOf(bar);
    EXPECT_TRUE(ledger.Query(filter));
    QHash<int, Money> closing;
    for (const LedgerRow& row : ledger.rows()) closing.insert(row.HP_No, row[LedgerQty::QM]);
    return closing;
}

}  // namespace

// On the demo venue the two windows agree once the wine service has recomputed: for every
// drink of a bar, "营业前库存" less "今日已销售" is the ledger's "期末|数量" of its goods item.
TEST(RecomputeRealtimeStock, DemoLedgerAndRealTimeStockAgree) {
    TestStation st;
    ASSERT_NO_THROW(admin::LoadDemoVenue(st.db(), st.clock().now(), ScramblerKeys{}));
    const StockDay day = ReadStockDay(st.db(), st.clock().now().date());
    EXPECT_EQ(day.businessDate, u"2026-03-14"_s);
    EXPECT_EQ(day.carryForwardDate, u"2026-02-28"_s);
    st.sys().CarryForwardDate = day.carryForwardDate;
    ASSERT_NO_THROW(RecomputeRealtimeStock(st.db(), day));

    int compared = 0;
    for (const TChuPinDianRec& bar : LoadStockBars(st.sys())) {
        const QHash<int, Money> closing = LedgerClosing(st.sys(), bar.PFS_No);
        for (const RealTimeStockRow& row : LoadRealTimeStock(st.sys(), &bar)) {
            const QVariant goods = st.scalar(u"Select FD_WaveInterFaceCode From Food Where FD_No=?"_s, {row.FD_No});
            if (goods.toString().isEmpty()) continue;
            EXPECT_EQ((row.CKZXBTKC_KuCunShu - row.YiXiaoShou).toText(2), closing.value(goods.toInt()).toText(2))
                << bar.PFS_No.toStdString() << " " << row.FD_Name.toStdString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 10);

    // 百威啤酒 at the bar: the ledger opens the day with 60 (snapshot 36, transfers in 168,
    // breakage 2, sales issues 144, forfeited 2) and 6 were sold tonight.
    const TChuPinDianRec bar01{u"01"_s, u"吧台"_s, u"1"_s};
    for (const RealTimeStockRow& row : LoadRealTimeStock(st.sys(), &bar01)) {
        if (row.FD_No != u"10101"_s) continue;
        EXPECT_EQ(row.CKZXBTKC_KuCunShu.toText(0), u"60"_s);
        EXPECT_EQ(row.YiXiaoShou.toText(0), u"6"_s);
    }
}

// The venue's own day: the business date and carry-forward date come from the venue, the
// clock only when the venue has no business date.
TEST(RecomputeRealtimeStock, StockDayComesFromTheVenue) {
    TestStation st;
    EXPECT_EQ(ReadStockDay(st.db(), QDate(2026, 5, 1)).businessDate, u"2026-05-01"_s);
    EXPECT_TRUE(ReadStockDay(st.db(), QDate(2026, 5, 1)).carryForwardDate.isEmpty());
    st.setSysPara(u"系统日期"_s, u"2026-04-30"_s);
    st.insert(u"CK_CanShu"_s, {{"CKCS_Name", u"结转日期"_s}, {"CKCS_Value", u"2026-04-01"_s}});
    const StockDay day = ReadStockDay(st.db(), QDate(2026, 5, 1));
    EXPECT_EQ(day.businessDate, u"2026-04-30"_s);
    EXPECT_EQ(day.carryForwardDate, u"2026-04-01"_s);
}
