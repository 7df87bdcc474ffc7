#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <stdexcept>

namespace servora {

class Prompter;

// The main server's stream service (`tcpMyClient`): the client names a stream in a text
// line, the server answers with a 4-byte little-endian length and the bytes, which the
// client reads in chunks of at most 20481 bytes, acknowledging each with an empty line.
inline constexpr int kStreamChunkBytes = 20481;
// No picture or record the main server hands out comes near this; a longer length is a
// broken or foreign peer, refused before anything is allocated.
inline constexpr qint32 kMaxStreamBytes = 64 * 1024 * 1024;

// The stream names the station asks for, in the order it asks.
inline constexpr char kStreamClientInfo[] = "STREAM_CLIENTINFO";
inline constexpr char kStreamBigLogo[] = "STREAM_COMPANY_BIGLOGO";
inline constexpr char kStreamSmallLogo[] = "STREAM_COMPANY_SMALLLOGO";
inline constexpr char kStreamLoginImage[] = "STREAM_COMPANY_LOGINIMAGE";
inline constexpr char kStreamUserLogo[] = "STREAM_USER_LOGO";

// A transfer that could not start (the request could not be sent, the length could not be
// read, or the length is not one a main server sends). Carries the text for the operator.
class StreamError : public std::runtime_error {
public:
    explicit StreamError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A main server that stops sending in the middle of a transfer (or never answers the
// connect) is given up after this long without progress ([Station] StreamTimeout).
inline constexpr int kDefaultStreamTimeoutMs = 30000;

enum class StreamConnect {
    Connected,
    LocalPortInUse,   // the local port could not be bound
    Refused,          // nothing listens on the main server's port
    NotInitialised,   // the socket itself could not be made or used
    TimedOut,         // no answer within the time-out (a host that drops the request)
    OtherSocketError  // unreachable, unknown host, ...: start-up goes on and fails later
};

// Connects to the main server, serving events while it waits, for at most `timeoutMs`.
StreamConnect ConnectStreamLink(QTcpSocket& link, const QString& host, int port,
                                int timeoutMs = kDefaultStreamTimeoutMs);

// The network message of a transfer that stalled for `timeoutMs`.
QString StreamStalledText(int timeoutMs);

// Runs one transfer and appends the received bytes to `buffer`. A failure while the content
// arrives (the link lost, or `timeoutMs` without a byte) disconnects the link, shows the
// network's error text and returns with what arrived in the buffer; a failure before
// (request, length) throws StreamError. Waits serve events, and so does every
// acknowledgement: timers and datagrams run during a transfer.
void FetchStream(QTcpSocket& link, Prompter& prompter, const QString& name, QByteArray& buffer,
                 int timeoutMs = kDefaultStreamTimeoutMs);

}  // namespace servora
