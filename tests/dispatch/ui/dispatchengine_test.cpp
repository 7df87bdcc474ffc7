#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "dispatch/dispatchcycle.h"
#include "dispatch/dispatchengine.h"
#include "dispatch/dispatchrunner.h"
#include "dispatch/ui/confirmationwindows.h"
#include "dispatch/ui/selectprintwindow.h"
#include "link/db/query.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/printing/canvasfactory.h"
#include "platform/printing/recordingcanvas.h"
#include "support/eventlooplag.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

// The window thread's promise while the engine prints: it never waits on the database or a
// printer, and a window that a person opens never holds printing up. The station runs as in
// the program: its engine on a thread of its own over a venue file, the confirmation
// windows on the window thread.

namespace {

// Serves the window thread's events until `done` or the time is up, sleeping in the event
// loop between them as the station's window thread does.
bool serveUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    check.start(20);
    if (!done()) loop.exec();
    return done();
}

// A receipt printer on 127.0.0.1 that takes the connection and never says a word.
class SilentPrinter {
public:
    SilentPrinter() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);  // the connection completes in the backlog; nothing reads it
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPrinter() { ::close(fd_); }
    QString target() const { return u"escpos:tcp:127.0.0.1:"_s + QString::number(port_); }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// The window thread as the main window makes it: the engine on a thread of its own over a
// venue file, its confirmation windows, the banner's count asked for every 1.2 s.
class EngineStation {
public:
    EngineStation() : st(TestStation::Storage::File) {
        TSysset& s = st.sys();
        s.PrintPointNo = u"01"_s;
        s.PrintTimes = 1;
        s.MergeWay = 1;
        st.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        st.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
        st.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"1"_s},
                                {"MT_SettleMode", 0}, {"MT_LowLimitMoney", 0}});
        refresh.setInterval(1200);
        QObject::connect(&refresh, &QTimer::timeout, &refresh, [this] {
            runner->post([](DispatchEngine& engine) { engine.refreshStatus(); });
        });
    }
    ~EngineStation() {
        refresh.stop();
        windows.reset();
        runner.reset();
    }

    // Starts the engine; `printer`: a printer of its own, made on its thread.
    void open(DispatchEngine::CanvasMaker printer = {}) {
        runner = std::make_unique<DispatchRunner>(st.sys(), DispatchRunner::modeFor(st.sys()));
        windows = std::make_unique<ConfirmationWindows>(*runner, st.prompter(), &host);
        windows->setCardRouter(&router);
        DispatchEngine* engine = &runner->engine();
        QObject::connect(&engine->cycle(), &DispatchCycle::groupDispatched, &host,
                         [this](const DispatchedGroupInfo& info) {
                             dispatched.append({info.InputGroupID, clock.elapsed()});
                         });
        QObject::connect(engine, &DispatchEngine::statusChanged, &host,
                         [this](const DispatchStatus& s) { status = s; });
        clock.start();
        runner->applySettings();
        const TicketOutput output{&canvas, u"金樽KTV"_s, {}};
        runner->post([output, printer](DispatchEngine& e) {
            if (printer) e.makeTicketOutput(printer, u"金樽KTV"_s, {});
            else e.setTicketOutput(output);
            e.setPrinterNos({u"01"_s});
            e.start();
        });
        refresh.start();
    }
    void order(int group, int groupCount, const QString& name = u"百威啤酒"_s) {
        st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", group},
                               {"F_InputGroupCount", groupCount}, {"F_PrinterNo", u"01"_s},
                               {"F_FoodName", name}, {"F_Monad", u"份"_s}, {"F_Price", u"15"_s},
                               {"F_Quantity", u"1"_s}, {"F_Flag", u"N"_s}, {"F_SettleFlag", 0},
                               {"F_InputTime", u"2026-03-14 20:25:00"_s}, {"F_InputClerk", u"小王"_s}});
    }
    // When the group went out (ms on the test's clock), or -1.
    qint64 wentOutAt(int group) const {
        for (const auto& [id, at] : dispatched)
            if (id == QString::number(group)) return at;
        return -1;
    }
    int timesOut(int group) const {
        int n = 0;
        for (const auto& entry : dispatched) n += entry.first == QString::number(group);
        return n;
    }
    bool waitOut(int group, int ms) { return serveUntil([&] { return wentOutAt(group) >= 0; }, ms); }
    void pause(bool paused) {
        runner->post([paused](DispatchEngine& e) { e.setPaused(paused); });
        runner->sync();
    }

    TestStation st;
    RecordingCanvas canvas;
    CardRouter router;
    QWidget host;
    QTimer refresh;
    std::unique_ptr<DispatchRunner> runner;
    std::unique_ptr<ConfirmationWindows> windows;
    QElapsedTimer clock;
    QList<std::pair<QString, qint64>> dispatched;
    DispatchStatus status;
};

constexpr qint64 kLagLimitMs = 100;
// Stalls over 50 ms may take this share of the time on a loaded build machine (eight
// builds on two cores starve the thread now and then); with the dispatch on the window
// thread a held lock or a silent printer takes nine tenths of it.
constexpr double kBlockedShareLimit = 0.25;
constexpr int kHoldMs = 20'000;

}  // namespace

TEST(DispatchEngine, RunsOnAThreadOfItsOwnForAVenueFile) {
    EngineStation s;
    s.open();
    EXPECT_TRUE(s.runner->ownThread());
    s.order(1, 1);
    ASSERT_TRUE(s.waitOut(1, 10'000));
    EXPECT_EQ(s.st.scalar(u"select count(*) from Folio where F_IfPrinted=1"_s).toInt(), 1);
}

// Another program holds the venue's write lock for 20 s while a group waits: the engine
// meets the lock on every try, the window thread never does.
TEST(DispatchEngine, AWriteLockHeldElsewhereNeverReachesTheWindowThread) {
    EngineStation s;
    s.open();
    s.order(1, 1);
    ASSERT_TRUE(s.waitOut(1, 10'000));
    s.pause(true);
    s.order(2, 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(s.st.databasePath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE OK_SysPara SET SP_Value=SP_Value", nullptr, nullptr, nullptr),
              SQLITE_OK);
    s.pause(false);

    EventLoopLag lag;
    lag.start();
    serveUntil([] { return false; }, kHoldMs);
    lag.stop();
    EXPECT_EQ(s.wentOutAt(2), -1);  // the counter and the marking wait for the lock
    // The alarm hears of the lock once, however many counts the engine published meanwhile.
    EXPECT_EQ(s.status.troubles.size(), 1);
    EXPECT_EQ(s.status.troubles.value(0), u"数据库忙, 稍后重试"_s);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_LT(lag.percentileMs(0.99), kLagLimitMs) << "longest " << lag.longestMs() << " ms";
    EXPECT_LT(lag.blockedShare(), kBlockedShareLimit);
    ASSERT_TRUE(s.waitOut(2, 10'000));
    s.runner->sync();
    EXPECT_EQ(s.timesOut(2), 1);
    EXPECT_EQ(s.canvas.documents.size(), 2);
}

// A receipt printer that takes the connection and never answers: the engine waits for it
// up to its acceptance time, the window thread does not.
TEST(DispatchEngine, APrinterThatDoesNotAnswerNeverReachesTheWindowThread) {
    SilentPrinter printer;
    EngineStation s;
    s.st.sys().PrinterAcceptTimeout = kHoldMs / 1000;
    s.open([target = printer.target()] { return MakeTicketCanvas(target, nullptr, kHoldMs / 1000); });
    s.order(1, 1);
    EventLoopLag lag;
    lag.start();
    serveUntil([] { return false; }, kHoldMs);
    lag.stop();
    EXPECT_LT(lag.percentileMs(0.99), kLagLimitMs) << "longest " << lag.longestMs() << " ms";
    EXPECT_LT(lag.blockedShare(), kBlockedShareLimit);
    s.pause(true);  // waits for the engine to give up on the printer
    EXPECT_EQ(s.wentOutAt(1), -1);
    EXPECT_EQ(s.st.scalar(u"select count(*) from Folio where F_IfPrinted=1"_s).toInt(), 0);
    s.runner->post([](DispatchEngine& e) { e.refreshStatus(); });
    s.runner->sync();
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.status.printerFault.isEmpty());
}

// Every statement answers 200 ms late (a slow link to the venue server): the groups go out
// more slowly, the window thread serves its events as always.
TEST(DispatchEngine, ASlowDatabaseNeverReachesTheWindowThread) {
    EngineStation s;
    s.open();
    s.pause(true);
    for (int group = 1; group <= 3; ++group) s.order(group, 1);
    SetStatementDelayForTests(200);
    s.pause(false);
    EventLoopLag lag;
    lag.start();
    const bool allOut = serveUntil([&] { return s.dispatched.size() >= 3; }, 60'000);
    lag.stop();
    SetStatementDelayForTests(0);
    ASSERT_TRUE(allOut);
    EXPECT_GE(lag.samples(), 100);
    EXPECT_LT(lag.percentileMs(0.99), kLagLimitMs) << "longest " << lag.longestMs() << " ms";
    EXPECT_LT(lag.blockedShare(), kBlockedShareLimit);
    for (int group = 1; group <= 3; ++group) EXPECT_EQ(s.timesOut(group), 1);
}

// A person opens a window of their own (a password change, a report) during each wait of
// the cycle and leaves it open; the group waiting and those behind it go on meanwhile, at
// most one tick after they could.
TEST(DispatchEngine, AWindowOpenedDuringAWaitHoldsNothingUp) {
    constexpr qint64 kOneTick = DispatchEngine::kTickIntervalMs + 400;  // a tick and a look, with room

    // The settle wait and the rest of a group: the rest arrives while the window is open.
    {
        EngineStation s;
        s.open();
        s.order(1, 2);
        qint64 restAt = -1;
        QDialog person;
        QTimer::singleShot(300, &person, [&] {
            s.order(1, 2, u"薯条"_s);
            restAt = s.clock.elapsed();
            s.order(2, 1, u"果盘"_s);  // a group behind it
        });
        QTimer::singleShot(300, &person, [&] {
            serveUntil([&] { return s.wentOutAt(2) >= 0; }, 8'000);
            person.accept();
        });
        person.exec();
        ASSERT_GE(s.wentOutAt(1), 0) << "the group waited for the window";
        EXPECT_LE(s.wentOutAt(1) - restAt, kOneTick + 800);  // its settle wait included
        ASSERT_GE(s.wentOutAt(2), 0);
        EXPECT_LE(s.wentOutAt(2) - s.wentOutAt(1), kOneTick);
    }

    // The runner's card and the printer still busy: the confirmation window is up, the
    // person opens another window over it and closes it, the card comes, the printer stays
    // busy for a second; the next group follows within a tick.
    {
        EngineStation s;
        s.st.sys().TransNeedCard = true;
        s.st.sys().PrintMode = 0;
        s.st.insert(u"Clerk"_s, {{"C_No", u"007"_s}, {"C_Name", u"张三"_s}, {"C_CardNo", u"0012345678"_s},
                                 {"C_Rights_TransFood", 1}, {"C_CreditMoney", u"1000"_s},
                                 {"C_LimitRoomsOfHall", 0}});
        s.canvas.busyPollsPerDocument = 20;  // 20 polls of 50 ms
        s.open();
        s.order(1, 1);
        s.order(2, 1, u"果盘"_s);
        ASSERT_TRUE(serveUntil([] { return qobject_cast<TfrmSelectPrint*>(QApplication::activeModalWidget()); },
                               10'000));
        QDialog person;
        QTimer::singleShot(500, &person, &QDialog::accept);
        person.exec();
        ASSERT_TRUE(serveUntil([] { return qobject_cast<TfrmSelectPrint*>(QApplication::activeModalWidget()); },
                               2'000));
        const qint64 cardAt = s.clock.elapsed();
        ASSERT_TRUE(s.router.route(u"0012345678"_s));
        QDialog again;  // opened while the printer is busy with the ticket
        QTimer::singleShot(0, &again, [&] {
            serveUntil([&] { return qobject_cast<TfrmSelectPrint*>(QApplication::activeModalWidget()); }, 5'000);
            again.accept();
        });
        again.exec();
        ASSERT_TRUE(s.waitOut(1, 10'000));
        EXPECT_LE(s.wentOutAt(1) - cardAt, 1000 + kOneTick);  // the busy printer's second
        EXPECT_EQ(s.st.scalar(u"select F_TransClerk from Folio where F_InputGroupID=1"_s).toString(), u"张三"_s);
        // The next group needs its own card: its window is up within a tick.
        const qint64 firstOut = s.wentOutAt(1);
        ASSERT_TRUE(serveUntil([] { return qobject_cast<TfrmSelectPrint*>(QApplication::activeModalWidget()); },
                               5'000));
        EXPECT_LE(s.clock.elapsed() - firstOut, kOneTick);
    }
}
