#pragma once

#include <QString>
#include <QStringList>

#include "platform/cardreader/m1readerlibrary.h"

namespace servora {

// How the bytes of a card's UID make the 32-bit serial number the venue's other readers give.
//   Lsb: the first UID byte is the lowest (how the serial M1 reader libraries report it)
//   Msb: the first UID byte is the highest (the UID read as one big-endian number)
enum class UidByteOrder { Lsb, Msb };

// "lsb" or "msb" (any case); empty means lsb. Anything else is refused (false).
bool ParseUidByteOrder(const QString& text, UidByteOrder& order);

// The serial number of a UID: its first four bytes in the given order (a shorter UID is
// padded with zero bytes). Seven-byte UIDs keep their first four bytes, as M1 readers do.
quint32 SerialFromUid(const QByteArray& uid, UidByteOrder order);

// A contactless reader on the PC/SC service (pcsc-lite on Linux). It answers both call
// families the same way: the port and baud rate mean nothing to PC/SC, the reader is the one
// named in the settings or the first one the service lists. Each read connects to the card in
// the field, asks its UID with the contactless GET DATA command and lets the card go, so a card
// held on the reader is read again on the next poll, as with the venue's serial readers.
//
// Answers: 0 done; kNoCard when the field is empty or the card does not give its UID;
// kReaderLost when the reader or the PC/SC service is gone. After kReaderLost the reader is
// closed; reader_lost() says so until it is opened again (also after an open that found no
// reader, so that the station keeps trying).
class PcscM1Library final : public M1ReaderLibrary {
public:
    static constexpr int kNoCard = 1;
    static constexpr int kReaderLost = -1;

    PcscM1Library(QString readerName, UidByteOrder order);
    ~PcscM1Library() override;
    PcscM1Library(const PcscM1Library&) = delete;
    PcscM1Library& operator=(const PcscM1Library&) = delete;

    // The reader in use (after a successful open), and why the last open or read failed.
    QString readerInUse() const { return reader_; }
    QString problem() const { return problem_; }
    // The readers the PC/SC service lists now; empty when it does not answer.
    QStringList listReaders();

    int open_reader(int port, int baud) override;
    int close_reader(int handle) override;
    int check_card(int handle, int mode, quint32& serial) override;
    int cmd_beep(int handle, int duration, int times) override;
    int sleep_card(int handle) override;
    int mif_reset(int handle, int milliseconds) override;

    int rf_init(int port, int baud) override;
    int rf_exit(int handle) override;
    int rf_card(int handle, int mode, quint32& serial) override;
    int rf_beep(int handle, int milliseconds) override;
    int rf_reset(int handle, int milliseconds) override;

    bool reader_lost(int handle) const override;

private:
    static constexpr int kHandle = 1;
    int open();
    void close();
    int readCard(int handle, quint32& serial);
    int beep(int handle);
    bool establish();

    QString wantedReader_;
    UidByteOrder order_;
    long context_ = 0;  // SCARDCONTEXT; 0 when none
    bool open_ = false;
    bool lost_ = false;
    QString reader_;
    QString problem_;
};

}  // namespace servora
