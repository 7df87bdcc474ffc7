#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace servora {

// The venue's serial-port names are Windows names, "COM" + number. This station maps them
// onto device paths: COM1 is `prefix` + "0", COM2 `prefix` + "1", ... (prefix "/dev/ttyS" for
// the on-board ports, "/dev/ttyUSB" for USB adapters). Empty when `portNumber` is not a
// whole number of at least 1.
QString SerialDevicePath(const QString& prefix, const QString& portNumber);

// The serial staff-card reader's port: 9600 baud, 8 data bits, no parity, 1 stop bit, XON/XOFF
// flow control, DTR and RTS raised. The reader sends each card as one burst of bytes; the
// port delivers a burst once the line has been quiet for 100 ms, so a card number split
// over several reads of the device still arrives whole.
class SerialCardPort final : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 100;

    explicit SerialCardPort(QObject* parent = nullptr);
    ~SerialCardPort() override;

    bool open(const QString& devicePath);
    void close();
    bool isOpen() const;
    QString errorString() const;

signals:
    // One receive event: the bytes of one burst.
    void received(const QByteArray& bytes);
    // The device went away or stopped reading (a USB adapter pulled out, a cable fault);
    // the port has been closed.
    void failed(const QString& reason);

private:
    void collect();
    void deliver();
    void onError(int error);

    QSerialPort* port_;
    QTimer quiet_;
    QByteArray burst_;
};

}  // namespace servora
