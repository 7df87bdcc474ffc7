#pragma once

#include <QByteArray>
#include <QString>

namespace servora {

// The client-information record the main server hands out (4211 bytes, no padding). Each
// text field is GBK text ending at its first zero byte, or filling the field.
struct ClientInfoField {
    int offset;
    int length;
};

inline constexpr ClientInfoField kVenueNameCipher{0, 601};   // scrambled venue name
inline constexpr ClientInfoField kTitleText{601, 601};       // login caption, status bar
inline constexpr ClientInfoField kInfoText3{1202, 601};      // status bar, with InfoText4
inline constexpr ClientInfoField kInfoText4{1803, 601};
inline constexpr ClientInfoField kClientFlags{3005, 601};    // 41st character: reader type
inline constexpr ClientInfoField kDbPasswordField{3610, 601};  // encrypted credentials, hex

// How many "1" flags a station assumes before the main server says otherwise.
inline constexpr int kPrefilledFlagCount = 50;

QString ClientInfoText(const QByteArray& record, ClientInfoField field);

// Writes GBK bytes into a field, cut to the field and ending in a zero byte when shorter.
void SetClientInfoBytes(QByteArray& record, ClientInfoField field, const QByteArray& bytes);

// Flags string: 50 characters "1" and a zero byte; the bytes after them are left as they are.
void PrefillClientFlags(QByteArray& record);

// Copies the received stream over the record's first bytes (at most the record's size);
// the bytes beyond what arrived keep their contents.
void OverlayClientInfo(QByteArray& record, const QByteArray& stream);

// The card reader type digit (41st flag character): 0 serial-port reader, 1 contactless
// M1 reader. A flags string too short or without a digit there means the serial reader.
int CardReaderTypeFromFlags(const QByteArray& record);

}  // namespace servora
