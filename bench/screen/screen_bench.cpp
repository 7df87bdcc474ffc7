// The screen print point: how long 200 cards take to lay out and their page to paint at
// 1920 x 1080, and how long an order takes from its commit until its card is published to
// the window (the engine on its own thread, a venue file with a day's history).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "dispatch/dispatchengine.h"
#include "dispatch/dispatchrunner.h"
#include "platform/core/clock.h"
#include "platform/printing/recordingcanvas.h"
#include "screen/screenboard.h"
#include "screen/screenrecord.h"
#include "screen/ui/cardsview.h"
#include "support/teststation.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

// Builds `count` cards spread over the evening: card n was ordered 30 × (count − n) seconds before
// `now`, so with 200 cards the first is 6,000 s old and the last 30 s. Each card has 1 + n % 4
// items (one to four, in turn), and the room numbers repeat every 40 cards.
QList<ScreenCard> evening(int count, const QDateTime& now) {
    QList<ScreenCard> cards;
    for (int n = 0; n < count; ++n) {
        ScreenCard c;
        c.id = n + 1;
        c.printGroup = QString::number(n + 1);
        c.bill = u"M%1"_s.arg(n);
        // Two digits with leading zeros, repeating every 40 cards: n = 5 and n = 45 both give
        // "V05".
        c.room = u"V%1"_s.arg(n % 40, 2, 10, QChar(u'0'));
        c.orderTime = now.addSecs(-30LL * (count - n));
        // Item 1 of each card carries a note. Item 2 sets the first of the two flags.
        for (int i = 0; i < 1 + n % 4; ++i)
            c.items.append({n * 10 + i, i % 2 ? u"果盘"_s : u"科罗娜"_s, u"2"_s, u"份"_s, i == 1 ? u"少冰"_s : QString(),
                            {}, i == 2, false});
        cards << c;
    }
    return cards;
}

// A repaint (the age clocks move, cards flash): the page of 200 cards drawn.
void BM_PaintCards(benchmark::State& state) {
    // The cards' order times come from the same clock the view is given, so their ages are
    // measured against it.
    FakeClock clock(QDateTime::currentDateTime());
    CardsView view(clock);
    view.resize(1920, 1000);
    // The cards are set once, before the loop, so only the drawing is timed. Layout is timed in
    // BM_LayoutAndPaintCards.
    view.setCards(evening(int(state.range(0)), clock.now()), ScreenTimes{});
    // One frame of the view's size is reused by every pass.
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter ends with each pass, so each pass starts and finishes its own paint on the
        // frame.
        QPainter painter(&frame);
        view.render(&painter);
    }
    // Reports how many pages the 200 cards need at this size.
    state.counters["pages"] = view.pageCount();
}
BENCHMARK(BM_PaintCards)->Arg(200)->Unit(benchmark::kMillisecond);

// A new state (a card came up or went): 200 cards laid out again, then drawn.
void BM_LayoutAndPaintCards(benchmark::State& state) {
    FakeClock clock(QDateTime::currentDateTime());
    CardsView view(clock);
    view.resize(1920, 1000);
    const QList<ScreenCard> cards = evening(int(state.range(0)), clock.now());
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Setting the cards inside the loop puts the layout into every timed pass.
        view.setCards(cards, ScreenTimes{});
        QPainter painter(&frame);
        view.render(&painter);
    }
}
BENCHMARK(BM_LayoutAndPaintCards)->Arg(200)->Unit(benchmark::kMillisecond);

// Runs a local event loop for `ms` milliseconds. This lets queued signals from the engine's thread
// reach objects on this thread while the benchmark waits.
void serve(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each iteration builds a fresh venue file, runner and engine. With Iterations(1), all of this
// runs once, and the counters come from a single run of `range(0)` orders.
void BM_OrderToCard(benchmark::State& state) {
    for (auto _ : state) {
        testing::TestStation station{testing::TestStation::Storage::File};
        TSysset& sys = station.sys();
        sys.PrintPointNo = u"01"_s;
        sys.MergeWay = 1;
        sys.StateDir = station.dir();
        station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        station.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
        station.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"1"_s}});
        // The 1,000 earlier rows go in one transaction, as the day's history present before the
        // engine starts.
        sys.venueDb.beginTransaction();
        for (int g = 1; g <= 1000; ++g)
            station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", g}, {"F_PrinterNo", u"01"_s},
                                        {"F_FoodName", u"百威啤酒"_s}, {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s},
                                        {"F_IfPrinted", 1}, {"F_OutPrintSetNo", u"01"_s}});
        sys.venueDb.commit();

        // The engine runs on its own thread, so a commit here and the card's publication there
        // happen concurrently.
        DispatchRunner runner(sys, DispatchRunner::Mode::OwnThread);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> shownAt;
        quint64 shown = 0;
        QObject receiver;
        const ScreenBoardSettings settings{ScreenRecord::pathFor(sys.StateDir, u"01"_s), StationOutput::Screen, {}, sys.LogDir};
        runner.applySettings();
        // Runs on the engine's thread. The board is parented to the engine, and its signal is
        // connected to `receiver`, which lives on this thread. So the lambda runs here, and
        // `shown` and `shownAt` are touched only on this thread.
        runner.post([&](DispatchEngine& engine) {
            auto* board = new ScreenBoard(engine.sys(), settings, &engine);
            engine.setTicketScreen(board);
            QObject::connect(board, &ScreenBoard::changed, &receiver, [&](const ScreenState& s) {
                // Only a rise in shownCount records a time, so repeated `changed` signals for the
                // same count add nothing.
                if (s.shownCount > shown) {
                    shown = s.shownCount;
                    shownAt.append(clock.elapsed());
                }
            });
            engine.setPrinterNos({u"01"_s});
            engine.start();
        });
        // Two seconds let the engine start and take in the history before any order is timed.
        serve(2000);
        QList<qint64> latencies;
        for (int n = 1; n <= int(state.range(0)); ++n) {
            // A new entry in `shownAt` after this point marks this order's card being published.
            const qsizetype before = shownAt.size();
            const qint64 at = clock.elapsed();
            sys.venueDb.beginTransaction();
            // Both rows share input group 1000 + n with a group count of 2 and are committed
            // together, so the engine never sees half a group.
            for (int i = 0; i < 2; ++i)
                station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", 1000 + n}, {"F_InputGroupCount", 2},
                                            {"F_PrinterNo", u"01"_s}, {"F_FoodName", u"果盘"_s}, {"F_Price", u"38"_s},
                                            {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s},
                                            {"F_InputTime", u"2026-03-14 20:29:00"_s}});
            sys.venueDb.commit();
            // Waits at most 5 s for the card. A card not shown in time adds no latency, and the
            // cards_shown counter then falls below the number of orders.
            QDeadlineTimer deadline(5000);
            while (shownAt.size() == before && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (shownAt.size() > before) latencies.append(shownAt.last() - at);
            // Pads each order to one second from its commit: a card shown after 300 ms leaves 700
            // ms to serve, and one over 1,000 ms leaves 0.
            serve(1000 - int(std::min<qint64>(1000, clock.elapsed() - at)));
        }
        // The engine is stopped on its own thread. sync() waits for that before the station and
        // board go out of scope.
        runner.post([](DispatchEngine& engine) { engine.stop(); });
        runner.sync();
        std::sort(latencies.begin(), latencies.end());
        // Takes a rank rounded down from the sorted latencies. With 40 of them, 0.5 × 39 = 19.5
        // gives index 19, and 0.99 × 39 = 38.61 gives index 38, the second largest. With no
        // latencies it gives −1.
        const auto share = [&](double s) {
            return latencies.isEmpty() ? -1.0 : double(latencies.at(qsizetype(s * double(latencies.size() - 1))));
        };
        state.counters["p50_ms"] = share(0.5);
        state.counters["p99_ms"] = share(0.99);
        state.counters["cards_shown"] = double(latencies.size());
    }
}
BENCHMARK(BM_OrderToCard)->Arg(40)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a display setting, Qt's offscreen platform is used, so the widgets can be built and
    // rendered with no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
