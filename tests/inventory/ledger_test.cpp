#include <gtest/gtest.h>

#include "inventory/ledger.h"
#include "inventory/ledgerstatement.h"
#include "link/db/query.h"
#include "link/db/sqldialect.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include "ledgervenue_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;
using L = LedgerQty;

namespace {

class Ledger : public LedgerVenue {};

// Opening from earlier documents, a transfer in today and today's sales at the bar.
TEST_F(Ledger, BusinessDayWithoutCarryForward) {
    document(3, 1, u"2026-03-10"_s, u"01"_s, 1, 10);   // earlier transfer in
    document(3, -1, u"2026-03-11"_s, u"01"_s, 1, 1);   // earlier transfer back
    document(3, 1, u"2026-03-14"_s, u"01"_s, 1, 5);    // today
    document(3, 1, u"2026-03-15"_s, u"01"_s, 1, 50);   // after the day: nowhere
    order(u"F001"_s, 2, u"N"_s, u"01"_s);
    order(u"F001"_s, 7, u"N"_s, u"01"_s, 0, 0, u"M-PAST"_s);  // an older bill's date
    run();
    EXPECT_EQ(qty(1, L::QC), Q(9));
    EXPECT_EQ(qty(1, L::DB), Q(5));
    EXPECT_EQ(qty(1, L::RK), Q(5));
    EXPECT_EQ(qty(1, L::XS), Q(2));
    EXPECT_EQ(qty(1, L::CK), Q(2));
    EXPECT_EQ(qty(1, L::QM), Q(9 + 5 - 2));
}

// Each kind of ordered item lands in exactly one outflow column, or nowhere.
struct SaleCase {
    const char16_t* food;
    const char16_t* flag;
    int packChild;
    int autoFreed;
    int goods;                 // 0: counts nowhere
    std::optional<LedgerQty> column;
};

TEST_F(Ledger, EachKindOfOrderedItemHasItsColumn) {
    const SaleCase cases[] = {
        {u"F001", u"N", 0, 0, 1, L::XS},   // a sale
        {u"F001", u"N", 1, 0, 1, L::TCP},  // a set-menu component
        {u"F001", u"F", 0, 1, 1, L::LS},   // freed by a rule
        {u"F001", u"F", 0, 0, 1, L::JLZ},  // a manager's gift
        {u"F001", u"S", 0, 0, 1, L::DH},   // served against stored wine
        {u"F001", u"P", 0, 0, 1, {}},      // a payment row
        {u"F003", u"N", 0, 0, 0, {}},      // menu item without a goods link
        {u"F004", u"N", 0, 0, 0, {}},      // menu item with an empty link
    };
    const LedgerQty outflows[] = {L::XS, L::TCP, L::LS, L::JLZ, L::DH};
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.food).toStdString() + " " + QString::fromUtf16(c.flag).toStdString() +
                     " pack " + std::to_string(c.packChild) + " freed " + std::to_string(c.autoFreed));
        s.exec(u"delete from Folio"_s);
        order(QString::fromUtf16(c.food), 3, QString::fromUtf16(c.flag), u"01"_s, c.packChild, c.autoFreed);
        run();
        if (!c.column) {
            EXPECT_TRUE(ledger.rows().isEmpty());
            continue;
        }
        for (LedgerQty q : outflows) EXPECT_EQ(qty(c.goods, q), q == *c.column ? Q(3) : Q(0));
        EXPECT_EQ(qty(c.goods, L::CK), Q(3));
        EXPECT_EQ(qty(c.goods, L::QM), Q(-3));
    }
}

TEST_F(Ledger, ProfitAndLossDocuments) {
    document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 10);
    document(5, -1, u"2026-03-14"_s, u"01"_s, 1, 3);  // 报损 3
    document(5, 1, u"2026-03-14"_s, u"01"_s, 2, 2);   // 报盈 2
    run();
    EXPECT_EQ(qty(1, L::BS), Q(3));
    EXPECT_EQ(qty(1, L::BY), Q(0));
    EXPECT_EQ(qty(1, L::QM), Q(7));
    EXPECT_EQ(qty(2, L::BY), Q(2));
    EXPECT_EQ(qty(2, L::QM), Q(2));
}

TEST_F(Ledger, GoodsWithEveryQuantityZeroAreLeftOut) {
    document(3, 1, u"2026-03-14"_s, u"01"_s, 2, 5);   // in and back out the same day
    document(3, -1, u"2026-03-14"_s, u"01"_s, 2, 5);
    forfeit(u"F005"_s, 1, u"01"_s, u"2026-03-14"_s);  // only forfeited wine moves goods 3
    run();
    EXPECT_EQ(row(2), nullptr);
    EXPECT_EQ(row(4), nullptr);
    ASSERT_NE(row(3), nullptr);
    EXPECT_EQ(qty(3, L::CG), Q(1));
    EXPECT_EQ(qty(3, L::RK), Q(1));
    EXPECT_EQ(qty(3, L::QM), Q(1));
}

// Item 0 takes every print point of PrintFoodSet, also the kitchen that is not offered.
TEST_F(Ledger, PrintPointChoice) {
    order(u"F001"_s, 1, u"N"_s, u"01"_s);
    order(u"F001"_s, 2, u"N"_s, u"02"_s);
    order(u"F001"_s, 4, u"N"_s, u"03"_s);
    order(u"F001"_s, 8, u"N"_s, u"99"_s);  // not a print point of this venue
    document(3, 1, u"2026-03-14"_s, u"02"_s, 1, 16);
    forfeit(u"F001"_s, 32, u"03"_s, u"2026-03-13"_s);
    ledger.LoadPoints();
    ASSERT_EQ(ledger.points().size(), 3);
    EXPECT_EQ(ledger.points().at(0).name, u"(全部出品点)"_s);
    EXPECT_EQ(ledger.points().at(1).name, u"吧台"_s);
    EXPECT_EQ(ledger.points().at(2).no, u"03"_s);

    const struct {
        int index;
        double sold, in, opening;
    } cases[] = {{0, 7, 16, 32}, {1, 1, 0, 0}, {2, 4, 0, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        run(c.index);
        EXPECT_EQ(qty(1, L::XS), Q(c.sold));
        EXPECT_EQ(qty(1, L::DB), Q(c.in));
        EXPECT_EQ(qty(1, L::QC), Q(c.opening));
    }
}

// History reads the kind 4 issue documents of the period; orders are not read.
TEST_F(Ledger, HistoryReadsIssueDocumentsOnly) {
    document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 20);
    document(4, -1, u"2026-03-05"_s, u"01"_s, 1, 3, {3, 0, 0, 0, 0});       // before: opening
    document(4, -1, u"2026-03-10"_s, u"01"_s, 1, 10, {4, 1, 2, 1.5, 1.5});  // in the period
    document(4, -1, u"2026-03-12"_s, u"01"_s, 1, 1, {1, 0, 0, 0, 0});       // the last day counts
    document(4, -1, u"2026-03-13"_s, u"01"_s, 1, 100, {100, 0, 0, 0, 0});   // after the period
    document(3, 1, u"2026-03-11"_s, u"01"_s, 1, 6);
    order(u"F001"_s, 50, u"N"_s, u"01"_s, 0, 0, u"M-PAST"_s);  // an order of 03-12
    order(u"F001"_s, 50, u"N"_s, u"01"_s);
    run(0, u"2026-03-08"_s, u"2026-03-12"_s);
    EXPECT_EQ(qty(1, L::QC), Q(17));
    EXPECT_EQ(qty(1, L::DB), Q(6));
    EXPECT_EQ(qty(1, L::XS), Q(5));
    EXPECT_EQ(qty(1, L::DH), Q(1));
    EXPECT_EQ(qty(1, L::TCP), Q(2));
    EXPECT_EQ(qty(1, L::LS), Q(1.5));
    EXPECT_EQ(qty(1, L::JLZ), Q(1.5));
    EXPECT_EQ(qty(1, L::CK), Q(11));
    EXPECT_EQ(qty(1, L::QM), Q(17 + 6 - 11));
}

// With a carry-forward date the opening is the snapshot of that date plus the open
// documents before the period plus the wine forfeited before it.
TEST_F(Ledger, CarryForwardDateChangesTheOpening) {
    s.sys().CarryForwardDate = u"2026-03-01"_s;
    auto snapshot = [&](const QString& bar, const QString& date, double quantity) {
        s.insert(u"CK_KuCunJieZhuan"_s, {{"HP_No", 1}, {"CK_No", bar}, {"KCJZ_ChangKuLeiBie", 1},
                                          {"KCJZ_JieZhuanRiQi", date}, {"KCJZ_KuCunShuLiang", quantity}});
    };
    snapshot(u"01"_s, u"2026-03-01"_s, 20);
    snapshot(u"03"_s, u"2026-03-01"_s, 40);
    snapshot(u"01"_s, u"2026-02-01"_s, 99);  // an older snapshot: not in force
    s.insert(u"CK_KuCunJieZhuan"_s, {{"HP_No", 1}, {"CK_No", u"01"_s}, {"KCJZ_ChangKuLeiBie", 0},
                                      {"KCJZ_JieZhuanRiQi", u"2026-03-01"_s}, {"KCJZ_KuCunShuLiang", 77}});
    document(3, 1, u"2026-02-20"_s, u"01"_s, 1, 30, {}, 1);  // absorbed into the snapshot
    document(3, 1, u"2026-03-05"_s, u"01"_s, 1, 3);
    forfeit(u"F001"_s, 2, u"01"_s, u"2026-03-06"_s);
    document(3, 1, u"2026-03-14"_s, u"01"_s, 1, 5);

    const struct {
        int index;
        double opening;
    } cases[] = {{0, 20 + 40 + 3 + 2}, {1, 20 + 3 + 2}, {2, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        run(c.index);
        EXPECT_EQ(qty(1, L::QC), Q(c.opening));
        EXPECT_EQ(qty(1, L::QM), Q(c.opening + (c.index == 2 ? 0 : 5)));
    }
}

// The form of all print points is the sum of the bars' forms; what comes from a print point
// that is no bar (the kitchen's sales and documents, a snapshot held elsewhere) is named
// with its goods, so the two can be told apart.
TEST_F(Ledger, TheFormOfAllIsTheSumOfTheBarsPlusTheRowsItNamesAsNoBars) {
    s.sys().CarryForwardDate = u"2026-03-01"_s;
    s.insert(u"CK_KuCunJieZhuan"_s, {{"HP_No", 4}, {"CK_No", u"W1"_s}, {"KCJZ_ChangKuLeiBie", 1},
                                      {"KCJZ_JieZhuanRiQi", u"2026-03-01"_s}, {"KCJZ_KuCunShuLiang", 12}});
    s.insert(u"CK_KuCunJieZhuan"_s, {{"HP_No", 3}, {"CK_No", u"03"_s}, {"KCJZ_ChangKuLeiBie", 1},
                                      {"KCJZ_JieZhuanRiQi", u"2026-03-01"_s}, {"KCJZ_KuCunShuLiang", 8}});
    document(3, 1, u"2026-03-10"_s, u"01"_s, 1, 10);
    document(3, 1, u"2026-03-12"_s, u"03"_s, 1, 4);
    document(3, 1, u"2026-03-13"_s, u"02"_s, 2, 6);  // the kitchen's own document
    document(3, 1, u"2026-03-14"_s, u"01"_s, 3, 9);
    order(u"F001"_s, 2, u"N"_s, u"02"_s);  // sold from the kitchen
    order(u"F001"_s, 1, u"N"_s, u"01"_s);
    order(u"F005"_s, 1, u"N"_s, u"03"_s);

    const struct {
        const char* name;
        QString from, to;
        QStringList noBar;
    } forms[] = {
        {"business day", {}, {}, {u"货品 1 百威啤酒: 出品点 02"_s, u"货品 2 芝华士: 出品点 02"_s, u"货品 4 红酒: 出品点 W1"_s}},
        {"history", u"2026-03-11"_s, u"2026-03-14"_s, {u"货品 2 芝华士: 出品点 02"_s, u"货品 4 红酒: 出品点 W1"_s}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        QMap<int, LedgerRow> bars;
        for (int bar : {1, 2}) {
            run(bar, form.from, form.to);
            EXPECT_TRUE(ledger.noBarRows().isEmpty());
            for (const LedgerRow& r : ledger.rows()) {
                LedgerRow& sum = bars[r.HP_No];
                sum.HP_No = r.HP_No;
                for (int q = 0; q < kLedgerQtyCount; ++q) sum.qty[q] += r.qty[q];
            }
        }
        run(0, form.from, form.to);
        EXPECT_EQ(ledger.noBarRows(), form.noBar);
        for (const LedgerRow& r : ledger.rows()) {
            const bool named = std::any_of(form.noBar.begin(), form.noBar.end(), [&](const QString& line) {
                return line.startsWith(u"货品 %1 "_s.arg(r.HP_No));
            });
            SCOPED_TRACE(r.HP_No);
            const LedgerRow sum = bars.value(r.HP_No);
            bool equal = true;
            for (int q = 0; q < kLedgerQtyCount; ++q) equal = equal && r.qty[q] == sum.qty[q];
            EXPECT_NE(equal, named) << "a goods item whose form of all differs from the bars' sum is named";
        }
        EXPECT_TRUE(ledger.NoBarNote().startsWith(u"不属于任何吧台的数量"_s));
    }
}

TEST_F(Ledger, ForfeitedWineBeforeAndInThePeriod) {
    forfeit(u"F002"_s, 2, u"01"_s, u"2026-03-13"_s);
    forfeit(u"F002"_s, 1, u"01"_s, u"2026-03-14"_s);
    forfeit(u"F003"_s, 9, u"01"_s, u"2026-03-14"_s);  // no goods link
    run();
    EXPECT_EQ(qty(2, L::QC), Q(2));
    EXPECT_EQ(qty(2, L::QCG), Q(2));
    EXPECT_EQ(qty(2, L::CG), Q(1));
    EXPECT_EQ(qty(2, L::QM), Q(3));
    EXPECT_EQ(ledger.rows().size(), 1);
}

TEST_F(Ledger, GoodsAndCategoryFilters) {
    for (int goodsNo : {1, 2, 3}) document(3, 1, u"2026-03-14"_s, u"01"_s, goodsNo, goodsNo);
    ledger.LoadPoints();
    const struct {
        std::optional<int> goods;
        QString category;
        QList<int> expected;
    } cases[] = {
        {{}, {}, {1, 2, 3}},
        {2, {}, {2}},
        {{}, u"01"_s, {1, 2}},
        {{}, u"0101"_s, {1, 2}},
        {3, u"01"_s, {}},
        {{}, u"x' Or '1'='1"_s, {}},  // a value, never statement text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category.toStdString());
        LedgerFilter f;
        f.goodsNo = c.goods;
        f.categoryCode = c.category;
        ASSERT_TRUE(ledger.Query(f));
        QList<int> got;
        for (const LedgerRow& r : ledger.rows()) got << r.HP_No;
        EXPECT_EQ(got, c.expected);
    }
}

// The refusals of "&Q.查询" leave the result on hand.
TEST_F(Ledger, RefusalsKeepThePreviousResult) {
    document(3, 1, u"2026-03-14"_s, u"01"_s, 1, 5);
    run();
    ASSERT_EQ(ledger.rows().size(), 1);
    s.prompter().clear();
    const struct {
        int point;
        bool history;
        QString from, to, message;
    } cases[] = {
        {-1, false, {}, {}, u"请选择仓库或出品点!"_s},
        {0, true, {}, u"2026-03-14"_s, u"请输入起始日期!"_s},
        {0, true, u"2026-03-01"_s, {}, u"请输入截止日期!"_s},
        {0, true, u"2026-03-15"_s, u"2026-03-14"_s, u"起始日期不能晚于截止日期!"_s},
    };
    for (const auto& c : cases) {
        document(3, 1, u"2026-03-14"_s, u"01"_s, 2, 1);
        LedgerFilter f;
        f.pointIndex = c.point;
        f.history = c.history;
        f.from = c.from;
        f.to = c.to;
        EXPECT_FALSE(ledger.Query(f));
        EXPECT_EQ(s.prompter().texts.value(0), c.message);
        EXPECT_EQ(ledger.rows().size(), 1);
        s.prompter().clear();
    }
}

TEST_F(Ledger, AFailedStatementIsReportedAndKeepsTheResult) {
    document(3, 1, u"2026-03-14"_s, u"01"_s, 1, 5);
    run();
    s.exec(u"drop table StoredWineChongGong"_s);
    EXPECT_FALSE(ledger.Query(LedgerFilter{}));
    EXPECT_EQ(s.prompter().texts.value(0), u"吧台进销存查询失败,请检查网络连接是否正常"_s);
    EXPECT_EQ(ledger.rows().size(), 1);
}

TEST_F(Ledger, TitleButtonsSortTheRowsOnHand) {
    document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 5);
    document(3, 1, u"2026-03-01"_s, u"01"_s, 2, 1);
    document(3, 1, u"2026-03-01"_s, u"01"_s, 3, 9);
    run();
    const int opening = 5;  // "期初|数量"
    ASSERT_EQ(LedgerColumns().at(opening).title(), u"期初|数量"_s);
    auto order = [&] {
        QList<int> got;
        for (const LedgerRow& r : ledger.rows()) got << r.HP_No;
        return got;
    };
    s.exec(u"delete from CK_DanJuMingXi"_s);  // sorting does not read the database again
    EXPECT_TRUE(ledger.SortByColumn(opening));
    EXPECT_EQ(ledger.sortMarker(opening), LedgerSort::Ascending);
    EXPECT_EQ(order(), (QList<int>{2, 1, 3}));
    EXPECT_TRUE(ledger.SortByColumn(opening));
    EXPECT_EQ(ledger.sortMarker(opening), LedgerSort::Descending);
    EXPECT_EQ(order(), (QList<int>{3, 1, 2}));
    EXPECT_TRUE(ledger.SortByColumn(opening));
    EXPECT_EQ(order(), (QList<int>{2, 1, 3}));
    EXPECT_TRUE(ledger.SortByColumn(0));  // "货号": its own marker starts again
    EXPECT_EQ(ledger.sortMarker(0), LedgerSort::Ascending);
    EXPECT_EQ(ledger.sortMarker(opening), LedgerSort::None);
    EXPECT_EQ(order(), (QList<int>{1, 2, 3}));
    EXPECT_FALSE(ledger.SortByColumn(6));  // "入库|调拨" is not a sort button
    EXPECT_EQ(order(), (QList<int>{1, 2, 3}));
}

TEST_F(Ledger, GridTextsAndFooterSums) {
    document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 2.5);
    document(3, 1, u"2026-03-01"_s, u"01"_s, 2, 1.25);
    document(3, 1, u"2026-03-14"_s, u"01"_s, 2, 1);
    forfeit(u"F002"_s, 0.5, u"01"_s, u"2026-03-14"_s);
    order(u"F002"_s, 1.5, u"S"_s, u"01"_s);
    run();
    const QList<LedgerColumn>& columns = LedgerColumns();
    QStringList titles;
    for (const LedgerColumn& c : columns) titles << c.title();
    EXPECT_EQ(titles.join(u','),
              u"货号,品    名,条形码,规格,单位,期初|数量,入库|调拨,入库|直拨,入库|充公,入库|合计,"
              u"本期出库|销售,本期出库|套餐配,本期出库|例送,本期出库|经理赠,本期出库|兑存酒,"
              u"本期出库|合计,本期损益|报盈,本期损益|报损,期末|数量"_s);
    const LedgerRow& r = ledger.rows().at(1);
    EXPECT_EQ(LedgerCellText(r, columns.at(0)), u"00002"_s);
    EXPECT_EQ(LedgerCellText(r, columns.at(5)), u"1"_s);    // 1.25 in "0"
    EXPECT_EQ(LedgerCellText(r, columns.at(8)), u"0.5"_s);  // 充公 as it is
    EXPECT_EQ(LedgerCellText(r, columns.at(9)), u"1.5"_s);  // 入库|合计
    EXPECT_EQ(LedgerCellText(r, columns.at(14)), u"1.5"_s); // 兑存酒
    EXPECT_EQ(LedgerCellText(r, columns.at(18)), u"1"_s);   // 1.25 + 1.5 - 1.5 in "0"

    QStringList footer;
    for (int c = 0; c < columns.size(); ++c) footer << ledger.FooterText(c);
    EXPECT_EQ(footer.join(u','), u",,,,,3.75,1.00,0,,,0.00,0,0,0,1.5,1.5,0.00,0,3.75"_s);
}

// The four forms of the statement (business day or history, with or without a
// carry-forward snapshot) on both databases.
struct LedgerForm {
    bool history;
    QString carry;
    bool all;
};
const LedgerForm kLedgerForms[] = {
    {false, {}, true}, {false, u"2026-03-01"_s, false}, {true, {}, false}, {true, u"2026-03-01"_s, true}};

TEST(LedgerStatement, ValuesAreBoundAndEveryJoinIsALeftJoin) {
    for (const DbBackend backend : {DbBackend::Sqlite, DbBackend::SqlServer})
    for (const LedgerForm& form : kLedgerForms) {
        LedgerStatementInput in;
        in.history = form.history;
        in.businessDate = u"2026-03-14"_s;
        in.from = u"2026-03-01"_s;
        in.to = u"2026-03-09"_s;
        in.carryForwardDate = form.carry;
        in.allPoints = form.all;
        in.allPointNos = {u"0'1"_s, u"02"_s};
        in.pointNo = u"0'1"_s;
        in.goodsNo = 7;
        in.categoryCode = u"01'"_s;
        const LedgerStatement st = BuildLedgerStatement(SqlDialect(backend), in);
        SCOPED_TRACE(st.sql.toStdString());
        EXPECT_FALSE(st.sql.contains(u"0'1"_s));
        EXPECT_FALSE(st.sql.contains(u"2026"_s));
        EXPECT_FALSE(st.sql.contains(u"*="_s));
        EXPECT_EQ(st.sql.count(u'?'), st.values.size());
        EXPECT_TRUE(st.values.contains(QVariant(u"01'%"_s)));
        EXPECT_EQ(st.sql.count(u"LEFT JOIN"_s), (form.history ? 8 : 12) + (form.carry.isEmpty() ? 0 : 1));
        EXPECT_EQ(st.sql.contains(u"Folio"_s), !form.history);
        EXPECT_EQ(st.sql.contains(u"CK_KuCunJieZhuan"_s), !form.carry.isEmpty());
    }
}

// Goods numbers (integers) meet the menu items' FD_WaveInterFaceCode (text) only through
// the code's whole-number form, in every join of every form: SQL Server would otherwise
// convert the text side and stop the ledger at the first code that is not a number.
TEST(LedgerStatement, GoodsNumbersMeetTheCodesWholeNumberOnly) {
    const QRegularExpression join(uR"(ON \(HP\.HP_No=(\w+)\.HP_No\))"_s);
    const QString codeNumber = SqlDialect(DbBackend::SqlServer).wholeNumberOrNull(u"FD_WaveInterFaceCode"_s);
    for (const LedgerForm& form : kLedgerForms) {
        LedgerStatementInput in;
        in.history = form.history;
        in.carryForwardDate = form.carry;
        in.allPoints = form.all;
        in.allPointNos = {u"01"_s};
        const LedgerStatement st = BuildLedgerStatement(SqlDialect(DbBackend::SqlServer), in);
        SCOPED_TRACE(st.sql.toStdString());
        EXPECT_EQ(st.sql.count(u" ON ("_s), st.sql.count(join));
        // Every mention of the code outside the whole-number form is the test for a blank code.
        QString rest = st.sql;
        const int derived = rest.count(codeNumber);
        EXPECT_EQ(derived, (form.history ? 2 : 7) * 2);  // each derived table selects and groups by it
        rest.remove(codeNumber);
        EXPECT_EQ(rest.count(u"FD_WaveInterFaceCode"_s), rest.count(u"(Not (FD_WaveInterFaceCode Is Null Or FD_WaveInterFaceCode=''))"_s) * 2);
        EXPECT_TRUE(SqliteOnlySyntax(st.sql).isEmpty()) << SqliteOnlySyntax(st.sql).join(u", "_s).toStdString();
    }
}

// Codes with blanks or leading zeros still name their goods item; a code that is not a
// whole number (letters, full-width digits, a decimal) names none and the ledger still runs.
TEST_F(Ledger, MenuItemCodesThatAreNotNumbersMatchNoGoods) {
    food(u"F101"_s, QVariant(u" 1 "_s));
    food(u"F102"_s, QVariant(u"01"_s));
    food(u"F103"_s, QVariant(u"A1"_s));
    food(u"F104"_s, QVariant(u"\uFF11"_s));  // a full-width 1
    food(u"F105"_s, QVariant(u"1.5"_s));
    for (const char16_t* no : {u"F001", u"F101", u"F102", u"F103", u"F104", u"F105"}) {
        order(QString::fromUtf16(no), 1, u"N"_s, u"01"_s);
        forfeit(QString::fromUtf16(no), 1, u"01"_s, QString::fromUtf16(kToday));
    }
    run();
    EXPECT_EQ(qty(1, L::XS), Q(3));
    EXPECT_EQ(qty(1, L::CG), Q(3));
    EXPECT_EQ(ledger.rows().size(), 1);
    // The same through the history form's forfeits.
    run(0, u"2026-03-14"_s, u"2026-03-14"_s);
    EXPECT_EQ(qty(1, L::CG), Q(3));
}

}  // namespace
