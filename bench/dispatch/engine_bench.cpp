// The dispatch engine on its own thread, as the station runs it, on a venue file with a
// day's history (3,000 Folio rows over 300 rooms, all dispatched): how long an order takes
// from its commit to its group's marking (p50, p99 over 40 orders a second apart), and what
// the idle engine costs (processor time as a share of one core, statements a second) over
// 30 s with nothing to do. The window thread does nothing but wait here; the room board's
// own refresh is not part of these figures (measure_dispatch.py measures the whole station).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

#include "dispatch/dispatchcycle.h"
#include "dispatch/dispatchengine.h"
#include "dispatch/dispatchrunner.h"
#include "link/db/query.h"
#include "platform/printing/recordingcanvas.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRooms = 300;
constexpr int kHistoryGroups = 1000;

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Serves the event loop for `ms` while sleeping between events (processEvents with a time
// limit ignores WaitForMoreEvents and would spin, charging the bench's own loop to the idle
// figure).
void serve(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct EngineVenue {
    testing::TestStation station{testing::TestStation::Storage::File};
    RecordingCanvas canvas;
    std::unique_ptr<DispatchRunner> runner;
    QList<qint64> wentOutAt;  // ms on `clock`, in order
    QElapsedTimer clock;

    EngineVenue() {
        QSqlDatabase db = station.db().database();
        station.db().beginTransaction();
        QSqlQuery q(db);
        q.prepare(u"insert into OK_Room (R_No) values (?)"_s);
        for (int r = 0; r < kRooms; ++r) {
            q.addBindValue(u"R%1"_s.arg(r, 3, 10, QChar(u'0')));
            q.exec();
        }
        q.prepare(u"insert into Master (MT_ID, R_No, MT_State) values (?, ?, '1')"_s);
        for (int m = 0; m < kRooms; ++m) {
            q.addBindValue(u"M%1"_s.arg(m));
            q.addBindValue(u"R%1"_s.arg(m, 3, 10, QChar(u'0')));
            q.exec();
        }
        q.prepare(u"insert into Folio (MT_ID, F_InputGroupID, F_InputGroupCount, F_PrinterNo, "
                  u"F_FoodName, F_Price, F_Quantity, F_Flag, F_IfPrinted, F_PrintTime, F_PrintGroupID, "
                  u"F_OutPrintSetNo, F_InputTime) values (?, ?, 3, '01', '百威啤酒', 15, 1, 'N', 1, "
                  u"'2026-03-14 20:00', '1', '01', '2026-03-14 19:59')"_s);
        for (int g = 1; g <= kHistoryGroups; ++g)
            for (int i = 0; i < 3; ++i) {
                q.addBindValue(u"M%1"_s.arg(g % kRooms));
                q.addBindValue(g);
                q.exec();
            }
        station.db().commit();
        TSysset& sys = station.sys();
        sys.PrintPointNo = u"01"_s;
        sys.MergeWay = 1;
        station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);

        runner = std::make_unique<DispatchRunner>(sys, DispatchRunner::Mode::OwnThread);
        QObject::connect(&runner->engine().cycle(), &DispatchCycle::groupDispatched, runner.get(),
                         [this](const DispatchedGroupInfo&) { wentOutAt.append(clock.elapsed()); });
        TicketOutput output{&canvas, u"星光KTV"_s, {}};
        runner->applySettings();
        runner->post([output](DispatchEngine& engine) {
            engine.setTicketOutput(output);
            engine.setPrinterNos({u"01"_s});
            engine.start();
        });
        clock.start();
    }
    // One complete group of two items, committed in one transaction as a terminal does.
    void order(int group) {
        TSysset& sys = station.sys();
        sys.venueDb.beginTransaction();
        for (int i = 0; i < 2; ++i)
            station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", kHistoryGroups + group},
                                        {"F_InputGroupCount", 2}, {"F_PrinterNo", u"01"_s},
                                        {"F_FoodName", u"果盘"_s}, {"F_Price", u"38"_s},
                                        {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s},
                                        {"F_InputTime", u"2026-03-14 20:29:00"_s}});
        sys.venueDb.commit();
    }
};

void BM_OrderToTicket(benchmark::State& state) {
    for (auto _ : state) {
        EngineVenue v;
        serve(2000);
        QList<qint64> latencies;
        const int orders = static_cast<int>(state.range(0));
        for (int n = 1; n <= orders; ++n) {
            const qsizetype before = v.wentOutAt.size();
            const qint64 at = v.clock.elapsed();
            v.order(n);
            QDeadlineTimer deadline(5000);
            while (v.wentOutAt.size() == before && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (v.wentOutAt.size() > before) latencies.append(v.wentOutAt.last() - at);
            serve(1000 - int(std::min<qint64>(1000, v.clock.elapsed() - at)));
        }
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&](double share) {
            return latencies.isEmpty() ? -1.0
                                       : double(latencies.at(qsizetype(share * double(latencies.size() - 1))));
        };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["orders_out"] = double(latencies.size());
    }
}
BENCHMARK(BM_OrderToTicket)->Arg(40)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleEngine(benchmark::State& state) {
    for (auto _ : state) {
        EngineVenue v;
        serve(6000);  // past the first ticks and the first safety net
        const int seconds = static_cast<int>(state.range(0));
        const quint64 statementsBefore = StatementsRun();
        const double cpuBefore = processSeconds();
        QElapsedTimer wall;
        wall.start();
        serve(seconds * 1000);
        const double elapsed = double(wall.elapsed()) / 1000.0;
        state.counters["cpu_percent_of_a_core"] = 100.0 * (processSeconds() - cpuBefore) / elapsed;
        state.counters["statements_per_s"] = double(StatementsRun() - statementsBefore) / elapsed;
    }
}
BENCHMARK(BM_IdleEngine)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
