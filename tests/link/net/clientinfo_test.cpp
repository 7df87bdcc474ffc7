/*
 * Checks the fixed-size client record. Named fields are written and read at fixed byte offsets,
 * and a field's text ends at its first zero byte or at the field's end. The flags area can be
 * prefilled, and its character at index 40 picks the card reader type. A received byte stream is
 * laid over the record without changing its size.
 */
#include <gtest/gtest.h>

#include "link/net/clientinfo.h"
#include "link/db/sysset.h"
#include "platform/core/gbk.h"

using namespace Qt::StringLiterals;
using namespace servora;

TEST(ClientInfo, FieldsSitAtTheirOffsetsAndEndAtTheFirstZero) {
    QByteArray record(kClientInfoSize, '\0');
    // The title is stored in GBK, so its four Chinese characters fill the eight bytes checked at
    // offset 601.
    SetClientInfoBytes(record, kTitleText, toGbk(u"出品系统"_s));
    SetClientInfoBytes(record, kDbPasswordField, "ABCDEF");
    EXPECT_EQ(record.mid(601, 8), toGbk(u"出品系统"_s));
    EXPECT_EQ(record.mid(3610, 6), "ABCDEF");
    EXPECT_EQ(ClientInfoText(record, kTitleText), u"出品系统"_s);
    EXPECT_EQ(ClientInfoText(record, kDbPasswordField), u"ABCDEF"_s);
    EXPECT_TRUE(ClientInfoText(record, kInfoText3).isEmpty());

    // A field filled to its end has no zero byte: its text is the whole field, no more.
    SetClientInfoBytes(record, kInfoText4, QByteArray(700, 'w'));
    // 700 bytes are offered but only 601 fit, so the field has no zero to stop at. The byte at
    // 2404 stays zero, so nothing spilt past the field.
    EXPECT_EQ(ClientInfoText(record, kInfoText4), QString(601, u'w'));
    EXPECT_EQ(record.at(2404), '\0');
    // The last field ends with the record.
    SetClientInfoBytes(record, kDbPasswordField, QByteArray(601, 'p'));
    EXPECT_EQ(record.size(), kClientInfoSize);
    EXPECT_EQ(ClientInfoText(record, kDbPasswordField), QString(601, u'p'));
}

TEST(ClientInfo, PrefilledFlagsAndTheCardReaderDigit) {
    QByteArray record(kClientInfoSize, 'z');
    PrefillClientFlags(record);
    EXPECT_EQ(record.mid(3005, 51), QByteArray(50, '1') + '\0');
    EXPECT_EQ(record.mid(3056), QByteArray(kClientInfoSize - 3056, 'z'));
    EXPECT_EQ(record.left(3005), QByteArray(3005, 'z'));
    // The prefill puts '1' at index 40 of the flags, hence type 1.
    EXPECT_EQ(CardReaderTypeFromFlags(record), 1);

    // Only the character at index 40 of the flags decides the type. '0' gives 0, '1' gives 1 even
    // after forty '0's, and '2' gives 2. A field ending before index 40, a non-digit there or
    // empty flags all fall back to 0.
    const struct {
        QByteArray flags;
        int type;
    } cases[] = {
        {QByteArray(40, '1') + '0', 0},
        {QByteArray(40, '0') + '1' + "000", 1},
        {QByteArray(40, '1') + '2', 2},
        {QByteArray(40, '1'), 0},          // too short: the serial reader
        {QByteArray(40, '1') + 'x', 0},    // not a digit: the serial reader
        {QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SetClientInfoBytes(record, kClientFlags, c.flags);
        EXPECT_EQ(CardReaderTypeFromFlags(record), c.type) << c.flags.toStdString();
    }
}

TEST(ClientInfo, ReceivedStreamOverwritesOnlyWhatArrived) {
    QByteArray record(kClientInfoSize, 'z');
    // Overlaying 100 bytes replaces only the first 100 and leaves the rest of the record as it
    // was.
    OverlayClientInfo(record, QByteArray(100, 'a'));
    EXPECT_EQ(record.left(100), QByteArray(100, 'a'));
    EXPECT_EQ(record.mid(100), QByteArray(kClientInfoSize - 100, 'z'));

    OverlayClientInfo(record, QByteArray(kClientInfoSize + 50, 'b'));  // longer: cut to the record
    EXPECT_EQ(record, QByteArray(kClientInfoSize, 'b'));
}
