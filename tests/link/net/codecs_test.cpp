/*
 * Checks two secret codings. Stored secrets are hex text: an eight-byte little-endian length
 * followed by AES blocks in ECB mode, decoded for 128, 192 or 256-bit keys. For database
 * credentials the result is stripped of padding and blanks. Passwords are scrambled byte by byte
 * with a running 16-bit key and written as three decimal digits per byte, behind 39 digits that
 * hold the scrambled moment of encoding. The venue name uses the same coding, read from the client
 * record with the station's scrambler keys.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "link/net/clientinfo.h"
#include "platform/core/gbk.h"
#include "link/net/codecs.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

const ScramblerKeys kKeys{};
// A fixed moment makes the key parts of every code encoded with it predictable, so their digits
// can be checked.
const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 34, 56, 789));

}  // namespace

// Vectors made with the openssl command line, the plain text zero-padded to whole blocks and
// the 8-byte little-endian length in front:
//   printf 'Pa55word\0\0\0\0\0\0\0\0' | openssl enc -aes-128-ecb -nopad -K 6b3379543036<zeros>
TEST(StoredSecret, DecodesCredentialsMadeWithOpenssl) {
    struct Vector {
        const char16_t* hex;
        const char16_t* key;
        int bits;
        QByteArray plain;
    };
    const Vector vectors[] = {
        {u"08A204F44C716E7BC0AA591D79E68DBBA439B3C21F555545", u"k3yT06", 128, "Pa55word"},
        {u"10000000000000008db7deabd0c00e4b55b17f8913da76d3", u"k3yT06", 128, "Venue#Pwd\rdbuser"},
        {u"0A00000000000000A6CF9E3AF917A828B283015728C2A6DD", u"longer-key-text-192bits!", 192,
         "secret-192"},
        {u"0900000000000000B6EB0BE1A328F1F166A8DD28D9253A10",
         u"a-key-that-is-longer-than-thirty-two-bytes", 256, toGbk(u"密码\r用户"_s)},
    };
    for (const Vector& v : vectors) {
        const SecretResult result = DecodeStoredSecret(QString::fromUtf16(v.hex), QString::fromUtf16(v.key), v.bits);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        QByteArray padded = v.plain;
        // Decoded bytes keep their zero padding up to whole 16-byte blocks. The 10-byte secret-192
        // gains 6 zeros, while the outer % 16 keeps the 16-byte credential text from gaining a
        // whole extra block.
        padded.append(QByteArray((16 - v.plain.size() % 16) % 16, '\0'));
        EXPECT_EQ(result.bytes, padded) << v.bits;
    }
}

TEST(StoredSecret, CredentialsLoseTheirPaddingAndSurroundingBlanks) {
    QString credentials;
    // This is the second vector's cipher text in upper-case hex, so either case is read. The
    // decoded credentials keep their inner carriage return.
    ASSERT_TRUE(DecodeDbCredentials(u"107146C5AAA0BFBE91A7AA4F1ACB878982EF4287F6F4B9C5"_s,
                                    u"k3yT06"_s, &credentials));
    EXPECT_EQ(credentials, u"Venue#Pwd\rdbuser"_s);

    const SecretResult padded = EncryptStoredSecret("  pw \t", u"k3yT06"_s, 128);
    ASSERT_TRUE(padded.ok());
    // The encrypted result is itself hex text, so it goes back in as Latin-1. The zero padding and
    // the outer spaces and tab are all dropped, leaving pw.
    ASSERT_TRUE(DecodeDbCredentials(QString::fromLatin1(padded.bytes), u"k3yT06"_s, &credentials));
    EXPECT_EQ(credentials, u"pw"_s);
}

TEST(StoredSecret, MalformedTextIsAnError) {
    const struct {
        const char16_t* hex;
        int bits;
    } cases[] = {
        {u"", 128},                                        // no length field
        {u"0800000000000000484", 128},                     // odd number of digits
        {u"08000000000000", 128},                          // shorter than the length field
        {u"0800000000000000zz42C61663B6F705E1D63E5705E13345", 128},  // not hexadecimal
        {u"08A204F44C716E7BC0AA591D79E68DBBA439B3C21F5555", 128},    // 15 bytes of cipher
        {u"08A204F44C716E7BC0AA591D79E68DBBA439B3C21F555545", 100},  // no such key size
    };
    for (const auto& c : cases) {
        const SecretResult result = DecodeStoredSecret(QString::fromUtf16(c.hex), u"k3yT06"_s, c.bits);
        EXPECT_FALSE(result.ok()) << QString::fromUtf16(c.hex).toStdString();
        EXPECT_TRUE(result.bytes.isEmpty());
    }
    // A whole length field followed by a cipher part that is not whole 16-byte blocks gives this
    // particular message.
    EXPECT_EQ(DecodeStoredSecret(u"08A204F44C716E7BC0AA591D79E68DBBA439B3C21F5555"_s, u"k3yT06"_s, 128).error,
              u"Invalid buffer size for decryption"_s);
    // A failed decode leaves the output string as it was.
    QString credentials = u"unchanged"_s;
    EXPECT_FALSE(DecodeDbCredentials(QString(), u"k3yT06"_s, &credentials));
    EXPECT_EQ(credentials, u"unchanged"_s);
}

TEST(StoredSecret, EncryptionRoundTripsForEveryKeySize) {
    for (const int bits : {128, 192, 256}) {
        const QByteArray plain = toGbk(u"口令 with spaces\r操作员"_s);
        // The GBK plain text is 23 bytes: 4 and 6 for the Chinese words and 13 for the rest. It
        // therefore fills two blocks, giving 8 + 32 bytes, or 80 hex digits.
        const SecretResult encrypted = EncryptStoredSecret(plain, u"k3yT06"_s, bits);
        ASSERT_TRUE(encrypted.ok());
        // 8-byte length + whole blocks, as hex.
        EXPECT_EQ(encrypted.bytes.size(), 2 * (8 + (plain.size() + 15) / 16 * 16));
        const SecretResult decoded = DecodeStoredSecret(QString::fromLatin1(encrypted.bytes), u"k3yT06"_s, bits);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.bytes.left(plain.size()), plain);
        const SecretResult wrongKey = DecodeStoredSecret(QString::fromLatin1(encrypted.bytes), u"other1"_s, bits);
        EXPECT_NE(wrongKey.bytes.left(plain.size()), plain);
    }
}

TEST(Scrambler, UnscrambleInvertsScrambleAndTheKeyRunsOnTheScrambledByte) {
    const QByteArray plain = "\x00\x01password\xff"_ba;
    const QByteArray scrambled = Scramble(plain, 981, 12674, 35891);
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(Unscramble(scrambled, 981, 12674, 35891), plain);

    // First byte: p XOR (k >> 8); the running key then moves on with the scrambled byte.
    const quint16 k = 0x1234;
    // Worked: 'A' (0x41) XOR 0x12 gives 0x53. The next key is (0x53 + 0x1234) * 3 + 7 = 0x379C, so
    // 'B' is XORed with 0x37. Because the key moves on with the scrambled byte, Unscramble has
    // that byte in hand and can follow the same key sequence.
    const QByteArray two = Scramble("AB", k, 3, 7);
    const auto c0 = static_cast<quint8>('A' ^ 0x12);
    EXPECT_EQ(static_cast<quint8>(two.at(0)), c0);
    const auto next = static_cast<quint16>((c0 + k) * 3 + 7);
    EXPECT_EQ(static_cast<quint8>(two.at(1)), static_cast<quint8>('B' ^ (next >> 8)));
}

TEST(Scrambler, DigitCoding) {
    // Each byte becomes three zero-padded decimal digits, so 0x41 is 065 and 0xff is 255. Digit
    // counts not divisible by three, groups above 255, letters and blanks all decode to empty
    // bytes.
    EXPECT_EQ(ToDigits("\x00\x07\x41\xff"_ba), u"000007065255"_s);
    EXPECT_EQ(FromDigits(u"000007065255"_s), "\x00\x07\x41\xff"_ba);
    const char16_t* malformed[] = {u"0000", u"12", u"256", u"0a1", u"065 66"};
    for (const char16_t* digits : malformed)
        EXPECT_TRUE(FromDigits(QString::fromUtf16(digits)).isEmpty()) << QString::fromUtf16(digits).toStdString();
}

TEST(Scrambler, EncodedPasswordsHave39PlusThreeDigitsPerByteAndDecodeBack) {
    const char16_t* texts[] = {u"", u"8", u"1234", u"大厅吧台", u"Mixed 密码 with blanks "};
    for (const char16_t* t : texts) {
        const QString text = QString::fromUtf16(t);
        const QString code = EncodePassword(text, kKeys, kNoon);
        // The 39 leading digits are three scrambled key parts of 3, 5 and 5 bytes, and each GBK
        // byte adds three more. So 1234 gives 51 digits, and the four Chinese characters, eight
        // GBK bytes, give 63.
        EXPECT_EQ(code.size(), 39 + 3 * toGbk(text).size()) << text.toStdString();
        for (QChar c : code) ASSERT_TRUE(c.isDigit());
        EXPECT_EQ(DecodePassword(code, kKeys), text);
    }
}

TEST(Scrambler, KeysComeFromTheMomentOfEncoding) {
    // Milliseconds below 256 are lifted into 256..999; each moment gives another code.
    const QDateTime early(QDate(2026, 3, 14), QTime(0, 0, 0, 5));
    const QString a = EncodePassword(u"pw"_s, kKeys, early);
    const QString b = EncodePassword(u"pw"_s, kKeys, early.addMSecs(1));
    EXPECT_NE(a, b);
    // The first key part is the millisecond written as three characters: 5 plus 256 is 261.
    EXPECT_EQ(QString::fromLatin1(Unscramble(FromDigits(a.left(9)), kKeys.startKey, kKeys.multiplier, kKeys.addend)),
              u"261"_s);
    // m = ((2026 - 1900) * 12 + 3) * 30 + 14 + 11 * 789; a = (12 * 23 + 34) * 60 + 56 + 11 * 789
    const QString noon = EncodePassword(u"pw"_s, kKeys, kNoon);
    auto part = [&](int from, int length) {
        return QString::fromLatin1(
            Unscramble(FromDigits(noon.mid(from, length)), kKeys.startKey, kKeys.multiplier, kKeys.addend));
    };
    // The parts read 789, 54143 and 27335, the two sums above worked out as 45464 + 8679 and 18656
    // + 8679.
    EXPECT_EQ(part(0, 9), u"789"_s);
    EXPECT_EQ(part(9, 15), u"54143"_s);
    EXPECT_EQ(part(24, 15), u"27335"_s);
}

TEST(Scrambler, MalformedCodesDecodeToEmptyText) {
    const QString good = EncodePassword(u"pw"_s, kKeys, kNoon);
    // The fifth case puts a letter among the digits, and the sixth makes the first group 999,
    // above any byte.
    const QString cases[] = {
        QString(),
        u"plain-text-password"_s,
        good.left(38),                  // too short for the three key parts
        good.left(good.size() - 1),     // payload digits not a multiple of 3
        good.left(20) + u"x"_s + good.mid(21),
        u"999"_s + good.mid(3),         // a group above 255
    };
    for (const QString& code : cases) {
        EXPECT_TRUE(DecodePassword(code, kKeys).isEmpty()) << code.toStdString();
        QString text;
        EXPECT_FALSE(TryDecodePassword(code, kKeys, &text)) << code.toStdString();
    }
    // Another venue's keys unscramble the key parts to something that is not a number.
    const ScramblerKeys other{1, 2, 3};
    EXPECT_TRUE(DecodePassword(good, other).isEmpty());
    QString empty = u"x"_s;
    // Empty text encodes to just the 39 key digits and decodes successfully. Only
    // TryDecodePassword can tell that apart from a failure, since DecodePassword returns empty for
    // both.
    EXPECT_TRUE(TryDecodePassword(EncodePassword(QString(), kKeys, kNoon), kKeys, &empty));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Scrambler, TextsOverTheSuiteLimitAreRefused) {
    // The limit counts GBK bytes, not characters. 255 ASCII letters pass, while 128 Chinese
    // characters make 256 bytes and are refused with an empty code.
    EXPECT_EQ(EncodePassword(QString(255, u'a'), kKeys, kNoon).size(), 39 + 3 * 255);
    EXPECT_TRUE(EncodePassword(QString(256, u'a'), kKeys, kNoon).isEmpty());
    EXPECT_TRUE(EncodePassword(QString(128, u'密'), kKeys, kNoon).isEmpty());  // 256 GBK bytes
}

TEST(Scrambler, VenueNameComesFromTheRecordWithTheStationKeys) {
    servora::testing::TestStation station;
    TSysset& sys = station.sys();
    sys.Scrambler = ScramblerKeys{101, 202, 303};
    SetClientInfoBytes(sys.ClientInfo, kVenueNameCipher,
                       EncodePassword(u"星光KTV"_s, sys.Scrambler, kNoon).toLatin1());
    // VenueName decodes the record's venue-name field with the keys in sys.Scrambler, so resetting
    // those keys no longer gives the name back.
    EXPECT_EQ(VenueName(sys), u"星光KTV"_s);
    sys.Scrambler = ScramblerKeys{};
    EXPECT_NE(VenueName(sys), u"星光KTV"_s);
}
