/*
 * Tests the wine-service frame format and the buffer that cuts frames out of a byte stream. A
 * frame is a six-digit length line, a command line, parameter lines, and one trailing Crc8Maxim
 * check byte, with the length counting every byte. BuildWineFrame writes frames, ParseWineFrame
 * reads them, and WineReceiveBuffer.append returns the whole, checked frames found so far. It also
 * reports dropped frames and a broken state that empties the buffer.
 */
#include <gtest/gtest.h>

#include "link/net/wineframe.h"
#include "link/net/winereceivebuffer.h"

using namespace Qt::StringLiterals;

namespace servora {
namespace {

// Appends the CRC of every preceding byte as the last byte, making hand-written frames pass the
// check.
QByteArray withCheck(QByteArray bytes) {
    bytes += static_cast<char>(Crc8Maxim(bytes));
    return bytes;
}

TEST(WineFrame, CheckByteIsTheOneWireCrc) {
    // "123456789" is the customary check input for a CRC; an empty input leaves the initial value
    // 0.
    EXPECT_EQ(Crc8Maxim("123456789"), 0xA1);
    EXPECT_EQ(Crc8Maxim(""), 0x00);
}

TEST(WineFrame, RecalcRequestIsSixteenBytes) {
    // One empty parameter still yields an empty line: 8 (length line) + 5 ("998\r\n") + 2 + 1
    // check byte = 16.
    const QByteArray frame = BuildWineFrame(kWineRecalcCommand, {QString()});
    ASSERT_EQ(frame.size(), 16);
    EXPECT_EQ(frame.first(15), QByteArray("000016\r\n998\r\n\r\n"));
    EXPECT_EQ(static_cast<std::uint8_t>(frame.back()), Crc8Maxim(frame.first(15)));
}

TEST(WineFrame, ParametersAreGbkLinesAndTheLengthCountsEveryByte) {
    const QByteArray frame = BuildWineFrame(998, {u"1"_s, u"库存表被锁定"_s});
    // "998\r\n" + "1\r\n" + 12 GBK bytes + "\r\n" = 22 body bytes, 31 in all.
    EXPECT_EQ(frame.size(), 31);
    // Length text is zero-padded to six digits.
    EXPECT_TRUE(frame.startsWith("000031\r\n998\r\n1\r\n"));
    const auto message = ParseWineFrame(frame);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->command, 998);
    EXPECT_EQ(message->parameters, (QStringList{u"1"_s, u"库存表被锁定"_s}));
}

TEST(WineFrame, CheckByteIsNeverReadAsALine) {
    // Whatever the check byte is (a letter, CR, LF, zero), the answer has exactly one line.
    for (const char* body : {"998\r\n1\r\n", "998\r\n0\r\n", "998\r\n7\r\n", "998\r\n12\r\n"}) {
        const QByteArray b(body);
        // The length is body + 9: six digits, CRLF and the check byte; e.g. "998\r\n1\r\n" is 8
        // bytes, giving "000017".
        const QByteArray frame =
            withCheck(QByteArray::number(b.size() + 9).rightJustified(6, '0') + "\r\n" + b);
        const auto message = ParseWineFrame(frame);
        ASSERT_TRUE(message) << body;
        EXPECT_EQ(message->parameters.size(), 1) << body;
    }
}

TEST(WineFrame, CommandThatIsNotANumberIsNoMessage) {
    // The first frame has a consistent length of 8 + 5 + 1 but a non-numeric command; the second
    // ends right after its length line, with no command line at all.
    EXPECT_FALSE(ParseWineFrame(withCheck("000014\r\nabc\r\n")));
    EXPECT_FALSE(ParseWineFrame(withCheck("000009\r\n")));
}

TEST(WineReceiveBuffer, SplitAnswerIsTakenWhenTheRestArrives) {
    const QByteArray answer = BuildWineFrame(998, {u"0"_s});
    WineReceiveBuffer buffer;
    // Cuts fall inside the digits, just before the CR (6), between CR and LF (7), just after the
    // length line (8), inside the body, and before the check byte.
    for (qsizetype cut : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(6), qsizetype(7),
                          qsizetype(8), qsizetype(12), answer.size() - 1}) {
        auto first = buffer.append(answer.first(cut));
        EXPECT_TRUE(first.frames.isEmpty()) << cut;
        EXPECT_FALSE(first.broken) << cut;
        auto second = buffer.append(answer.sliced(cut));
        ASSERT_EQ(second.frames.size(), 1) << cut;
        EXPECT_EQ(second.frames.first(), answer);
        // Each frame empties the buffer, so the same buffer is reused across all cuts.
        EXPECT_EQ(buffer.size(), 0);
    }
}

TEST(WineReceiveBuffer, TwoAnswersInOneArrivalAreBothTaken) {
    const QByteArray a = BuildWineFrame(998, {u"0"_s});
    const QByteArray b = BuildWineFrame(998, {u"1"_s, u"盘点中"_s});
    WineReceiveBuffer buffer;
    const auto arrival = buffer.append(QByteArray(a + b + b.first(4)));
    ASSERT_EQ(arrival.frames.size(), 2);
    EXPECT_EQ(arrival.frames.at(0), a);
    EXPECT_EQ(arrival.frames.at(1), b);
    // The incomplete third frame stays buffered and is not reported as broken.
    EXPECT_EQ(buffer.bytes(), b.first(4));  // the start of a third waits
}

TEST(WineReceiveBuffer, WrongCheckByteDropsOnlyThatFrame) {
    QByteArray bad = BuildWineFrame(998, {u"0"_s});
    // Flipping bits of the check byte makes only this frame fail; the following frame is still
    // delivered.
    bad.back() = static_cast<char>(bad.back() ^ 0x5A);
    const QByteArray good = BuildWineFrame(998, {u"1"_s});
    WineReceiveBuffer buffer;
    const auto arrival = buffer.append(QByteArray(bad + good));
    EXPECT_EQ(arrival.droppedFrames, 1);
    ASSERT_EQ(arrival.frames.size(), 1);
    EXPECT_EQ(arrival.frames.first(), good);
    EXPECT_FALSE(arrival.broken);
}

TEST(WineReceiveBuffer, GarbageAndAbsurdLengthsBreakTheLink) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"text instead of a length", "HTTP/1.1 200 OK\r\n"},
        {"letters before any line end", "abc"},
        {"length below the frame's own overhead", "000008\r\nxx"},
        {"zero length", "000000\r\n"},
        {"length above 64 KiB", "065537\r\n"},
        {"endless digits", QByteArray(40, '9')},
        {"empty length line", "\r\n998\r\n"},
        {"zero byte inside the length", QByteArray("0000\0" "16\r\n", 9)},
        {"minus sign", "-00016\r\n"},
    };
    for (const Case& c : cases) {
        WineReceiveBuffer buffer;
        // Arriving after a good answer, or behind a harmless start of digits.
        const auto arrival = buffer.append(QByteArray(BuildWineFrame(998, {u"0"_s}) + c.bytes));
        EXPECT_EQ(arrival.frames.size(), 1) << c.what;
        EXPECT_TRUE(arrival.broken) << c.what;
        EXPECT_FALSE(arrival.brokenReason.isEmpty()) << c.what;
        EXPECT_EQ(buffer.size(), 0) << c.what;
        // After the link closed, the next answer is read as usual.
        const auto next = buffer.append(BuildWineFrame(998, {u"0"_s}));
        EXPECT_EQ(next.frames.size(), 1) << c.what;
        EXPECT_FALSE(next.broken) << c.what;
    }
}

TEST(WineReceiveBuffer, LargestFrameIsAccepted) {
    // Subtracts 9 (length line and check byte), 5 ("998\r\n"), 3 ("1\r\n") and 2 (the reason's
    // CRLF), so the frame is exactly kWineFrameMaxLength; each Latin-1 'x' is one byte.
    const QByteArray reason(kWineFrameMaxLength - 9 - 5 - 3 - 2, 'x');
    const QByteArray frame = BuildWineFrame(998, {u"1"_s, QString::fromLatin1(reason)});
    ASSERT_EQ(frame.size(), kWineFrameMaxLength);
    WineReceiveBuffer buffer;
    const auto arrival = buffer.append(frame);
    ASSERT_EQ(arrival.frames.size(), 1);
    EXPECT_FALSE(arrival.broken);
}

}  // namespace
}  // namespace servora
