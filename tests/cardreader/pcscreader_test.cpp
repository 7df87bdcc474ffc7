/*
 * Tests the PC/SC backend: how a contactless card's UID bytes become the same ten-digit number the
 * M1 readers give, how the byte-order setting is parsed, and how StationCardReader reports a
 * reader the service does not list. The end-to-end test needs pcscd with the virtual reader
 * driver, run by PcscDaemon, and skips when that is unavailable; each VirtualCard places a card in
 * the field for as long as it exists. Cards travel from the virtual card through PcscM1Library and
 * StationCardReader polls to a window set as runner on the CardRouter; the test then stops and
 * restarts the service and checks that the status text follows.
 */
#include <gtest/gtest.h>

#include "cardreader_fixture.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/m1backend.h"
#include "platform/cardreader/m1reader.h"
#include "platform/cardreader/pcscm1library.h"
#include "platform/cardreader/stationcardreader.h"
#include "virtualcard_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::FakeCardWindow;
using servora::testing::PcscDaemon;
using servora::testing::VirtualCard;
using servora::testing::WaitUntil;

// The first four UID bytes form the serial, read little-endian for Lsb and big-endian for Msb; a
// longer UID drops the rest, and a shorter one gets zero bytes after it, so 0102 in Msb becomes
// 0x01020000, which is 16908288.
TEST(PcscCardNumber, UidBytesMakeTheVenueCardNumber) {
    struct Case {
        const char* uidHex;
        UidByteOrder order;
        QString number;
    };
    const Case cases[] = {
        {"04A21B3C", UidByteOrder::Lsb, u"1008443908"_s},  // 0x3C1BA204
        {"04A21B3C", UidByteOrder::Msb, u"0077732668"_s},  // 0x04A21B3C
        {"EFBEADDE", UidByteOrder::Lsb, u"3735928559"_s},  // the highest digits still fit
        {"04A21B3C5D6E80", UidByteOrder::Lsb, u"1008443908"_s},  // 7-byte UID: first four
        {"0102", UidByteOrder::Msb, u"0016908288"_s},  // short UID padded with zero bytes
    };
    for (const Case& c : cases) {
        const quint32 serial = SerialFromUid(QByteArray::fromHex(c.uidHex), c.order);
        EXPECT_EQ(M1Reader::CardNumberFromSerial(serial), c.number) << c.uidHex;
    }
}

// Empty text means Lsb, and case and surrounding spaces are ignored; any other word is refused.
TEST(PcscCardNumber, ByteOrderSetting) {
    struct Case {
        QString text;
        bool accepted;
        UidByteOrder order;
    };
    const Case cases[] = {{u""_s, true, UidByteOrder::Lsb},
                          {u"LSB"_s, true, UidByteOrder::Lsb},
                          {u" msb "_s, true, UidByteOrder::Msb},
                          {u"big"_s, false, UidByteOrder::Lsb}};
    for (const Case& c : cases) {
        UidByteOrder order = UidByteOrder::Lsb;
        EXPECT_EQ(ParseUidByteOrder(c.text, order), c.accepted) << c.text.toStdString();
        if (c.accepted) {
            EXPECT_EQ(order, c.order) << c.text.toStdString();
        }
    }
    // A refused byte order, passed as the fourth argument, leaves the backend without a library
    // and names the bad text in the problem.
    const M1Backend bad = CreateM1Backend(u"pcsc"_s, QString(), QString(), u"big"_s);
    EXPECT_EQ(bad.library, nullptr);
    EXPECT_TRUE(bad.problem.contains(u"big"_s));
    const M1Backend good = CreateM1Backend(u"PCSC"_s, QString(), QString(), u"msb"_s);
    EXPECT_NE(good.library, nullptr);
    EXPECT_TRUE(good.problem.isEmpty());
}

// A reader that the service does not list leaves the station's reader at "读卡器:异常" with
// the reason, whatever runs on the machine.
TEST(PcscReader, UnknownReaderNameIsAFault) {
    // An unlisted reader name leaves the status at fault, gives the library a problem text and
    // makes reader_lost report true.
    PcscM1Library library(u"No Such Reader 99"_s, UidByteOrder::Lsb);
    CardReaderSettings settings;
    settings.CardReaderOn = 1;
    settings.CardReaderType = 1;
    CardRouter router;
    StationCardReader reader(settings, &library, router);
    reader.setSettleWait([](int) {});
    reader.open();
    EXPECT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderFaultText));
    EXPECT_FALSE(library.problem().isEmpty());
    EXPECT_TRUE(library.reader_lost(0));
}

namespace {

constexpr quint16 kVpcdPort = 0x9C7B;  // 40059 on 127.0.0.1 (the driver takes the next port too)

// Reader on, type 1 for the M1 path, and the given model number.
CardReaderSettings contactless(int model) {
    CardReaderSettings settings;
    settings.CardReaderOn = 1;
    settings.CardReaderType = 1;
    settings.M1ReaderModel = static_cast<qint16>(model);
    return settings;
}

}  // namespace

// The whole road on a real PC/SC service: pcscd with the virtual reader driver and a
// virtual card on 127.0.0.1.
TEST(PcscReader, CardsReachTheConfirmationWindowAndTheReaderRecovers) {
    PcscDaemon daemon(kVpcdPort);
    // Skips when the daemon reports why it cannot run; it fails only when the daemon should run
    // but does not start.
    if (!daemon.skipReason().isEmpty()) GTEST_SKIP() << daemon.skipReason().toStdString();
    ASSERT_TRUE(daemon.start()) << "pcscd did not start";

    PcscM1Library library(u"Virtual PCD"_s, UidByteOrder::Lsb);
    // The reader list can still be empty right after the start, so the test waits up to 10 s for
    // the virtual reader to appear.
    ASSERT_TRUE(WaitUntil([&] { return !library.listReaders().isEmpty(); }, 10000))
        << library.problem().toStdString();

    CardRouter router;
    FakeCardWindow window;
    window.active = true;
    // The window is set on the router directly rather than through ScopedCardSink.
    router.setRunnerWindow(&window);
    StationCardReader reader(contactless(0), &library, router);
    reader.setSettleWait([](int) {});
    reader.open();
    ASSERT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderOkText)) << reader.faultReason().toStdString();
    // The reader in use only needs to begin with the configured name.
    EXPECT_TRUE(library.readerInUse().startsWith(u"Virtual PCD"_s));

    // An empty field reads nothing.
    reader.pollM1Reader();
    EXPECT_TRUE(window.received.isEmpty());

    // The card appears in the field some time after the VirtualCard is made, so polls repeat for
    // up to 15 s until the number arrives.
    const auto pollUntilCard = [&](const QString& number) {
        return WaitUntil([&] {
            reader.pollM1Reader();
            return window.received.contains(number);
        }, 15000);
    };
    {
        VirtualCard card(kVpcdPort, QByteArray::fromHex("04A21B3C"));
        // 04A21B3C in Lsb order is 0x3C1BA204, that is 1008443908, the same mapping the first test
        // checks.
        ASSERT_TRUE(pollUntilCard(u"1008443908"_s)) << window.received.join(u", "_s).toStdString();
        EXPECT_GE(card.uidReads(), 1);
    }
    // Taken away: the field is empty again.
    ASSERT_TRUE(WaitUntil([&] {
        const qsizetype before = window.received.size();
        reader.pollM1Reader();
        return window.received.size() == before;
    }, 10000));
    {
        VirtualCard other(kVpcdPort, QByteArray::fromHex("EFBEADDE"));
        ASSERT_TRUE(pollUntilCard(u"3735928559"_s)) << window.received.join(u", "_s).toStdString();
    }

    // The service stops: the panel shows the fault; it comes back without a restart.
    daemon.stop();
    ASSERT_TRUE(WaitUntil([&] {
        reader.pollM1Reader();
        return reader.statusText() == QString::fromUtf16(kCardReaderFaultText);
    }, 10000));
    ASSERT_TRUE(daemon.start());
    // Polls continue for up to 30 s until the restarted service and its reader are found again
    // without reopening the station reader.
    ASSERT_TRUE(WaitUntil([&] {
        reader.pollM1Reader();
        return reader.statusText() == QString::fromUtf16(kCardReaderOkText);
    }, 30000)) << reader.faultReason().toStdString() << " / " << library.problem().toStdString();
    // Earlier numbers are cleared, so only a read after the restart counts.
    window.received.clear();
    VirtualCard again(kVpcdPort, QByteArray::fromHex("04A21B3C"));
    EXPECT_TRUE(pollUntilCard(u"1008443908"_s));
}
