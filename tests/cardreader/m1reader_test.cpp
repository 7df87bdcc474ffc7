/*
 * Tests M1Reader, which drives an M1ReaderLibrary according to a reader model number: models 0 and
 * 2 use the open_reader, check_card and cmd_beep calls, model 1 the rf_ calls. RecordingM1Library
 * logs each call with its arguments and answers from queued results, so each case pins down the
 * exact call sequence and the handle kept. Further cases run SimulatedM1Library directly: held
 * versus tapped cards, sleeping cards that need a field reset, ports that open only once, and
 * handles that work only with the call family that opened them. A card number is the 32-bit serial
 * printed unsigned and zero-padded to ten digits.
 */
#include <gtest/gtest.h>

#include "cardreader_fixture.h"
#include "platform/cardreader/m1reader.h"
#include "platform/cardreader/simulatedm1library.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::RecordingM1Library;

// Ten digits is the width of the largest 32-bit value, so padding never has to cut digits.
TEST(M1Reader, CardNumberIsTheSerialPaddedToTenDigits) {
    const struct {
        quint32 serial;
        const char16_t* number;
    } cases[] = {
        {4294967295u, u"4294967295"},  // the whole 32 bits, unsigned
        {5u, u"0000000005"},
        {1234567u, u"0001234567"},
        {0u, u"0000000000"},
        {2147483648u, u"2147483648"},  // above the signed range
    };
    for (const auto& c : cases)
        EXPECT_EQ(M1Reader::CardNumberFromSerial(c.serial), QString::fromUtf16(c.number)) << c.serial;
}

// Each case gives a model, the answers queued per call name, the calls expected in order and the
// handle expected afterwards; port 2 is passed to every open.
TEST(M1Reader, OpenCallsFollowTheModel) {
    struct Case {
        const char* what;
        int model;
        QHash<QString, QList<int>> results;
        QStringList calls;
        int handle;
    };
    // Model 0 opens at 57600 and model 1 at 115200; model 2 first opens at 19200 and probes with a
    // beep, and a beep answering 0 keeps that handle. In the silent case open_reader answers 4
    // then 9 and the beep on 4 answers 1, so handle 4 is closed and the reader reopens at 57600,
    // keeping 9 without a second beep. When the first open answers 0 there is no beep and no
    // close, only the reopen at 57600.
    const QList<Case> cases = {
        {"model 0", 0, {}, {u"open_reader(2,57600)"_s}, 7},
        {"model 1", 1, {}, {u"rf_init(2,115200)"_s}, 7},
        {"model 2 answering at 19200", 2, {}, {u"open_reader(2,19200)"_s, u"cmd_beep(7,10,1)"_s}, 7},
        {"model 2 silent at 19200: released and reopened at 57600", 2,
         {{u"open_reader"_s, {4, 9}}, {u"cmd_beep"_s, {1}}},
         {u"open_reader(2,19200)"_s, u"cmd_beep(4,10,1)"_s, u"close_reader(4)"_s,
          u"open_reader(2,57600)"_s},
         9},
        {"model 2 not opening at 19200", 2, {{u"open_reader"_s, {0, 9}}},
         {u"open_reader(2,19200)"_s, u"open_reader(2,57600)"_s}, 9},
        {"model 0 failing", 0, {{u"open_reader"_s, {-3}}}, {u"open_reader(2,57600)"_s}, 0},
        {"model 1 failing", 1, {{u"rf_init"_s, {0}}}, {u"rf_init(2,115200)"_s}, 0},
    };
    for (const Case& c : cases) {
        RecordingM1Library library;
        library.results = c.results;
        M1Reader reader(&library);
        // Opening succeeds exactly when a positive handle is kept; a failed open leaves handle 0,
        // even when the library answered -3.
        EXPECT_EQ(reader.OpenM1Reader(c.model, 2), c.handle > 0) << c.what;
        EXPECT_EQ(reader.M1ReaderHandle(), c.handle) << c.what;
        EXPECT_EQ(library.calls, c.calls) << c.what;
    }
}

// Models other than 0, 1 and 2 are refused by every method without a single library call.
TEST(M1Reader, UnknownModelsAreRefusedWithoutTouchingTheLibrary) {
    for (int model : {3, 4, -1, 255, 32767}) {
        RecordingM1Library library;
        // A queued card would make any stray read return a number, so the empty result together
        // with the empty call log shows that no read happened.
        library.cards = {42};
        M1Reader reader(&library);
        EXPECT_FALSE(reader.OpenM1Reader(model, 0)) << model;
        EXPECT_EQ(reader.M1ReaderHandle(), 0) << model;
        EXPECT_TRUE(reader.ReadM1Card(model, 7).isEmpty()) << model;
        reader.Beep(model, 7);
        reader.CloseM1Reader(model, 7);
        EXPECT_TRUE(library.calls.isEmpty()) << model << ": " << library.calls.join(u' ').toStdString();
    }
}

// Every poll ends the same way whether or not a card was found: models 0 and 2 put the card to
// sleep and then reset the field for 10 ms, model 1 only resets. With no cards queued, the
// recording library answers 1 to the read, which gives an empty number.
TEST(M1Reader, ReadSleepsAndResetsAfterEveryPoll) {
    struct Case {
        int model;
        bool card;
        QStringList calls;
        QString number;
    };
    const QList<Case> cases = {
        {0, true, {u"check_card(7,0)"_s, u"sleep_card(7)"_s, u"mif_reset(7,10)"_s}, u"0000000005"_s},
        {2, true, {u"check_card(7,0)"_s, u"sleep_card(7)"_s, u"mif_reset(7,10)"_s}, u"0000000005"_s},
        {1, true, {u"rf_card(7,0)"_s, u"rf_reset(7,10)"_s}, u"0000000005"_s},
        {0, false, {u"check_card(7,0)"_s, u"sleep_card(7)"_s, u"mif_reset(7,10)"_s}, QString()},
        {1, false, {u"rf_card(7,0)"_s, u"rf_reset(7,10)"_s}, QString()},
    };
    for (const Case& c : cases) {
        RecordingM1Library library;
        if (c.card) library.cards = {5};
        M1Reader reader(&library);
        EXPECT_EQ(reader.ReadM1Card(c.model, 7), c.number) << c.model;
        EXPECT_EQ(library.calls, c.calls) << c.model;
    }
}

// Beeps last 30 ms on either family; after closing, the handle is 0, and further closes with
// handle 0 or -1 make no call.
TEST(M1Reader, CloseAndBeepUseTheModelsLibrary) {
    const struct {
        int model;
        const char16_t* close;
        const char16_t* beep;
    } cases[] = {
        {0, u"close_reader(7)", u"cmd_beep(7,30,1)"},
        {1, u"rf_exit(7)", u"rf_beep(7,30)"},
        {2, u"close_reader(7)", u"cmd_beep(7,30,1)"},
    };
    for (const auto& c : cases) {
        RecordingM1Library library;
        M1Reader reader(&library);
        ASSERT_TRUE(reader.OpenM1Reader(c.model, 0));
        // The open calls are cleared so only the beep and the close are compared.
        library.calls.clear();
        reader.Beep(c.model, reader.M1ReaderHandle());
        reader.CloseM1Reader(c.model, reader.M1ReaderHandle());
        EXPECT_EQ(library.calls,
                  QStringList({QString::fromUtf16(c.beep), QString::fromUtf16(c.close)}))
            << c.model;
        EXPECT_EQ(reader.M1ReaderHandle(), 0) << c.model;
        // Once closed there is nothing left to close.
        library.calls.clear();
        reader.CloseM1Reader(c.model, reader.M1ReaderHandle());
        reader.CloseM1Reader(c.model, -1);
        EXPECT_TRUE(library.calls.isEmpty()) << c.model;
    }
}

// With no library, opening fails and reading gives an empty number; beep and close are still
// called to show they need no library.
TEST(M1Reader, NoBackendMeansNothingOpensOrReads) {
    M1Reader reader(nullptr);
    EXPECT_FALSE(reader.OpenM1Reader(0, 0));
    EXPECT_TRUE(reader.ReadM1Card(0, 1).isEmpty());
    reader.Beep(0, 1);
    reader.CloseM1Reader(0, 1);
}

// The simulated reader behaves like the hardware the models describe.
TEST(SimulatedM1Library, HeldCardIsReadOnEveryPollAndTappedCardOnce) {
    for (int model : {0, 1, 2}) {
        SimulatedM1Library library;
        M1Reader reader(&library);
        ASSERT_TRUE(reader.OpenM1Reader(model, 0)) << model;
        const int handle = reader.M1ReaderHandle();
        EXPECT_TRUE(reader.ReadM1Card(model, handle).isEmpty()) << model;

        // The largest serial reads back unpadded on each of the three polls while the card is
        // held.
        library.holdCard(4294967295u);
        for (int poll = 0; poll < 3; ++poll)
            EXPECT_EQ(reader.ReadM1Card(model, handle), u"4294967295"_s) << model << poll;
        library.removeCard();
        EXPECT_TRUE(reader.ReadM1Card(model, handle).isEmpty()) << model;

        // A tapped card answers one poll only, unlike a held card.
        library.tapCard(5);
        EXPECT_EQ(reader.ReadM1Card(model, handle), u"0000000005"_s) << model;
        EXPECT_TRUE(reader.ReadM1Card(model, handle).isEmpty()) << model;

        reader.CloseM1Reader(model, handle);
        // Closing releases the simulated port, so no handle is left open.
        EXPECT_EQ(library.openHandleCount(), 0) << model;
    }
}

// A card put to sleep stops answering until the field is reset, which is why ReadM1Card resets
// after sleeping, so that a held card answers again on the next poll.
TEST(SimulatedM1Library, SleepingCardAnswersOnlyAfterTheFieldIsReset) {
    SimulatedM1Library library;
    const int handle = library.open_reader(0, 57600);
    ASSERT_GT(handle, 0);
    library.holdCard(77);
    quint32 serial = 0;
    ASSERT_EQ(library.check_card(handle, 0, serial), 0);
    EXPECT_EQ(serial, 77u);
    ASSERT_EQ(library.sleep_card(handle), 0);
    EXPECT_NE(library.check_card(handle, 0, serial), 0);
    ASSERT_EQ(library.mif_reset(handle, 10), 0);
    EXPECT_EQ(library.check_card(handle, 0, serial), 0);
}

// A port is taken for both families once opened; port -1 and the speed 12345 are refused. Handles
// only work with their own family: rf_card on a symif handle, check_card and cmd_beep on an rf
// handle and rf_exit on a symif handle all fail, and only the successful rf_beep is counted. A
// second close fails, and the freed port opens again.
TEST(SimulatedM1Library, PortsOpenOnceAndHandlesBelongToTheirFamily) {
    SimulatedM1Library library;
    const int symif = library.open_reader(0, 57600);
    ASSERT_GT(symif, 0);
    EXPECT_EQ(library.open_reader(0, 19200), 0);  // port 0 is taken
    EXPECT_EQ(library.rf_init(0, 115200), 0);
    EXPECT_EQ(library.open_reader(-1, 57600), 0);
    EXPECT_EQ(library.open_reader(1, 12345), 0);  // not a reader speed
    const int mwrf = library.rf_init(1, 115200);
    ASSERT_GT(mwrf, 0);
    EXPECT_NE(symif, mwrf);

    library.holdCard(9);
    quint32 serial = 0;
    EXPECT_NE(library.rf_card(symif, 0, serial), 0);
    EXPECT_NE(library.check_card(mwrf, 0, serial), 0);
    EXPECT_NE(library.cmd_beep(mwrf, 30, 1), 0);
    EXPECT_EQ(library.rf_beep(mwrf, 30), 0);
    EXPECT_EQ(library.beepCount(), 1);
    EXPECT_NE(library.rf_exit(symif), 0);
    EXPECT_EQ(library.close_reader(symif), 0);
    EXPECT_NE(library.close_reader(symif), 0);  // already closed
    EXPECT_GT(library.open_reader(0, 57600), 0);  // the port is free again
}

// A model 2 reader set to 57600 baud does not answer the probe at 19200: the station must
// still get it open at 57600 on the same port.
TEST(SimulatedM1Library, ModelTwoFallsBackToTheFasterSpeedOnTheSamePort) {
    // Wraps the simulated library, remembers the speed each handle was opened at and forwards
    // every call except the probe beep.
    class SilentAtProbeSpeed final : public M1ReaderLibrary {
    public:
        SimulatedM1Library reader;
        QHash<int, int> baudOf;
        int open_reader(int port, int baud) override {
            const int h = reader.open_reader(port, baud);
            if (h > 0) baudOf.insert(h, baud);
            return h;
        }
        int close_reader(int h) override { return reader.close_reader(h); }
        int check_card(int h, int m, quint32& s) override { return reader.check_card(h, m, s); }
        int cmd_beep(int h, int d, int t) override {
            // Only handles opened at 57600 answer the beep; value() gives 0 for an unknown handle,
            // so such a beep fails too.
            return baudOf.value(h) == 57600 ? reader.cmd_beep(h, d, t) : 1;
        }
        int sleep_card(int h) override { return reader.sleep_card(h); }
        int mif_reset(int h, int ms) override { return reader.mif_reset(h, ms); }
        int rf_init(int p, int b) override { return reader.rf_init(p, b); }
        int rf_exit(int h) override { return reader.rf_exit(h); }
        int rf_card(int h, int m, quint32& s) override { return reader.rf_card(h, m, s); }
        int rf_beep(int h, int ms) override { return reader.rf_beep(h, ms); }
        int rf_reset(int h, int ms) override { return reader.rf_reset(h, ms); }
    } library;
    M1Reader reader(&library);
    // Model 2 on port 3: the probe at 19200 goes unanswered, so the reader must close that handle
    // and reopen at 57600 on the same port.
    ASSERT_TRUE(reader.OpenM1Reader(2, 3));
    EXPECT_EQ(library.baudOf.value(reader.M1ReaderHandle()), 57600);
    // One open handle shows that the probe handle was closed; since a port opens only once, the
    // reopen at 57600 would have failed without that close.
    EXPECT_EQ(library.reader.openHandleCount(), 1);
    library.reader.holdCard(123);
    // Cards are read through the handle from the fallback open.
    EXPECT_EQ(reader.ReadM1Card(2, reader.M1ReaderHandle()), u"0000000123"_s);
}
