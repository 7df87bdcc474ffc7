/*
 * Drives a PC/SC contactless reader behind the M1ReaderLibrary calls, so either call family works
 * with it. open() sets up a system context, picks a reader from the service's list and answers the
 * one fixed handle kHandle. readCard() connects to that reader for each read, sends GET DATA and
 * turns the UID into a serial through SerialFromUid. Failures that readerGone() counts as the
 * reader or service going away release the context and set lost_, which reader_lost() reports
 * until an open succeeds.
 */
#include "platform/cardreader/pcscm1library.h"

#include <PCSC/reader.h>
#include <PCSC/winscard.h>
#include <PCSC/wintypes.h>

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The contactless GET DATA pseudo-command of PC/SC readers: the UID of the card in the field.
constexpr unsigned char kGetUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
// The buzzer command of the ACS ACR122 family, the common desk reader that has one.
constexpr unsigned char kAcsBeep[] = {0xFF, 0x00, 0x40, 0x00, 0x04, 0x01, 0x00, 0x01, 0x01};

// Formats a PC/SC code as the library's message followed by the code in hex, for use in problem_.
QString pcscText(LONG code) {
    return QString::fromLocal8Bit(pcsc_stringify_error(code)) + u" (0x"_s +
           QString::number(static_cast<quint32>(code), 16) + u')';
}

// Errors that mean the reader or the service went away, not just an empty field.
bool readerGone(LONG code) {
    switch (code) {
        case SCARD_E_NO_SERVICE:
        case SCARD_E_SERVICE_STOPPED:
        case SCARD_E_UNKNOWN_READER:
        case SCARD_E_READER_UNAVAILABLE:
        case SCARD_E_NO_READERS_AVAILABLE:
        case SCARD_E_INVALID_HANDLE:
        case SCARD_E_COMM_DATA_LOST:
        case SCARD_F_COMM_ERROR:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ParseUidByteOrder(const QString& text, UidByteOrder& order) {
    const QString key = text.trimmed().toLower();
    // An empty setting falls back to Lsb, so a station with no order configured is accepted.
    if (key.isEmpty() || key == u"lsb"_s) {
        order = UidByteOrder::Lsb;
        return true;
    }
    if (key == u"msb"_s) {
        order = UidByteOrder::Msb;
        return true;
    }
    return false;
}

quint32 SerialFromUid(const QByteArray& uid, UidByteOrder order) {
    quint32 serial = 0;
    // Example: UID bytes 04 A1 B2 C3 give 0xC3B2A104 in Lsb order and 0x04A1B2C3 in Msb order; a
    // two-byte UID 04 A1 gives 0x0000A104 in Lsb order.
    for (int i = 0; i < 4; ++i) {
        const quint32 byte = i < uid.size() ? static_cast<quint8>(uid[i]) : 0u;
        serial |= order == UidByteOrder::Lsb ? byte << (8 * i) : byte << (8 * (3 - i));
    }
    return serial;
}

PcscM1Library::PcscM1Library(QString readerName, UidByteOrder order)
    : wantedReader_(std::move(readerName).trimmed()), order_(order) {}

PcscM1Library::~PcscM1Library() { close(); }

bool PcscM1Library::establish() {
    // An established context is reused; close() sets context_ back to 0, so the next call creates
    // a new one.
    if (context_ != 0) return true;
    SCARDCONTEXT context = 0;
    const LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    if (rv != SCARD_S_SUCCESS) {
        problem_ = u"PC/SC service: "_s + pcscText(rv);
        return false;
    }
    context_ = static_cast<long>(context);
    return true;
}

QStringList PcscM1Library::listReaders() {
    if (!establish()) return {};
    DWORD length = 0;
    // This first call passes a null buffer and only asks how many bytes the name list needs.
    LONG rv = SCardListReaders(static_cast<SCARDCONTEXT>(context_), nullptr, nullptr, &length);
    if (rv != SCARD_S_SUCCESS || length == 0) {
        problem_ = u"PC/SC readers: "_s + pcscText(rv);
        // With no reader plugged in, the context is kept for the next try; when the service itself
        // is gone or the context is dead, it is released so establish() starts over.
        if (readerGone(rv) && rv != SCARD_E_NO_READERS_AVAILABLE) close();
        return {};
    }
    QByteArray names(static_cast<int>(length), '\0');
    rv = SCardListReaders(static_cast<SCARDCONTEXT>(context_), nullptr, names.data(), &length);
    if (rv != SCARD_S_SUCCESS) {
        problem_ = u"PC/SC readers: "_s + pcscText(rv);
        return {};
    }
    // A list of NUL-terminated names ending with an empty one.
    QStringList readers;
    // Only the bytes the second call reported are split, since that length may differ from the
    // first answer.
    for (const QByteArray& name : names.left(static_cast<int>(length)).split('\0'))
        if (!name.isEmpty()) readers << QString::fromUtf8(name);
    return readers;
}

int PcscM1Library::open() {
    const QStringList readers = listReaders();
    if (readers.isEmpty()) {
        if (problem_.isEmpty()) problem_ = u"PC/SC: no reader is connected"_s;
        close();
        lost_ = true;
        return 0;
    }
    QString chosen;
    if (wantedReader_.isEmpty()) {
        chosen = readers.first();
    } else {
        for (const QString& name : readers)
            if (name == wantedReader_ || name.startsWith(wantedReader_)) {
                chosen = name;
                break;
            }
    }
    if (chosen.isEmpty()) {
        problem_ = u"PC/SC: no reader named \""_s + wantedReader_ + u"\" (the service lists: "_s +
                   readers.join(u", "_s) + u')';
        close();
        lost_ = true;
        return 0;
    }
    reader_ = chosen;
    problem_.clear();
    open_ = true;
    lost_ = false;
    // Every successful open answers the same handle; the port and baud rate the caller passed play
    // no part.
    return kHandle;
}

void PcscM1Library::close() {
    if (context_ != 0) SCardReleaseContext(static_cast<SCARDCONTEXT>(context_));
    context_ = 0;
    open_ = false;
}

int PcscM1Library::readCard(int handle, quint32& serial) {
    // A wrong handle or a closed reader reads as no card, or as kReaderLost when the reader was
    // last lost.
    if (handle != kHandle || !open_) return lost_ ? kReaderLost : kNoCard;
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    const QByteArray name = reader_.toUtf8();
    LONG rv = SCardConnect(static_cast<SCARDCONTEXT>(context_), name.constData(), SCARD_SHARE_SHARED,
                           SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &protocol);
    if (rv != SCARD_S_SUCCESS) {
        if (!readerGone(rv)) return kNoCard;  // an empty field, a card pulled away mid-read
        problem_ = u"PC/SC reader \""_s + reader_ + u"\": "_s + pcscText(rv);
        lost_ = true;
        close();
        return kReaderLost;
    }
    // The protocol the connect settled on selects the matching I/O header for the transmit.
    const SCARD_IO_REQUEST* pci = protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
    unsigned char answer[64];
    DWORD answerLength = sizeof answer;
    rv = SCardTransmit(card, pci, kGetUid, sizeof kGetUid, nullptr, answer, &answerLength);
    // The card is let go before the answer is checked, so every read, failed or not, leaves no
    // connection open.
    SCardDisconnect(card, SCARD_LEAVE_CARD);
    if (rv != SCARD_S_SUCCESS) {
        if (!readerGone(rv)) return kNoCard;
        problem_ = u"PC/SC reader \""_s + reader_ + u"\": "_s + pcscText(rv);
        lost_ = true;
        close();
        return kReaderLost;
    }
    // UID bytes followed by the status word 90 00; anything else is a card that will not say.
    if (answerLength < 3 || answer[answerLength - 2] != 0x90 || answer[answerLength - 1] != 0x00)
        return kNoCard;
    // The last two bytes are the status word and are dropped; a six-byte answer leaves four UID
    // bytes.
    const QByteArray uid(reinterpret_cast<const char*>(answer), static_cast<int>(answerLength - 2));
    serial = SerialFromUid(uid, order_);
    return 0;
}

int PcscM1Library::beep(int handle) {
    // A reader whose name lacks ACR122 answers 0 without sounding, so callers see the beep as
    // done.
    if (handle != kHandle || !open_ || !reader_.contains(u"ACR122"_s)) return 0;
    // The ACR122 takes its buzzer command as a direct exchange with the reader.
    SCARDHANDLE direct = 0;
    DWORD protocol = 0;
    const QByteArray name = reader_.toUtf8();
    if (SCardConnect(static_cast<SCARDCONTEXT>(context_), name.constData(), SCARD_SHARE_DIRECT, 0,
                     &direct, &protocol) != SCARD_S_SUCCESS)
        return kNoCard;
    unsigned char answer[16];
    DWORD answerLength = 0;
    const LONG rv = SCardControl(direct, SCARD_CTL_CODE(3500), kAcsBeep, sizeof kAcsBeep, answer,
                                 sizeof answer, &answerLength);
    SCardDisconnect(direct, SCARD_LEAVE_CARD);
    // A failed connect or control call answers kNoCard, the same non-zero code as an empty field.
    return rv == SCARD_S_SUCCESS ? 0 : kNoCard;
}

// A reader that did not open counts as lost too: it may be plugged in or its service started
// later, and the station keeps trying it.
bool PcscM1Library::reader_lost(int) const { return lost_; }

int PcscM1Library::open_reader(int, int) { return open(); }
int PcscM1Library::rf_init(int, int) { return open(); }

// close() releases the whole context; reader_ keeps its name, but open_ stays false until open()
// runs again.
int PcscM1Library::close_reader(int handle) {
    if (handle != kHandle) return kNoCard;
    close();
    return 0;
}
int PcscM1Library::rf_exit(int handle) { return close_reader(handle); }

int PcscM1Library::check_card(int handle, int, quint32& serial) { return readCard(handle, serial); }
int PcscM1Library::rf_card(int handle, int, quint32& serial) { return readCard(handle, serial); }

int PcscM1Library::cmd_beep(int handle, int, int) { return beep(handle); }
int PcscM1Library::rf_beep(int handle, int) { return beep(handle); }

// Each read lets the card go already; the reader handles its field itself.
int PcscM1Library::sleep_card(int handle) { return handle == kHandle ? 0 : kNoCard; }
// Like sleep_card, these only check the handle and have nothing else to do on PC/SC.
int PcscM1Library::mif_reset(int handle, int) { return handle == kHandle ? 0 : kNoCard; }
int PcscM1Library::rf_reset(int handle, int) { return handle == kHandle ? 0 : kNoCard; }

}  // namespace servora
