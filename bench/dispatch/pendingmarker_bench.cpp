#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <map>
#include <memory>

#include "dispatch/pendingmarker.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;

// A venue with `rows` Folio items on printers 11, 12 and 13, all dispatched (printed,
// mix-printed and transferred) but the last two groups of three on printer 11; every tenth
// row is a payment (no printer), which stays unprinted for good.
struct Venue {
    testing::TestStation station;

    explicit Venue(int rows) {
        Transaction tx(station.db());
        station.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
                     u"r(i, payment, pending) AS (SELECT i, i % 10 = 0 AND i <= ? - 6, i > ? - 6 FROM n) "
                     u"INSERT INTO Folio (MT_ID, F_FoodName, F_Price, F_Quantity, F_InputGroupID, "
                     u"F_InputGroupCount, F_Flag, F_PrinterNo, F_IfPrinted, F_MixPrint, F_IfTransed) "
                     u"SELECT 'M' || (i / 30), '百威啤酒', 15, 1, i / 3, 3, "
                     u"CASE WHEN payment THEN 'P' ELSE 'N' END, "
                     u"CASE WHEN payment THEN '' WHEN pending THEN '11' ELSE '1' || (i % 3 + 1) END, "
                     u"NOT (payment OR pending), NOT (payment OR pending), NOT (payment OR pending) FROM r"_s,
                     {rows, rows, rows});
        tx.commit();
    }
};

// Built once per size; gone before the application object (their connections need it).
std::map<int, std::unique_ptr<Venue>> venues;

Venue& venue(int rows) {
    auto& v = venues[rows];
    if (!v) v = std::make_unique<Venue>(rows);
    return *v;
}

enum class Mode { Printers, MixPrint, Transfer };

DispatchStatements statementsFor(Venue& v, Mode mode) {
    DispatchMode m;
    m.mixPrint = mode == Mode::MixPrint;
    if (mode == Mode::Transfer) {
        m.hallPayMode = 1;
        m.shouKuanHuiZong = true;
    }
    return DispatchStatements(m, {u"11"_s, u"12"_s}, u"1"_s, v.station.db().dialect());
}

PendingMarker read(Venue& v, const DispatchStatements& statements) {
    const std::optional<PendingMarker> marker = ReadPendingMarker(v.station.sys(), statements);
    return marker.value_or(PendingMarker{-1, -1});
}

double meanReadMicros(Venue& v, const DispatchStatements& statements, int reads) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < reads; ++i) benchmark::DoNotOptimize(read(v, statements));
    return static_cast<double>(timer.nsecsElapsed()) / 1e3 / reads;
}

// One look at the marker, as the station makes it every 150 ms. The counters compare the
// 1,000,000-row venue with the 1,000-row one, measured side by side (goal: size_ratio <= 2).
void runMarker(benchmark::State& state, Mode mode) {
    Venue& small = venue(kSmall);
    Venue& large = venue(kLarge);
    const DispatchStatements smallStatements = statementsFor(small, mode);
    const DispatchStatements largeStatements = statementsFor(large, mode);
    // Both venues have the same six items pending, the newest ones.
    const PendingMarker a = read(small, smallStatements), b = read(large, largeStatements);
    const bool counted = mode == Mode::Transfer || (a.pendingRows == 6 && b.pendingRows == 6);
    if (!counted || a.highestId != kSmall || b.highestId != kLarge)
        state.SkipWithError("the venues do not have the pending work they should");
    double smallUs = 0, largeUs = 0;
    for (auto _ : state) {
        smallUs += meanReadMicros(small, smallStatements, 200);
        largeUs += meanReadMicros(large, largeStatements, 200);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["small_us"] = smallUs / n;
    state.counters["large_us"] = largeUs / n;
    state.counters["size_ratio"] = largeUs / smallUs;
}

// A print point with printer numbers: the index of its printers' pending rows.
void BM_MarkerPrintPoint(benchmark::State& state) { runMarker(state, Mode::Printers); }
// A mix-print point: its column set's index per printer.
void BM_MarkerMixPrint(benchmark::State& state) { runMarker(state, Mode::MixPrint); }
// Transfer mode has no printer filter: every untransferred row counts, payments too, so
// this one grows with the payments Folio holds.
void BM_MarkerTransfer(benchmark::State& state) { runMarker(state, Mode::Transfer); }

BENCHMARK(BM_MarkerPrintPoint)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_MarkerMixPrint)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_MarkerTransfer)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    venues.clear();
    return 0;
}
