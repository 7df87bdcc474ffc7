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
    // Whether the printer can answer on this link; a write-only printer port cannot.
    virtual bool canAnswer() const { return true; }
    // Returns once every byte has left the station's buffers; a link that breaks or stalls
    // before that throws (PrinterFault::Interrupted).
    virtual void write(const QByteArray& bytes, int timeoutMs) = 0;
    // One byte from the printer, or nothing when none came within the time; a link the
    // printer closed or reset throws (PrinterFault::Interrupted).
    virtual std::optional<unsigned char> readByte(int timeoutMs) = 0;
    // Drops bytes the printer sent earlier (late answers of an older job).
    virtual void discardInput() = 0;
    // Ends the link in order once a job is through: what was written is delivered first
    // (a device is drained). Throws when the bytes could not be delivered.
    virtual void finish(int timeoutMs) = 0;
    // Drops the link (after a failure).
    virtual void close() = 0;
    // "host:port" or the device path, for messages.
    virtual QString where() const = 0;
};

std::unique_ptr<EscPosLink> MakeTcpEscPosLink(const QString& host, quint16 port);
std::unique_ptr<EscPosLink> MakeDeviceEscPosLink(const QString& path);

}  // namespace servora
