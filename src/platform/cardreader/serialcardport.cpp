#include "platform/cardreader/serialcardport.h"

#include <QSerialPort>

namespace servora {

QString SerialDevicePath(const QString& prefix, const QString& portNumber) {
    bool ok = false;
    const int number = portNumber.trimmed().toInt(&ok);
    if (!ok || number < 1 || prefix.isEmpty()) return {};
    return prefix + QString::number(number - 1);
}

SerialCardPort::SerialCardPort(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &SerialCardPort::deliver);
    connect(port_, &QSerialPort::readyRead, this, &SerialCardPort::collect);
    connect(port_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(error); });
}

SerialCardPort::~SerialCardPort() { close(); }

bool SerialCardPort::open(const QString& devicePath) {
    close();
    if (devicePath.isEmpty()) return false;
    port_->setPortName(devicePath);
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::SoftwareControl);
    if (!port_->open(QIODevice::ReadWrite)) return false;
    // Some readers draw their power from DTR/RTS. Devices without modem lines (adapters,
    // pseudo-terminals) refuse the request; the reader may still work, so the port stays
    // open.
    port_->setDataTerminalReady(true);
    port_->setRequestToSend(true);
    port_->clearError();
    return true;
}

void SerialCardPort::close() {
    quiet_.stop();
    burst_.clear();
    if (port_->isOpen()) port_->close();
}

bool SerialCardPort::isOpen() const { return port_->isOpen(); }

QString SerialCardPort::errorString() const { return port_->errorString(); }

void SerialCardPort::collect() {
    burst_ += port_->readAll();
    quiet_.start();
}

void SerialCardPort::onError(int error) {
    // A device that fails to read keeps signalling the failure as fast as the event loop
    // turns; left open it would take the station's whole processor.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
    if (!port_->isOpen()) return;
    const QString reason = port_->portName() + u": " + port_->errorString();
    const QByteArray pending = std::exchange(burst_, {});
    close();
    emit failed(reason);
    // A card that arrived just before the failure still counts.
    if (!pending.isEmpty()) emit received(pending);
}

void SerialCardPort::deliver() {
    if (burst_.isEmpty()) return;
    const QByteArray bytes = std::exchange(burst_, {});
    emit received(bytes);
}

}  // namespace servora
