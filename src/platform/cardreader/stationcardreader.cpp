/*
 * Connects the station's card-reader settings to a reader and passes each card number read to the
 * CardRouter. open() chooses the serial port or the contactless reader from CardReaderType, and
 * opened_ records which one, so close() acts on the right one. Serial cards arrive through the
 * SerialCardPort's received signal. Contactless cards are read each time pollM1Reader is called,
 * which also reopens a reader that went away, at most once every kReopenMs. Outcomes are reported
 * through setStatus.
 */
#include "platform/cardreader/stationcardreader.h"

#include "platform/cardreader/cardrouting.h"
#include "platform/cardreader/serialcardport.h"
#include "platform/core/gbk.h"
#include "platform/core/waitms.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Waited through settleWait_ after a contactless reader opens, before the OK status is set.
constexpr int kSettleMs = 500;
// How often a reader that went away is tried again.
constexpr int kReopenMs = 5000;

}  // namespace

QString SerialCardNumber(const QByteArray& bytes, int cardReaderType) {
    const QString text = fromGbk(bytes);
    // For type 0 every non-digit is dropped, so bytes reading " 0012345\r\n" give "0012345"; other
    // types keep the whole text, only trimmed.
    if (cardReaderType != 0) return text.trimmed();
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

StationCardReader::StationCardReader(CardReaderSettings settings, M1ReaderLibrary* m1Library,
                                     CardRouter& router, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      router_(router),
      m1_(m1Library),
      serial_(new SerialCardPort(this)),
      settleWait_(&WaitMs) {
    connect(serial_, &SerialCardPort::received, this, &StationCardReader::Comm1ReceiveData);
    connect(serial_, &SerialCardPort::failed, this, [this](const QString& reason) {
        setStatus(QString::fromUtf16(kCardReaderFaultText), reason);
    });
}

StationCardReader::~StationCardReader() { close(); }

bool StationCardReader::wantsReader() const {
    return settings_.CardReaderOn == 1 || settings_.TransNeedCard;
}

QString StationCardReader::serialDevicePath() const {
    return SerialDevicePath(settings_.SerialPortPrefix, settings_.CardReaderPort);
}

void StationCardReader::open() {
    // A second open() does nothing until close(). A CardReaderType other than 0 or 1 opens nothing
    // and leaves opened_ at Nothing.
    if (opened_ != Opened::Nothing || !wantsReader()) return;
    if (settings_.CardReaderType == 0)
        openSerial();
    else if (settings_.CardReaderType == 1)
        openContactless();
}

void StationCardReader::openSerial() {
    // Set before the checks, so a failed open still counts as opened, and open() does not try
    // again until close().
    opened_ = Opened::Serial;
    const QString portName = u"COM"_s + settings_.CardReaderPort;
    const QString path = serialDevicePath();
    if (path.isEmpty()) {
        setStatus(QString::fromUtf16(kCardReaderFaultText),
                  portName + u": not a serial port number"_s);
        return;
    }
    if (!serial_->open(path)) {
        setStatus(QString::fromUtf16(kCardReaderFaultText),
                  portName + u" (" + path + u"): " + serial_->errorString());
        return;
    }
    setStatus(QString::fromUtf16(kCardReaderOkText), QString());
}

void StationCardReader::openContactless() {
    opened_ = Opened::Contactless;
    bool numeric = false;
    // CardReaderPort counts from 1, as in COM1, and is turned into the 0-based index that
    // OpenM1Reader takes.
    const int portNumber = settings_.CardReaderPort.trimmed().toInt(&numeric);
    QString reason;
    if (!numeric)
        reason = u"card reader port \""_s + settings_.CardReaderPort + u"\" is not a number"_s;
    else if (!M1Reader::IsKnownModel(settings_.M1ReaderModel))
        reason = u"contactless reader model "_s + QString::number(settings_.M1ReaderModel) +
                 u" is not supported (0, 1 or 2)"_s;
    else if (!m1_.OpenM1Reader(settings_.M1ReaderModel, portNumber - 1))
        reason = u"the contactless reader did not open on port index "_s +
                 QString::number(portNumber - 1);
    if (!reason.isEmpty()) {
        setStatus(QString::fromUtf16(kCardReaderFaultText), reason);
        return;
    }
    settleWait_(kSettleMs);
    setStatus(QString::fromUtf16(kCardReaderOkText), QString());
}

void StationCardReader::close() {
    switch (opened_) {
        case Opened::Nothing: return;
        case Opened::Serial: serial_->close(); break;
        case Opened::Contactless:
            m1_.CloseM1Reader(settings_.M1ReaderModel, m1_.M1ReaderHandle());
            break;
    }
    opened_ = Opened::Nothing;
}

void StationCardReader::setStatus(const QString& text, const QString& reason) {
    // The reason is always replaced, but statusChanged fires only when the status text itself
    // changes.
    faultReason_ = reason;
    if (status_ == text) return;
    status_ = text;
    emit statusChanged(status_);
}

void StationCardReader::pollM1Reader() {
    if (settings_.CardReaderOn != 1) return;
    const bool contactless = opened_ == Opened::Contactless;
    // A lost reader has handle 0 after being closed; on this poll it is reopened instead of read.
    if (contactless && m1_.M1ReaderHandle() <= 0 && m1_.ReaderLost()) {
        reopenLostReader();
        return;
    }
    const QString number =
        m1_.ReadM1Card(settings_.M1ReaderModel, m1_.M1ReaderHandle()).trimmed();
    // Checked after the read, since a read is where a PC/SC reader notices it is gone; the number
    // from that read is dropped.
    if (contactless && m1_.ReaderLost()) {
        m1_.CloseM1Reader(settings_.M1ReaderModel, m1_.M1ReaderHandle());
        setStatus(QString::fromUtf16(kCardReaderFaultText),
                  u"the contactless reader went away (unplugged, or its service stopped); "
                  u"it is tried again every few seconds"_s);
        // Starting the timer here makes the first reopen wait kReopenMs as well.
        sinceReopen_.start();
        return;
    }
    DispatchCardNumber(number, true);
}

void StationCardReader::reopenLostReader() {
    // The timer is invalid only when no poll has noted a loss, for example after an open that
    // failed at start; in that case the retry runs at once.
    if (sinceReopen_.isValid() && !sinceReopen_.hasExpired(kReopenMs)) return;
    sinceReopen_.start();
    // opened_ is reset so openContactless runs as it does on a first open.
    opened_ = Opened::Nothing;
    openContactless();
}

void StationCardReader::Comm1ReceiveData(const QByteArray& bytes) {
    const QString number = SerialCardNumber(bytes, settings_.CardReaderType);
    // Routed only while CardReaderOn is 1; when the port is open only because of TransNeedCard,
    // card numbers are dropped.
    if (settings_.CardReaderOn == 1) DispatchCardNumber(number, false);
}

void StationCardReader::DispatchCardNumber(const QString& cardNumber, bool beep) {
    if (cardNumber.isEmpty()) return;
    // Only contactless reads ask for a beep; the serial path passes false.
    if (beep) m1_.Beep(settings_.M1ReaderModel, m1_.M1ReaderHandle());
    router_.route(cardNumber);
}

}  // namespace servora
