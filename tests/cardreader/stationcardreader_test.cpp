/*
 * Checks how a station card reader opens, closes and polls a contactless library, and how the card
 * numbers it reads reach the windows registered with a card router. Each test builds the reader
 * over one of two libraries: a recording library, which lists the calls it gets and returns
 * scripted results, or a simulated library, which holds or taps cards and counts beeps. The
 * Station helper pairs a router with a reader. It swaps the pause after opening for a recorder, so
 * tests never sleep and can still assert the wait that was requested. Windows are registered
 * through scoped sinks, and a registration lasts only as long as its sink.
 */
#include <gtest/gtest.h>

#include "cardreader_fixture.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/simulatedm1library.h"
#include "platform/cardreader/stationcardreader.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::FakeCardWindow;
using servora::testing::RecordingM1Library;

namespace {

// Builds settings for a switched-on reader of type 1 with the given M1 model and port text. Tests
// then change single fields to reach each branch of open().
CardReaderSettings contactless(int model, const QString& port = u"1"_s) {
    CardReaderSettings settings;
    settings.CardReaderOn = 1;
    settings.CardReaderType = 1;
    settings.M1ReaderModel = static_cast<qint16>(model);
    settings.CardReaderPort = port;
    return settings;
}

// A station reader with a contactless library and no real pause after opening.
struct Station {
    // The router is declared before the reader, so it is constructed first and already exists when
    // the reader is given it. The settle-wait hook only records the requested milliseconds.
    explicit Station(const CardReaderSettings& settings, M1ReaderLibrary* library)
        : reader(settings, library, router) {
        reader.setSettleWait([this](int ms) { waits << ms; });
    }
    CardRouter router;
    StationCardReader reader;
    // Each settle wait the reader asked for, in milliseconds. It stays empty when open() did not
    // reach the OK status.
    QList<int> waits;
};

// The two status texts the reader can show after open(), compared with statusText() below.
const QString okText = QString::fromUtf16(kCardReaderOkText);
const QString faultText = QString::fromUtf16(kCardReaderFaultText);

}  // namespace

TEST(StationCardReader, OpeningSetsTheStatusPanel) {
    struct Case {
        const char* what;
        CardReaderSettings settings;
        QList<int> openResults;  // answers of the library's open call
        QString status;
        QStringList calls;
    };
    CardReaderSettings off = contactless(0);
    off.CardReaderOn = 0;
    CardReaderSettings offButCardsNeeded = off;
    offButCardsNeeded.TransNeedCard = true;
    CardReaderSettings otherType = contactless(0);
    otherType.CardReaderType = 2;
    // The port text becomes an index one lower (port 3 gives open_reader(2,…), port 1 gives 0),
    // and each model has its own call and baud rate. An openResults of {0} makes open_reader fail.
    // Models outside 0–2 and a non-numeric port fail before any library call. A switched-off
    // reader still opens when TransNeedCard asks for runner cards, and a reader type other than 1
    // leaves the status empty.
    const QList<Case> cases = {
        {"model 0 on COM3", contactless(0, u"3"_s), {}, okText, {u"open_reader(2,57600)"_s}},
        {"model 1 on COM1", contactless(1), {}, okText, {u"rf_init(0,115200)"_s}},
        {"model 0 not opening", contactless(0), {0}, faultText, {u"open_reader(0,57600)"_s}},
        {"model 3 refused", contactless(3), {}, faultText, {}},
        {"model -1 refused", contactless(-1), {}, faultText, {}},
        {"port not a number", contactless(0, u"COM1"_s), {}, faultText, {}},
        {"reader off", off, {}, QString(), {}},
        {"reader off but runner cards needed", offButCardsNeeded, {}, okText,
         {u"open_reader(0,57600)"_s}},
        {"neither reader type", otherType, {}, QString(), {}},
    };
    for (const Case& c : cases) {
        RecordingM1Library library;
        library.results[u"open_reader"_s] = c.openResults;
        Station station(c.settings, &library);
        station.reader.open();
        EXPECT_EQ(station.reader.statusText(), c.status) << c.what;
        EXPECT_EQ(library.calls, c.calls) << c.what;
        // A fault reason is present exactly when the status shows the fault text. The empty
        // statuses (reader off, other type) carry no reason.
        EXPECT_EQ(station.reader.faultReason().isEmpty(), c.status != faultText) << c.what;
        // The reader settles for half a second after it opens, and only then.
        EXPECT_EQ(station.waits, c.status == okText ? QList<int>{500} : QList<int>{}) << c.what;
    }
}

TEST(StationCardReader, NoContactlessBackendShowsTheFault) {
    CardRouter router;
    // With a null library pointer there is no contactless backend to call, so open() reports the
    // fault.
    StationCardReader reader(contactless(0), nullptr, router);
    reader.open();
    EXPECT_EQ(reader.statusText(), faultText);
}

TEST(StationCardReader, ClosingReleasesTheReaderOnce) {
    for (int model : {0, 1, 2}) {
        RecordingM1Library library;
        {
            Station station(contactless(model), &library);
            station.reader.open();
            ASSERT_EQ(station.reader.statusText(), okText);
            // The open calls are cleared so the counts below cover only the closes. The second
            // close() must not reach the library again.
            library.calls.clear();
            station.reader.close();
            station.reader.close();
            EXPECT_EQ(library.calls.size(), 1) << model;
            // Model 1 releases through rf_exit, models 0 and 2 through close_reader, and both
            // receive 7.
            EXPECT_EQ(library.calls.value(0), model == 1 ? u"rf_exit(7)"_s : u"close_reader(7)"_s);
            // Opened again and left open: the destructor closes it.
            station.reader.open();
            library.calls.clear();
        }
        // Leaving the scope destroys the Station, and the reader's destructor made exactly one
        // release call for the reopened reader.
        EXPECT_EQ(library.calls.size(), 1) << model;
    }
}

TEST(StationCardReader, CardWithNoWindowWaitingOnlyBeeps) {
    SimulatedM1Library library;
    Station station(contactless(0), &library);
    FakeCardWindow runner;  // exists but is not the active window
    ScopedCardSink registration(station.router, ScopedCardSink::Role::Runner, runner);
    station.reader.open();
    ASSERT_EQ(station.reader.statusText(), okText);

    // The card is beeped for even though no active window takes it.
    library.tapCard(5);
    station.reader.pollM1Reader();
    EXPECT_EQ(library.beepCount(), 1);
    EXPECT_TRUE(runner.received.isEmpty());
    // The card is dropped, not kept for a window that becomes active later.
    runner.active = true;
    station.reader.pollM1Reader();
    EXPECT_TRUE(runner.received.isEmpty());

    // Without any window registered the card is dropped the same way.
    CardRouter empty;
    // route() reports false when no registered window takes the number.
    EXPECT_FALSE(empty.route(u"0000000005"_s));
}

TEST(StationCardReader, ActiveWindowGetsEachCardWithABeep) {
    SimulatedM1Library library;
    Station station(contactless(1), &library);
    FakeCardWindow runner;
    runner.active = true;
    ScopedCardSink registration(station.router, ScopedCardSink::Role::Runner, runner);
    station.reader.open();

    station.reader.pollM1Reader();  // no card in the field: nothing, not even a beep
    EXPECT_EQ(library.beepCount(), 0);
    // The largest 32-bit serial comes out as ten decimal digits, the same width as the zero-padded
    // numbers used elsewhere in these tests.
    library.holdCard(4294967295u);
    station.reader.pollM1Reader();
    station.reader.pollM1Reader();  // still held: read again
    EXPECT_EQ(runner.received, QStringList({u"4294967295"_s, u"4294967295"_s}));
    EXPECT_EQ(library.beepCount(), 2);
}

TEST(StationCardReader, OperatorConfirmationTakesTheCardBeforeTheRunnerWindow) {
    // The router offers the card to the operator window before the runner window, so with both
    // active only the operator receives it.
    const struct {
        bool runnerActive, operatorActive;
        int runnerCards, operatorCards;
    } cases[] = {
        {true, false, 1, 0},
        {false, true, 0, 1},
        {true, true, 0, 1},  // only one can really be active; the operator never loses a card
        {false, false, 0, 0},
    };
    for (const auto& c : cases) {
        RecordingM1Library library;
        Station station(contactless(0), &library);
        FakeCardWindow runner, operatorWindow;
        runner.active = c.runnerActive;
        operatorWindow.active = c.operatorActive;
        ScopedCardSink r(station.router, ScopedCardSink::Role::Runner, runner);
        ScopedCardSink o(station.router, ScopedCardSink::Role::Operator, operatorWindow);
        // Routes the number directly without reading the library; with the flag false no beep is
        // requested either.
        station.reader.DispatchCardNumber(u"0012345678"_s, false);
        EXPECT_EQ(runner.received.size(), c.runnerCards);
        EXPECT_EQ(operatorWindow.received.size(), c.operatorCards);
        EXPECT_TRUE(library.calls.isEmpty());  // no beep was asked for
    }
}

TEST(StationCardReader, EmptyCardNumberDoesNothing) {
    RecordingM1Library library;
    Station station(contactless(0), &library);
    FakeCardWindow runner;
    runner.active = true;
    ScopedCardSink registration(station.router, ScopedCardSink::Role::Runner, runner);
    // An empty number, and serial data holding only a line end, route nothing and reach the
    // library not even for the requested beep.
    station.reader.DispatchCardNumber(QString(), true);
    station.reader.Comm1ReceiveData("\r\n");
    EXPECT_TRUE(library.calls.isEmpty());
    EXPECT_TRUE(runner.received.isEmpty());
}

TEST(StationCardReader, PollingIsOffWhenTheReaderIsOff) {
    RecordingM1Library library;
    // A card is queued, but with CardReaderOn at 0 pollM1Reader must not even try to read it.
    library.cards = {5};
    CardReaderSettings settings = contactless(0);
    settings.CardReaderOn = 0;
    Station station(settings, &library);
    station.reader.pollM1Reader();
    EXPECT_TRUE(library.calls.isEmpty());
}

// A serial-reader station still polls the contactless library on the refresh timer; with no
// contactless reader open the read finds nothing.
TEST(StationCardReader, SerialStationPollFindsNoContactlessCard) {
    SimulatedM1Library library;
    library.holdCard(5);
    CardReaderSettings settings = contactless(0);
    // Type 0 selects the serial reader. The prefix points at a path that does not exist, so no
    // real serial device is used.
    settings.CardReaderType = 0;
    settings.SerialPortPrefix = u"/nonexistent/ttyS"_s;
    Station station(settings, &library);
    FakeCardWindow runner;
    runner.active = true;
    ScopedCardSink registration(station.router, ScopedCardSink::Role::Runner, runner);
    station.reader.open();
    station.reader.pollM1Reader();
    EXPECT_TRUE(runner.received.isEmpty());
    EXPECT_EQ(library.beepCount(), 0);
}

// The inner registration replaces the outer one. Destroying it empties the runner slot instead of
// restoring the outer window.
TEST(ScopedCardSink, RegistrationEndsWithTheWindow) {
    CardRouter router;
    FakeCardWindow first, second;
    first.active = second.active = true;
    {
        ScopedCardSink a(router, ScopedCardSink::Role::Runner, first);
        {
            ScopedCardSink b(router, ScopedCardSink::Role::Runner, second);
            EXPECT_EQ(router.runnerWindow(), &second);
        }
        EXPECT_EQ(router.runnerWindow(), nullptr);  // never points at a window that is gone
    }
    EXPECT_EQ(router.runnerWindow(), nullptr);
    EXPECT_FALSE(router.route(u"1"_s));
}
