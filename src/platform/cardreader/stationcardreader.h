#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/cardreader/m1reader.h"

namespace servora {

class CardRouter;
class M1ReaderLibrary;
class SerialCardPort;

// Texts of the main window's card-reader status panel.
inline constexpr char16_t kCardReaderOkText[] = u"读卡器:正常";
inline constexpr char16_t kCardReaderFaultText[] = u"读卡器:异常";

// The station settings the card reader works from (see TSysset for their origin).
struct CardReaderSettings {
    int CardReaderOn = 0;
    int CardReaderType = 0;  // 0 = serial-port reader, 1 = contactless (M1) reader
    QString CardReaderPort = QStringLiteral("1");
    qint16 M1ReaderModel = 0;
    bool TransNeedCard = false;
    QString SerialPortPrefix = QStringLiteral("/dev/ttyS");
};

// The print point's staff-card reader as the main window holds it: opened when the window
// is created, closed when it goes, polled by the refresh timer (contactless readers), fed
// by the serial port's receive events (serial readers). Every card number read goes to the
// window waiting for one through the router; a card nobody waits for is dropped.
class StationCardReader final : public QObject {
    Q_OBJECT
public:
    // `m1Library` (not owned) may be null when the station has no contactless backend.
    StationCardReader(CardReaderSettings settings, M1ReaderLibrary* m1Library,
                      CardRouter& router, QObject* parent = nullptr);
    ~StationCardReader() override;

    // Opens the reader the settings name, when the card reader is on or the print point
    // needs runner cards. Sets the status text; a reader that fails to open leaves the
    // station working without cards.
    void open();
    // Closes what open() opened; harmless when nothing is open.
    void close();

    // "读卡器:正常", "读卡器:异常", or empty when no reader was opened.
    QString statusText() const { return status_; }
    // Why the reader is not working, in words for the IT person; empty when it works.
    QString faultReason() const { return faultReason_; }

    // One poll of the contactless reader (the refresh timer's card step): reads the card in
    // the field and hands it on with a beep. A reader that went away (a PC/SC reader
    // unplugged, its service stopped) shows "读卡器:异常" and is opened again every few
    // seconds until it answers.
    void pollM1Reader();
    // One receive event of the serial reader.
    void Comm1ReceiveData(const QByteArray& bytes);
    // Hands a card number to the waiting window; beeps the contactless reader first when
    // asked. An empty number does nothing.
    void DispatchCardNumber(const QString& cardNumber, bool beep);

    const M1Reader& m1Reader() const { return m1_; }
    QString serialDevicePath() const;

    // The pause after a contactless reader opens (default WaitMs, 500 ms); tests replace it.
    void setSettleWait(std::function<void(int)> wait) { settleWait_ = std::move(wait); }

signals:
    void statusChanged(const QString& text);

private:
    enum class Opened { Nothing, Serial, Contactless };
    bool wantsReader() const;
    void openSerial();
    void openContactless();
    void setStatus(const QString& text, const QString& reason);
    void reopenLostReader();

    CardReaderSettings settings_;
    CardRouter& router_;
    M1Reader m1_;
    SerialCardPort* serial_;
    Opened opened_ = Opened::Nothing;
    QString status_;
    QString faultReason_;
    std::function<void(int)> settleWait_;
    QElapsedTimer sinceReopen_;
};

// Serial reader data as a card number: the digits in their order for a serial-port reader
// (type 0), otherwise the text without surrounding blanks.
QString SerialCardNumber(const QByteArray& bytes, int cardReaderType);

}  // namespace servora
