/*
 * Holds two separate encodings. Stored database credentials are hex text of an 8-byte length
 * followed by AES-ECB ciphertext made with OpenSSL; DecodeDbCredentials decodes and trims them.
 * The password scrambler XORs each byte with the high byte of a 16-bit running key. EncodePassword
 * writes three scrambled key parts drawn from the clock, then the payload scrambled with those
 * parts, all as three-digit groups, and TryDecodePassword reads them back in the same order.
 * VenueName runs the password decoder on a client-information field.
 */
#include "link/net/codecs.h"

#include <openssl/evp.h>

#include <memory>

#include "link/net/clientinfo.h"
#include "link/db/sysset.h"
#include "platform/core/gbk.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

constexpr int kLengthFieldBytes = 8;
constexpr int kAesBlock = 16;

// Only ECB mode is offered; a key size other than 128, 192 or 256 gives null, which aesEcb reports
// as an error.
const EVP_CIPHER* cipherFor(int keyBits) {
    switch (keyBits) {
        case 128: return EVP_aes_128_ecb();
        case 192: return EVP_aes_192_ecb();
        case 256: return EVP_aes_256_ecb();
        default: return nullptr;
    }
}

// The key text's GBK bytes in a zero-filled buffer of the key size; longer texts are cut.
QByteArray keyBuffer(const QString& keyText, int keyBits) {
    QByteArray key = toGbk(keyText).left(keyBits / 8);
    // Pads the key to exactly keyBits / 8 bytes, so a 3-byte key text with 128 bits gets 13 zero
    // bytes.
    key.append(QByteArray(keyBits / 8 - key.size(), '\0'));
    return key;
}

// Runs whole blocks through AES-ECB without padding of its own.
bool aesEcb(bool encrypt, const QByteArray& input, const QString& keyText, int keyBits,
            QByteArray* output, QString* error) {
    const EVP_CIPHER* cipher = cipherFor(keyBits);
    if (cipher == nullptr) {
        *error = u"密钥长度只能是128、192或256位"_s;
        return false;
    }
    const QByteArray key = keyBuffer(keyText, keyBits);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                       &EVP_CIPHER_CTX_free);
    // With padding off and whole blocks in, the output is the input size; the extra block is
    // headroom for EVP_CipherUpdate.
    QByteArray out(input.size() + kAesBlock, '\0');
    int written = 0;
    int tail = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    // Stops at the first failing step, a context that could not be allocated included; *output
    // stays untouched then.
    const bool done =
        ctx && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
        EVP_CipherUpdate(ctx.get(), outBytes, &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) == 1;
    if (!done) {
        *error = u"AES运算失败"_s;
        return false;
    }
    out.truncate(written + tail);
    *output = out;
    return true;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

}  // namespace

SecretResult DecodeStoredSecret(const QString& hex, const QString& keyText, int keyBits) {
    SecretResult result;
    if (hex.isEmpty()) {
        result.error = u"密文为空"_s;
        return result;
    }
    if (hex.size() % 2 != 0) {
        result.error = u"密文的十六进制字符个数不是偶数"_s;
        return result;
    }
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // Two hex digits make one byte, high digit first, and either letter case is accepted.
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex.at(i));
        const int low = hexValue(hex.at(i + 1));
        if (high < 0 || low < 0) {
            result.error = u"密文中有非十六进制字符"_s;
            return result;
        }
        bytes.append(static_cast<char>(high * 16 + low));
    }
    if (bytes.size() < kLengthFieldBytes) {
        result.error = u"密文太短，缺少长度字段"_s;
        return result;
    }
    // The length field is skipped, not checked, so the decrypted bytes keep their zero padding.
    const QByteArray cipherText = bytes.mid(kLengthFieldBytes);
    if (cipherText.size() % kAesBlock != 0) {
        result.error = u"Invalid buffer size for decryption"_s;
        return result;
    }
    // Its return value is not needed, because on failure aesEcb has already set result.error.
    aesEcb(false, cipherText, keyText, keyBits, &result.bytes, &result.error);
    return result;
}

SecretResult EncryptStoredSecret(const QByteArray& plain, const QString& keyText, int keyBits) {
    SecretResult result;
    QByteArray padded = plain;
    // Adds zero bytes up to the next 16-byte boundary, so five bytes become 16. A length already
    // on a boundary, empty included, gets none.
    padded.append(QByteArray((kAesBlock - plain.size() % kAesBlock) % kAesBlock, '\0'));
    QByteArray cipherText;
    if (!aesEcb(true, padded, keyText, keyBits, &cipherText, &result.error)) return result;
    QByteArray length(kLengthFieldBytes, '\0');
    quint64 n = static_cast<quint64>(plain.size());
    // The length is little-endian: a 5-byte text gives 05 followed by seven 00 bytes, so its whole
    // answer is 16 + 32 = 48 hex digits.
    for (int i = 0; i < kLengthFieldBytes; ++i, n >>= 8) length[i] = static_cast<char>(n & 0xff);
    result.bytes = QByteArray(length + cipherText).toHex().toUpper();
    return result;
}

bool DecodeDbCredentials(const QString& cipher, const QString& keyText, QString* credentials,
                         QString* error, int keyBits) {
    const SecretResult decoded = DecodeStoredSecret(cipher, keyText, keyBits);
    if (!decoded.ok()) {
        if (error) *error = decoded.error;
        return false;
    }
    // Blanks and control characters (the zero padding among them) go from both ends.
    QByteArray text = decoded.bytes;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text.at(begin)) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text.at(end - 1)) <= ' ') --end;
    *credentials = fromGbk(QByteArrayView(text).sliced(begin, end - begin));
    return true;
}

QByteArray Scramble(const QByteArray& plain, quint16 k, quint16 m, quint16 a) {
    QByteArray out(plain.size(), '\0');
    quint16 key = k;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // The byte is XORed with the key's high byte, and the scrambled byte c, not the plain one,
        // feeds the next key.
        const auto c = static_cast<quint8>(static_cast<quint8>(plain.at(i)) ^ (key >> 8));
        out[i] = static_cast<char>(c);
        // The product is taken in 32 bits and cut back to 16. With k = 0x0100, m = 1, a = 0 and
        // plain byte 0x41, c = 0x40 and the key becomes 0x0140.
        key = static_cast<quint16>((c + key) * static_cast<quint32>(m) + a);
    }
    return out;
}

QByteArray Unscramble(const QByteArray& scrambled, quint16 k, quint16 m, quint16 a) {
    QByteArray out(scrambled.size(), '\0');
    quint16 key = k;
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        // The key moves on with the scrambled byte read here, so both directions produce the same
        // key sequence.
        const auto c = static_cast<quint8>(scrambled.at(i));
        out[i] = static_cast<char>(c ^ (key >> 8));
        key = static_cast<quint16>((c + key) * static_cast<quint32>(m) + a);
    }
    return out;
}

QString ToDigits(const QByteArray& bytes) {
    QString digits;
    digits.reserve(bytes.size() * 3);
    for (const char b : bytes)
        digits += QString::number(static_cast<quint8>(b)).rightJustified(3, u'0');
    return digits;
}

QByteArray FromDigits(const QString& digits) {
    // An empty input also gives empty bytes, so the result alone cannot tell it from a failure.
    if (digits.size() % 3 != 0) return {};
    QByteArray bytes;
    bytes.reserve(digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); i += 3) {
        int value = 0;
        for (qsizetype j = i; j < i + 3; ++j) {
            const char16_t u = digits.at(j).unicode();
            if (u < u'0' || u > u'9') return {};
            value = value * 10 + (u - u'0');
        }
        if (value > 255) return {};
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

namespace {

constexpr int kKeyPartDigits = 39;  // k0 (3 bytes), m (5 bytes), a (5 bytes), 3 digits each

// Scrambles the zero-padded decimal text of a key part with the station's keys: k0 301 becomes the
// bytes "301", which give 9 digits.
QString scrambledNumber(int value, int width, const ScramblerKeys& keys) {
    const QByteArray text = QByteArray::number(value).rightJustified(width, '0');
    return ToDigits(Scramble(text, keys.startKey, keys.multiplier, keys.addend));
}

// One key part: digits that unscramble to decimal digits, else false.
bool keyPart(const QString& digits, const ScramblerKeys& keys, quint32* value) {
    const QByteArray bytes = FromDigits(digits);
    if (bytes.isEmpty()) return false;
    const QByteArray text = Unscramble(bytes, keys.startKey, keys.multiplier, keys.addend);
    quint32 n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<quint32>(c - '0');
    }
    *value = n;
    return true;
}

}  // namespace

QString EncodePassword(const QString& text, const ScramblerKeys& keys, const QDateTime& now) {
    const QByteArray payload = toGbk(text);
    if (payload.size() > kMaxScrambledBytes) return {};
    const QDate d = now.date();
    const QTime t = now.time();
    // The millisecond count is raised into 256..999 so it always has three decimal digits; 45
    // gives 301.
    int k0 = t.msec();
    if (k0 < 256) k0 += 256;
    // m and a mix the date and time with 11 * k0, and only their low 16 bits scramble the payload.
    const int m = ((d.year() - 1900) * 12 + d.month()) * 30 + d.day() + 11 * k0;
    const int a = (t.hour() * 23 + t.minute()) * 60 + t.second() + 11 * k0;
    // The key parts come first (9, 15 and 15 digits, 39 in all), then 3 digits per payload byte;
    // TryDecodePassword splits the code at the same places.
    return scrambledNumber(k0, 3, keys) + scrambledNumber(m, 5, keys) + scrambledNumber(a, 5, keys) +
           ToDigits(Scramble(payload, static_cast<quint16>(k0), static_cast<quint16>(m),
                             static_cast<quint16>(a)));
}

QString EncodePassword(const QString& text, const ScramblerKeys& keys) {
    return EncodePassword(text, keys, QDateTime::currentDateTime());
}

bool TryDecodePassword(const QString& code, const ScramblerKeys& keys, QString* text) {
    text->clear();
    // Anything shorter than the three key parts is malformed.
    if (code.size() < kKeyPartDigits) return false;
    quint32 k0 = 0;
    quint32 m = 0;
    quint32 a = 0;
    if (!keyPart(code.mid(0, 9), keys, &k0) || !keyPart(code.mid(9, 15), keys, &m) ||
        !keyPart(code.mid(24, 15), keys, &a))
        return false;
    const QString payloadDigits = code.mid(kKeyPartDigits);
    const QByteArray payload = FromDigits(payloadDigits);
    // Nothing after the key parts is a valid code of an empty text, but payload digits that do not
    // parse are not valid.
    if (payload.isEmpty() && !payloadDigits.isEmpty()) return false;
    *text = fromGbk(Unscramble(payload, static_cast<quint16>(k0), static_cast<quint16>(m),
                               static_cast<quint16>(a)));
    return true;
}

// A malformed code gives an empty text because TryDecodePassword clears it first.
QString DecodePassword(const QString& code, const ScramblerKeys& keys) {
    QString text;
    TryDecodePassword(code, keys, &text);
    return text;
}

QString VenueName(const TSysset& sys) {
    // The field is read as GBK text and then decoded as a scrambled password code with the
    // station's Scrambler keys.
    return DecodePassword(ClientInfoText(sys.ClientInfo, kVenueNameCipher), sys.Scrambler);
}

}  // namespace servora
