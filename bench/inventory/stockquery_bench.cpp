#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>
#include <map>
#include <memory>

#include "inventory/fifoallocation.h"
#include "inventory/stocklines.h"
#include "inventory/stockquantity.h"
#include "link/db/connection.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

constexpr int kMeasuredGoods = 1;
constexpr int kOtherGoods = 1000;
constexpr int kLinesPerDocument = 10;

// A venue whose warehouse 01 holds `lines` document lines over 1,000 goods items and a
// tenth as many allocation rows, with a carry-forward snapshot. The measured goods item has
// the same history in every size (a snapshot batch, 20 purchase batches, 10 transfers out),
// so the time measures how well the statements find it among the rest.
struct Venue {
    testing::TestStation station{testing::TestStation::Storage::File};

    explicit Venue(int lines) {
        station.sys().CarryForwardDate = u"2026-03-01"_s;
        QSqlDatabase db = station.db().database();
        station.db().beginTransaction();
        QSqlQuery q(db);
        q.exec(u"insert into CK_CangKu (CK_No, CK_Name) values ('01','总仓库'), ('02','酒水仓库')"_s);
        q.prepare(u"insert into CK_HuoPin (HP_No, HP_Name, HPLB_ID) values (?, ?, '01')"_s);
        for (int g = 1; g <= kOtherGoods + 1; ++g) {
            q.addBindValue(g);
            q.addBindValue(u"货品%1"_s.arg(g));
            q.exec();
        }
        q.prepare(u"insert into CK_KuCunJieZhuan (HP_No, CK_No, KCJZ_ChangKuLeiBie, "
                  u"KCJZ_JieZhuanRiQi, KCJZ_KuCunShuLiang, KCJZ_PiHaoID, KCJZ_DanJia, KCJZ_JinE) "
                  u"values (?, '01', 0, '2026-03-01', 100, ?, 2, 200)"_s);
        for (int g = 1; g <= kOtherGoods + 1; ++g) {
            q.addBindValue(g);
            q.addBindValue(g);  // snapshot batch ids 1..1001
            q.exec();
        }
        QSqlQuery doc(db), line(db), draw(db);
        doc.prepare(u"insert into CK_DanJu (DJ_ID, DJ_DanJuLeiBie, DJ_FangXiang, DJ_CangKuNo, "
                    u"DJ_ChuPinDianNo, DJ_JieZhuanBiaoZhi) values (?, ?, ?, ?, ?, 0)"_s);
        line.prepare(u"insert into CK_DanJuMingXi (DJMX_ID, DJ_ID, HP_No, DJMX_ShuLiang, "
                     u"DJMX_DanJia, DJMX_JinE, DJMX_PiHaoID) values (?, ?, ?, ?, ?, ?, ?)"_s);
        draw.prepare(u"insert into CK_ChuKuMingXi (DJMX_ID, CKMX_GroupID, CKMX_PiHaoID, "
                     u"CKMX_DanJia, CKMX_ShuLiang, CKMX_JinE) values (?, ?, ?, 2, 1, 2)"_s);
        int documentId = 0;
        int lineId = 0;
        int batchId = 10000;
        auto addDocument = [&](int kind, int direction, const QString& warehouse) {
            doc.addBindValue(++documentId);
            doc.addBindValue(kind);
            doc.addBindValue(direction);
            doc.addBindValue(warehouse);
            doc.addBindValue(kind == 3 ? QVariant(u"01"_s) : QVariant());
            doc.exec();
        };
        auto addLine = [&](int goods, int quantity, bool batch) {
            line.addBindValue(++lineId);
            line.addBindValue(documentId);
            line.addBindValue(goods);
            line.addBindValue(quantity);
            line.addBindValue(2);
            line.addBindValue(quantity * 2);
            line.addBindValue(batch ? QVariant(++batchId) : QVariant());
            line.exec();
        };
        // The measured item: 20 purchases of 10 and 10 transfers of 3.
        for (int i = 0; i < 20; ++i) {
            addDocument(1, 1, u"01"_s);
            addLine(kMeasuredGoods, 10, true);
        }
        for (int i = 0; i < 10; ++i) {
            addDocument(3, 1, u"01"_s);
            addLine(kMeasuredGoods, 3, false);
        }
        // The rest of the venue: purchases and transfers of the other goods, in both
        // warehouses, ten lines to a document.
        const int others = lines - lineId;
        for (int n = 0; n < others; ++n) {
            if (n % kLinesPerDocument == 0) {
                const bool purchase = (n / kLinesPerDocument) % 2 == 0;
                addDocument(purchase ? 1 : 3, 1, (n / kLinesPerDocument) % 4 == 3 ? u"02"_s : u"01"_s);
            }
            addLine(2 + n % kOtherGoods, 5, true);
        }
        // Draws on the other goods' batches, a tenth of the lines.
        for (int n = 0; n < lines / 10; ++n) {
            draw.addBindValue(n + 1);
            draw.addBindValue(n + 1);
            draw.addBindValue(10021 + n);  // batches of the other goods
            draw.exec();
        }
        station.db().commit();
        q.exec(u"analyze"_s);
    }
};

// Built once per size; emptied before the application object goes.
std::map<int, std::unique_ptr<Venue>> venues;

Venue& venue(int lines) {
    auto& v = venues[lines];
    if (!v) v = std::make_unique<Venue>(lines);
    return *v;
}

void BM_GetWarehouseStockQty(benchmark::State& state) {
    Venue& v = venue(static_cast<int>(state.range(0)));
    Money quantity;
    for (auto _ : state) {
        quantity = GetWarehouseStockQty(v.station.sys(), kUnsavedDocumentId, u"01"_s, kMeasuredGoods);
        benchmark::DoNotOptimize(quantity);
    }
    if (quantity != Money::fromWhole(100 + 200 - 30)) state.SkipWithError("wrong quantity");
}

// One allocation of 150 (the snapshot batch and five purchase batches), rolled back.
void BM_AllocateFifo(benchmark::State& state) {
    Venue& v = venue(static_cast<int>(state.range(0)));
    DbConnection& db = v.station.db();
    qsizetype made = 0;
    for (auto _ : state) {
        MemoryLineSet lines;
        db.beginTransaction();
        AllocateFifo(v.station.sys(), kMeasuredGoods, u"01"_s, lines, kUnsavedDocumentId,
                     Money::fromWhole(150));
        db.rollback();
        made = lines.lines().size();
    }
    if (made != 1) state.SkipWithError("expected one line at one price");
}

BENCHMARK(BM_GetWarehouseStockQty)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AllocateFifo)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The console report, then each benchmark's larger median over its smaller one.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, bySize] : medians_) {
            const auto small = bySize.find("1000");
            const auto large = bySize.find("100000");
            if (small == bySize.end() || large == bySize.end() || small->second <= 0) continue;
            std::printf("%s: median %.3f ms at 1,000 lines, %.3f ms at 100,000 lines, ratio %.2f "
                        "(goal at most 3)\n",
                        name.c_str(), small->second, large->second, large->second / small->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    venues.clear();
    return 0;
}
