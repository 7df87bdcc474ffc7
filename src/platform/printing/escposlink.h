#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace servora {

// The wire to an ESC/POS printer: a TCP connection (port 9100) or a device file
// (/dev/usb/lp0). Every call that fails throws PrinterError.
class EscPosLink {
public:
    virtual ~EscPosLink() = default;
    virtual void open(int timeoutMs) = 0;
    virtual void write(const QByteArray& bytes, int timeoutMs) = 0;
    // One byte from the printer, or nothing when none came within the time.
    virtual std::optional<unsigned char> readByte(int timeoutMs) = 0;
    // Drops bytes the printer sent earlier (late answers of an older job).
    virtual void discardInput() = 0;
    virtual void close() = 0;
    // "host:port" or the device path, for messages.
    virtual QString where() const = 0;
};

std::unique_ptr<EscPosLink> MakeTcpEscPosLink(const QString& host, quint16 port);
std::unique_ptr<EscPosLink> MakeDeviceEscPosLink(const QString& path);

}  // namespace servora
