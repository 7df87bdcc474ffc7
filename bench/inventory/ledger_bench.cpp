/*
 * Benchmarks the stock ledger's business-day query for all bars, on venue files of 10,000 and
 * 1,000,000 ordered items. Venue fills in points, goods, menu items, bills, Folio items and stock
 * documents, then builds a StockLedger and loads its points. venue caches one Venue per size, so
 * repeated runs reuse it. printPlan, called from main before the benchmarks, prints the database's
 * query plan for the same statement on the 10,000-item venue.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <map>
#include <memory>

#include "inventory/ledger.h"
#include "inventory/ledgerstatement.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kGoods = 500;
constexpr int kBars = 3;
constexpr int kPoints = 6;           // three bars, three kitchens and fruit stations
constexpr int kItemsPerBill = 10;
constexpr int kLinesPerDocument = 5;
constexpr int kDays = 400;           // documents spread over the last 400 days

// A venue file with `folio` ordered items (one in a hundred on today's bills, the rest on
// older bills still in the live table) and `lines` stock document lines over 400 days,
// every kind and bar. Built once per size, in one transaction with prepared inserts.
struct Venue {
    testing::TestStation station{testing::TestStation::Storage::File};
    std::unique_ptr<StockLedger> ledger;

    Venue(int folio, int lines) {
        QSqlDatabase db = station.db().database();
        station.db().beginTransaction();
        QSqlQuery q(db);
        q.prepare(u"insert into PrintFoodSet (PFS_No, PFS_Name, PFS_WithStore) values (?, ?, ?)"_s);
        // Points 01 to 03 are bars with stock (PFS_WithStore 1); points 04 to 06 have none.
        for (int p = 1; p <= kPoints; ++p) {
            q.addBindValue(u"0%1"_s.arg(p));
            q.addBindValue(u"出品点%1"_s.arg(p));
            q.addBindValue(p <= kBars ? 1 : 0);
            q.exec();
        }
        q.prepare(u"insert into CK_HuoPin (HP_No, HP_Name, HPLB_ID, HP_DanWei) values (?, ?, ?, '瓶')"_s);
        for (int g = 1; g <= kGoods; ++g) {
            q.addBindValue(g);
            q.addBindValue(u"货品%1"_s.arg(g));
            // Goods fall into nine categories, 01 to 09, by g mod 9 plus one.
            q.addBindValue(u"0%1"_s.arg(g % 9 + 1));
            q.exec();
        }
        // One menu item per goods item, and as many kitchen dishes without a goods link.
        q.prepare(u"insert into Food (FD_No, FD_Name, FD_WaveInterFaceCode) values (?, ?, ?)"_s);
        for (int f = 1; f <= 2 * kGoods; ++f) {
            q.addBindValue(u"F%1"_s.arg(f));
            q.addBindValue(u"菜品%1"_s.arg(f));
            // F1 to F500 link to goods 1 to 500 through the interface code. F501 to F1000 leave it
            // null, so half of the Folio items below have no goods behind them.
            q.addBindValue(f <= kGoods ? QVariant(QString::number(f)) : QVariant());
            q.exec();
        }
        const int bills = folio / kItemsPerBill;
        // One bill in a hundred is dated today, with at least one: 10,000 items give 1,000 bills,
        // 10 of them today's. The rest go back from the day before by m mod 400 days, so none of
        // them lands on the business day.
        const int todaysBills = std::max(1, bills / 100);
        q.prepare(u"insert into Master (MT_ID, R_No, MT_Date, MT_State) values (?, 'V01', ?, 'O')"_s);
        for (int m = 0; m < bills; ++m) {
            q.addBindValue(u"M%1"_s.arg(m));
            q.addBindValue(m < todaysBills ? u"2026-03-14"_s
                                           : QDate(2026, 3, 13).addDays(-(m % kDays)).toString(u"yyyy-MM-dd"_s));
            q.exec();
        }
        static const char16_t* const kFlags[] = {u"N", u"N", u"N", u"N", u"F", u"S", u"N", u"N", u"N", u"F"};
        q.prepare(u"insert into Folio (MT_ID, FD_No, F_Quantity, F_Flag, F_OutPrintSetNo, F_IfPackChild, "
                  u"F_AutoFreed, F_IfPrinted, F_PrinterNo) values (?, ?, ?, ?, ?, ?, ?, 1, '01')"_s);
        // Item i belongs to bill i / 10 and cycles through all 1,000 menu items and all six
        // points. Flags cycle through kFlags, every 13th item is a package child and every 20th
        // item, starting from the 10th, is auto-freed. Every item is printed.
        for (int i = 0; i < folio; ++i) {
            q.addBindValue(u"M%1"_s.arg(i / kItemsPerBill));
            q.addBindValue(u"F%1"_s.arg(i % (2 * kGoods) + 1));
            q.addBindValue(1 + i % 3);
            q.addBindValue(QString::fromUtf16(kFlags[i % 10]));
            q.addBindValue(u"0%1"_s.arg(i % kPoints + 1));
            q.addBindValue(i % 13 == 0 ? 1 : 0);
            q.addBindValue(i % 20 == 9 ? 1 : 0);
            q.exec();
        }
        static const int kKinds[] = {3, 3, 3, 3, 3, 3, 4, 4, 4, 5, 6};
        QSqlQuery line(db);
        q.prepare(u"insert into CK_DanJu (DJ_ID, DJ_DanJuLeiBie, DJ_FangXiang, DJ_DanJuRiQi, DJ_ChuPinDianNo, "
                  u"DJ_CangKuNo, DJ_JieZhuanBiaoZhi) values (?, ?, ?, ?, ?, '1', 0)"_s);
        line.prepare(u"insert into CK_DanJuMingXi (DJMX_ID, DJ_ID, HP_No, DJMX_ShuLiang, DJMX_XS, DJMX_DH) "
                     u"values (?, ?, ?, ?, ?, ?)"_s);
        const int documents = lines / kLinesPerDocument;
        for (int d = 1; d <= documents; ++d) {
            // The document kind cycles through kKinds by d mod 11. Kind 4 and every 17th document
            // take direction -1; the rest take 1.
            const int kind = kKinds[d % 11];
            q.addBindValue(d);
            q.addBindValue(kind);
            q.addBindValue(kind == 4 || d % 17 == 0 ? -1 : 1);
            // Documents count back from the business day itself, so any d that is a multiple of
            // 400 lands on it. Documents rotate over bars 01 to 03.
            q.addBindValue(QDate(2026, 3, 14).addDays(-(d % kDays)).toString(u"yyyy-MM-dd"_s));
            q.addBindValue(u"0%1"_s.arg(d % kBars + 1));
            q.exec();
            for (int k = 0; k < kLinesPerDocument; ++k) {
                // Line IDs run on without gaps across documents: d 2 and k 4 give 10.
                const int id = (d - 1) * kLinesPerDocument + k + 1;
                line.addBindValue(id);
                line.addBindValue(d);
                // Goods step by 7 per document and by 31 per line, mod 500, and stay within 1 to
                // 500.
                line.addBindValue((d * 7 + k * 31) % kGoods + 1);
                line.addBindValue(1 + id % 12);
                // DJMX_XS is set only on kind 4 lines.
                line.addBindValue(kind == 4 ? 1 + id % 12 : 0);
                line.addBindValue(0);
                line.exec();
            }
        }
        station.db().commit();
        station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        // The ledger is built after the commit and after the date parameter is set, so both are in
        // place when it loads its points.
        ledger = std::make_unique<StockLedger>(station.sys());
        ledger->LoadPoints();
    }
};

Venue& venue(int folio) {
    static std::map<int, std::unique_ptr<Venue>> venues;
    auto& v = venues[folio];
    // Stock lines are a fifth of the Folio count: 10,000 items give 2,000 lines in 400 documents.
    if (!v) v = std::make_unique<Venue>(folio, folio / 5);
    return *v;
}

// The whole "&Q.查询" for all bars on the business day: point list, business date,
// statement, rows and the non-zero filter.
void BM_LedgerBusinessDayAllBars(benchmark::State& state) {
    Venue& v = venue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // An empty LedgerFilter is used. A failed query marks the run with an error, but the loop
        // goes on.
        if (!v.ledger->Query(LedgerFilter{})) state.SkipWithError("the query failed");
        benchmark::DoNotOptimize(v.ledger->rows().size());
    }
    // Counts the rows left by the last iteration's query.
    state.counters["goods"] = static_cast<double>(v.ledger->rows().size());
}

BENCHMARK(BM_LedgerBusinessDayAllBars)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The embedded database's plan for the statement, printed once, so that a missing index
// shows as "SCAN" of a big table.
void printPlan() {
    Venue& v = venue(10000);
    LedgerStatementInput in;
    in.businessDate = u"2026-03-14"_s;
    // The input matches an all-bars business-day query: the date and all six point numbers.
    for (int p = 1; p <= kPoints; ++p) in.allPointNos << u"0%1"_s.arg(p);
    const LedgerStatement st = BuildLedgerStatement(v.station.db().dialect(), in);
    // EXPLAIN QUERY PLAN runs on the same statement text, with the same values bound in the same
    // order.
    SqlQuery q(v.station.db(), u"EXPLAIN QUERY PLAN "_s + st.sql);
    for (const QVariant& value : st.values) q.bind(value);
    q.exec();
    QTextStream out(stdout);
    out << "query plan of the business-day statement (all bars):\n";
    while (q.next()) out << "  " << q.value(3).toString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The plan prints before benchmark::Initialize and the runs. Printing it builds the
    // 10,000-item venue, which the Arg(10000) benchmark then takes from the cache.
    printPlan();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
