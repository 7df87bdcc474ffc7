#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <memory>

#include "dispatch/dispatchcycle.h"
#include "link/db/connection.h"
#include "platform/printing/recordingcanvas.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRooms = 300;
constexpr int kItemsPerGroup = 3;
constexpr int kGroupsPerBill = 10;

// A venue file with `rows` Folio items in groups of three, ten groups to a bill, over 300
// rooms and three printers, every one dispatched (printed and mix-printed) but the last
// group of printer 01. A mix-print venue dispatches into the mix-print columns. Built once per size, in
// one transaction with one prepared insert.
struct Venue {
    testing::TestStation station{testing::TestStation::Storage::File};
    RecordingCanvas canvas;
    std::unique_ptr<DispatchCycle> cycle;
    qint64 lastGroup = 0;

    bool mixPrint = false;

    Venue(int rows, bool mix) : mixPrint(mix) {
        QSqlDatabase db = station.db().database();
        station.db().beginTransaction();
        QSqlQuery q(db);
        q.prepare(u"insert into OK_Room (R_No) values (?)"_s);
        for (int r = 0; r < kRooms; ++r) {
            q.addBindValue(u"R%1"_s.arg(r, 3, 10, QChar(u'0')));
            q.exec();
        }
        // Each bill holds ten groups; the rooms have had many guests before today's.
        const qint64 groups = rows / kItemsPerGroup;
        const qint64 masters = std::max<qint64>(kRooms, groups / kGroupsPerBill + 1);
        q.prepare(u"insert into Master (MT_ID, R_No, MT_State) values (?, ?, '1')"_s);
        for (qint64 m = 0; m < masters; ++m) {
            q.addBindValue(u"M%1"_s.arg(m));
            q.addBindValue(u"R%1"_s.arg(m % kRooms, 3, 10, QChar(u'0')));
            q.exec();
        }
        q.prepare(u"insert into Folio (MT_ID, F_InputGroupID, F_InputGroupCount, F_PrinterNo, "
                  u"F_FoodName, F_Price, F_Quantity, F_Flag, F_IfPrinted, F_MixPrint, F_PrintTime, "
                  u"F_PrintGroupID, F_OutPrintSetNo, F_InputTime) "
                  u"values (?, ?, 3, ?, '百威啤酒', 15, 1, 'N', ?, ?, '2026-03-14 20:00', '1', '01', "
                  u"'2026-03-14 19:59')"_s);
        lastGroup = groups;
        for (qint64 g = 1; g <= groups; ++g) {
            const QString master = u"M%1"_s.arg(g / kGroupsPerBill);
            const QString printer = u"0%1"_s.arg(1 + g % 3);
            const bool pending = g == groups;
            for (int i = 0; i < kItemsPerGroup; ++i) {
                q.addBindValue(master);
                q.addBindValue(g);
                q.addBindValue(pending ? u"01"_s : printer);
                q.addBindValue(pending ? 0 : 1);
                q.addBindValue(pending ? 0 : 1);
                q.exec();
            }
        }
        station.db().commit();

        TSysset& sys = station.sys();
        sys.PrintPointNo = u"01"_s;
        sys.MergeWay = 1;  // one ticket for the group
        sys.IfMixPrint = mixPrint;  // marks F_MixPrint instead of F_IfPrinted
        station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        cycle = std::make_unique<DispatchCycle>(sys);
        cycle->PrinterNos = {u"01"_s, u"02"_s};
        cycle->setTicketOutput(TicketOutput{&canvas, u"星光KTV"_s, {}});
        cycle->setWait([](int) {});
    }

    void makeLastGroupPending() {
        station.exec(u"update Folio set F_IfPrinted=0, F_MixPrint=0 where F_InputGroupID=?"_s,
                     {lastGroup});
        canvas.documents.clear();
    }
};

Venue& venue(int rows, bool mixPrint = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Venue>> venues;
    auto& v = venues[{rows, mixPrint}];
    if (!v) v = std::make_unique<Venue>(rows, mixPrint);
    return *v;
}

// A tick that finds nothing: the selection and the dispatched list.
void BM_IdleTick(benchmark::State& state) {
    Venue& v = venue(static_cast<int>(state.range(0)));
    v.station.exec(u"update Folio set F_IfPrinted=1 where F_InputGroupID=?"_s, {v.lastGroup});
    for (auto _ : state) {
        v.cycle->tick();
        benchmark::DoNotOptimize(v.cycle->printedRows().size());
    }
    if (v.cycle->printedRows().size() != 26) state.SkipWithError("the list is not full");
}

// Dispatches the venue's last group once per iteration and checks it went out, marked
// for the mode: the column a normal point marks, or the mix-print one.
void runDispatchTicks(benchmark::State& state, Venue& v) {
    for (auto _ : state) {
        state.PauseTiming();
        v.makeLastGroupPending();
        state.ResumeTiming();
        v.cycle->tick();
    }
    if (v.canvas.documents.size() != 1) state.SkipWithError("the group did not print");
    const QString marked = v.mixPrint ? u"F_MixPrint"_s : u"F_IfPrinted"_s;
    if (v.station.scalar(u"select count(*) from Folio where "_s + marked + u"=1 and F_InputGroupID=?"_s,
                         {v.lastGroup}).toInt() != kItemsPerGroup)
        state.SkipWithError("the group was not marked");
}

// A tick that dispatches one group of three: selection, completeness, group query, amounts,
// print group number, ticket (recorded), write-back and the list.
void BM_DispatchTick(benchmark::State& state) {
    runDispatchTicks(state, venue(static_cast<int>(state.range(0))));
}

// The same tick at a mix-print point: the selection looks for F_MixPrint=0 instead.
void BM_DispatchTickMixPrint(benchmark::State& state) {
    runDispatchTicks(state, venue(static_cast<int>(state.range(0)), true));
}

BENCHMARK(BM_DispatchTickMixPrint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleTick)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DispatchTick)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The ticks here find complete groups, which go without the settle wait; an incomplete
    // group's tick also waits 800 ms (serving events) before reading the group again, and
    // that wait is not part of these figures.
    benchmark::AddCustomContext(
        "settle wait", "left out of the tick (complete groups skip it; an incomplete one waits 800 ms)");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
