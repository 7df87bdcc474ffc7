#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "link/db/secretkeys.h"

namespace servora {

class TSysset;

// ---- Stored database credentials --------------------------------------------------------
//
// Hexadecimal text of: the plain text's length (8 bytes, little-endian, read past) and the
// AES-ECB ciphertext of the plain text padded with zero bytes to whole 16-byte blocks. The
// key is the key text's bytes in a zero-filled buffer of 16, 24 or 32 bytes.

struct SecretResult {
    QByteArray bytes;  // decoding: every decrypted byte, zero padding included; encrypting: the hex text
    QString error;     // why it failed; empty on success
    bool ok() const { return error.isEmpty(); }
};

SecretResult DecodeStoredSecret(const QString& hex, const QString& keyText, int keyBits);
// The inverse, for the main-server simulator and the admin tool: upper-case hex.
SecretResult EncryptStoredSecret(const QByteArray& plain, const QString& keyText, int keyBits);

// The credentials as the station uses them: decoded (a 128-bit key at start-up), GBK text
// with leading and trailing blanks and control characters (the zero padding) removed.
// False with the reason in *error when the text cannot be decoded.
bool DecodeDbCredentials(const QString& cipher, const QString& keyText, QString* credentials,
                         QString* error = nullptr, int keyBits = 128);

// ---- The venue suite's password scrambler -----------------------------------------------

// Bytes scrambled with a 16-bit running key K that starts at k and moves on with every
// scrambled byte: K := (c + K) * m + a, kept to 16 bits.
QByteArray Scramble(const QByteArray& plain, quint16 k, quint16 m, quint16 a);
QByteArray Unscramble(const QByteArray& scrambled, quint16 k, quint16 m, quint16 a);

// Three decimal digits per byte ("065" for 'A'). FromDigits answers empty bytes for a
// digit count that is not a multiple of 3, a character that is not a digit or a group
// above 255.
QString ToDigits(const QByteArray& bytes);
QByteArray FromDigits(const QString& digits);

// The longest text (in GBK bytes) the rest of the suite reads back.
inline constexpr int kMaxScrambledBytes = 255;

// Encodes the GBK bytes of `text` with per-message keys drawn from `now`: 39 + 3n digits.
// A text over 255 GBK bytes is refused with an empty answer (a code always has at least
// 39 digits), because the other programs of the suite cannot read it back.
QString EncodePassword(const QString& text, const ScramblerKeys& keys, const QDateTime& now);
QString EncodePassword(const QString& text, const ScramblerKeys& keys);  // now = local time

// Decodes a code; an empty, malformed or plain-text code answers an empty text.
QString DecodePassword(const QString& code, const ScramblerKeys& keys);
// The same, telling a malformed code (false) from a code of an empty text (true).
bool TryDecodePassword(const QString& code, const ScramblerKeys& keys, QString* text);

// The venue name from the client-information record, decoded with the station's keys.
QString VenueName(const TSysset& sys);

}  // namespace servora
