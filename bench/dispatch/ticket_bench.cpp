/*
 * Times rendering and encoding one ten-item group ticket. DoFunDirectPrint lays the ticket out
 * onto EncodingCanvas. The canvas's deliver renders each page to an image and encodes it as an
 * ESC/POS job without sending it, adding each job's size to a running byte count.
 */
#include <benchmark/benchmark.h>


#include "dispatch/layoutticket.h"
#include "platform/printing/escposcommands.h"
#include "platform/printing/ticketrender.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

// Renders and encodes each ticket as the receipt printer output would, without sending.
class EncodingCanvas final : public RasterPageCanvas {
public:
    qsizetype bytes = 0;

protected:
    // Called once per page. bytes sums over all pages and iterations, and DoNotOptimize keeps the
    // encoded job from being discarded.
    void deliver(const TicketPage& page) override {
        const QByteArray job = escpos::TicketJob(RenderTicketImage(page, metrics()));
        bytes += job.size();
        benchmark::DoNotOptimize(job.constData());
    }
};

QList<GroupItem> tenItems() {
    QList<GroupItem> items;
    const char16_t* names[] = {u"百威啤酒", u"芝华士12年", u"精品果盘", u"爆米花", u"鸡尾酒",
                               u"绿茶", u"薯条", u"鸡翅", u"红酒", u"矿泉水"};
    for (int i = 0; i < 10; ++i) {
        GroupItem item;
        item.FoodName = QString::fromUtf16(names[i]);
        // Prices rise by 7 per item and quantities cycle through 1 to 3, with F_Money their
        // product: item 4 costs 38, takes 2 and totals 76. Items 0, 4 and 8 carry an add-on.
        item.F_Price = Money::fromWhole(10 + i * 7);
        item.F_Quantity = Money::fromWhole(1 + i % 3);
        item.F_Money = Money::fromWhole((10 + i * 7) * (1 + i % 3));
        item.F_Monad = u"份"_s;
        item.F_Flag = u"N"_s;
        item.F_InputClerk = u"小王"_s;
        if (i % 4 == 0) item.F_AddsName1 = u"少冰"_s;
        items.append(item);
    }
    return items;
}

void BM_TenItemGroupTicketRenderAndEncode(benchmark::State& state) {
    testing::TestStation st;
    TSysset& s = st.sys();
    s.PrintPointNo = u"01"_s;
    s.PrintTimes = 1;
    s.MergeWay = 1;
    s.QtyColumnX = 300;
    s.AmountColumnX = 390;
    s.RemarkColumnX = 460;
    const QList<GroupItem> items = tenItems();
    LayoutTicketValues values;
    values.MasterID = u"M2026031400012"_s;
    values.RoomNo = u"V08"_s;
    values.PrintGroupID = u"27"_s;
    EncodingCanvas canvas;
    for (auto _ : state) {
        if (!DoFunDirectPrint(s, canvas, u"星光KTV"_s, items, values))
            state.SkipWithError("ticket did not print");
    }
    // Total bytes divided by iterations gives the mean job size per ticket.
    state.counters["bytes_per_ticket"] =
        benchmark::Counter(static_cast<double>(canvas.bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TenItemGroupTicketRenderAndEncode)->Unit(benchmark::kMillisecond);

}  // namespace
