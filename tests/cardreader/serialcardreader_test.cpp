/*
 * Tests the serial card reader path: SerialDevicePath maps a COM-style number onto a device
 * prefix, SerialCardNumber extracts the card number from raw bytes, and StationCardReader opens
 * the port, gathers the bytes and routes the number to the runner window. FakeSerialReader opens a
 * pseudo-terminal; the station is pointed at the slave end through the prefix and port settings,
 * and the test writes reader output into the master end. Other cases cover a reader that is
 * switched off, a port that does not open, and a reader that goes away while open.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "cardreader_fixture.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/serialcardport.h"
#include "platform/cardreader/stationcardreader.h"
#include "platform/core/waitms.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::FakeCardWindow;
using servora::testing::WaitUntil;

namespace {

// A pseudo-terminal pair standing in for a serial card reader: the station opens the
// slave as its port, the test writes what the reader would send into the master.
class FakeSerialReader {
public:
    FakeSerialReader() {
        char name[128] = {};
        // If openpty fails, slavePath_ stays empty and ok() is false, which each test asserts
        // first.
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        slavePath_ = QString::fromLocal8Bit(name);
    }
    // The slave end is closed here and the master through unplug, which sets the descriptor to -1
    // so an earlier unplug is not closed twice.
    ~FakeSerialReader() {
        if (slave_ >= 0) ::close(slave_);
        unplug();
    }
    // The reader's side goes away, as a USB adapter pulled out of the terminal.
    void unplug() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    bool ok() const { return !slavePath_.isEmpty(); }
    // The station's settings that make "COM" + port reach the slave: /dev/pts/N is COM(N+1).
    QString prefix() const { return QFileInfo(slavePath_).path() + u'/'; }
    // For /dev/pts/4 the prefix is /dev/pts/ and the port 5, which SerialDevicePath maps back to
    // /dev/pts/4.
    QString portNumber() const { return QString::number(QFileInfo(slavePath_).fileName().toInt() + 1); }
    void send(QByteArrayView bytes) const {
        // An ASSERT in this void helper returns from the helper only, but still marks the test
        // failed.
        ASSERT_EQ(::write(master_, bytes.data(), static_cast<size_t>(bytes.size())), bytes.size());
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

CardReaderSettings serialSettings(const FakeSerialReader& reader) {
    CardReaderSettings settings;
    settings.CardReaderOn = 1;
    // Type 0 is the serial path; these tests pass no M1 library.
    settings.CardReaderType = 0;
    settings.SerialPortPrefix = reader.prefix();
    settings.CardReaderPort = reader.portNumber();
    return settings;
}

}  // namespace

// The port is trimmed and counted from 1; zero, negative, non-numeric or empty ports and an empty
// prefix give an empty path.
TEST(SerialDevicePath, ComNumberMapsOntoThePrefix) {
    const struct {
        const char16_t* prefix;
        const char16_t* port;
        const char16_t* path;
    } cases[] = {
        {u"/dev/ttyS", u"1", u"/dev/ttyS0"},
        {u"/dev/ttyS", u"4", u"/dev/ttyS3"},
        {u"/dev/ttyUSB", u" 2 ", u"/dev/ttyUSB1"},
        {u"/dev/ttyS", u"0", u""},
        {u"/dev/ttyS", u"-1", u""},
        {u"/dev/ttyS", u"COM1", u""},
        {u"/dev/ttyS", u"", u""},
        {u"", u"1", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialDevicePath(QString::fromUtf16(c.prefix), QString::fromUtf16(c.port)),
                  QString::fromUtf16(c.path))
            << QString::fromUtf16(c.port).toStdString();
}

// For type 0 every non-digit byte is dropped, so 12A34B56 between control bytes gives 123456;
// other types are only trimmed.
TEST(SerialCardNumber, SerialReadersKeepOnlyDigits) {
    const struct {
        QByteArray bytes;
        int type;
        const char16_t* number;
    } cases[] = {
        {"ID:0012345678\r\n", 0, u"0012345678"},
        {"0012345678", 0, u"0012345678"},
        {"\x02" "12A34B56\x03", 0, u"123456"},
        {"\r\n", 0, u""},
        {"  AB12 \r\n", 1, u"AB12"},  // not a serial-port reader: only trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialCardNumber(c.bytes, c.type), QString::fromUtf16(c.number)) << c.bytes.toStdString();
}

TEST(SerialCardReader, CardFromThePortReachesTheWaitingWindowWhole) {
    FakeSerialReader device;
    ASSERT_TRUE(device.ok());
    CardRouter router;
    FakeCardWindow runner;
    runner.active = true;
    ScopedCardSink registration(router, ScopedCardSink::Role::Runner, runner);
    StationCardReader reader(serialSettings(device), nullptr, router);
    reader.open();
    ASSERT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderOkText)) << reader.faultReason().toStdString();

    // The reader's line arrives in two pieces, as a slow UART delivers it.
    device.send("ID:00123");
    // The 30 ms pause must not be taken as the end of a card, or the window would get two partial
    // numbers.
    WaitMs(30);
    device.send("45678\r\n");
    ASSERT_TRUE(WaitUntil([&] { return !runner.received.isEmpty(); }));
    // Waiting two quiet periods after the first delivery shows that no further or partial number
    // follows.
    WaitMs(2 * SerialCardPort::kQuietMs);
    EXPECT_EQ(runner.received, QStringList{u"0012345678"_s});

    // A second swipe after a pause is a second card.
    device.send("ID:0000000042\r\n");
    ASSERT_TRUE(WaitUntil([&] { return runner.received.size() == 2; }));
    EXPECT_EQ(runner.received.last(), u"0000000042"_s);
}

// With the reader off but TransNeedCard set, the port still opens and reports OK, yet a card read
// from it reaches no window, even after four quiet periods.
TEST(SerialCardReader, CardIsDroppedWhenTheReaderIsOff) {
    FakeSerialReader device;
    ASSERT_TRUE(device.ok());
    CardRouter router;
    FakeCardWindow runner;
    runner.active = true;
    ScopedCardSink registration(router, ScopedCardSink::Role::Runner, runner);
    CardReaderSettings settings = serialSettings(device);
    settings.CardReaderOn = 0;
    settings.TransNeedCard = true;  // the port opens for a print point that needs runner cards
    StationCardReader reader(settings, nullptr, router);
    reader.open();
    ASSERT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderOkText));
    device.send("ID:0012345678\r\n");
    WaitMs(4 * SerialCardPort::kQuietMs);
    EXPECT_TRUE(runner.received.isEmpty());
}

// A prefix in a missing directory and a non-numeric port both leave the status at fault, with a
// reason that begins with COM and the port text as configured.
TEST(SerialCardReader, PortThatDoesNotOpenShowsTheFault) {
    const struct {
        const char16_t* prefix;
        const char16_t* port;
    } cases[] = {
        {u"/nonexistent/ttyS", u"1"},
        {u"/dev/ttyS", u"x"},
    };
    for (const auto& c : cases) {
        CardRouter router;
        CardReaderSettings settings;
        settings.CardReaderOn = 1;
        settings.SerialPortPrefix = QString::fromUtf16(c.prefix);
        settings.CardReaderPort = QString::fromUtf16(c.port);
        StationCardReader reader(settings, nullptr, router);
        reader.open();
        EXPECT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderFaultText));
        EXPECT_TRUE(reader.faultReason().startsWith(u"COM"_s + settings.CardReaderPort))
            << reader.faultReason().toStdString();
        // Close is still called after a failed open.
        reader.close();
    }
}

TEST(SerialCardReader, ReaderThatGoesAwayShowsTheFaultAndReleasesThePort) {
    FakeSerialReader device;
    ASSERT_TRUE(device.ok());
    CardRouter router;
    StationCardReader reader(serialSettings(device), nullptr, router);
    QStringList statuses;
    // Connected before open, so the OK status emitted by open is recorded too.
    QObject::connect(&reader, &StationCardReader::statusChanged, &reader,
                     [&](const QString& text) { statuses << text; });
    reader.open();
    ASSERT_EQ(reader.statusText(), QString::fromUtf16(kCardReaderOkText));

    // Closing the master end is what the station sees as the reader going away.
    device.unplug();
    ASSERT_TRUE(WaitUntil([&] { return reader.statusText() == QString::fromUtf16(kCardReaderFaultText); }));
    EXPECT_FALSE(reader.faultReason().isEmpty());
    // The extra 50 ms lets any late status signal arrive, so the check shows exactly one OK
    // followed by one fault.
    WaitMs(50);
    EXPECT_EQ(statuses, QStringList({QString::fromUtf16(kCardReaderOkText),
                                     QString::fromUtf16(kCardReaderFaultText)}));
    reader.close();
}
