#include "platform/printing/escposlink.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <algorithm>
#include <cstring>

#include "platform/printing/ticketcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Waits for `done` while timers and sockets are served (the station never freezes on a
// slow printer); the operator's clicks wait until the job is through.
//
// Off the window thread (the dispatch engine's own thread) nothing is served: the thread
// blocks on the socket alone, so that no queued request of the engine runs inside a print.
template <typename Done>
bool waitServing(QTcpSocket& socket, int timeoutMs, Done done) {
    QElapsedTimer elapsed;
    elapsed.start();
    const bool ownThread = QCoreApplication::instance() == nullptr ||
                           QThread::currentThread() != QCoreApplication::instance()->thread();
    while (!done()) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0 || socket.state() == QAbstractSocket::UnconnectedState) return done();
        if (ownThread) {
            const int slice = static_cast<int>(std::min<qint64>(left, 100));
            if (socket.state() != QAbstractSocket::ConnectedState) socket.waitForConnected(slice);
            else if (socket.bytesToWrite() > 0) socket.waitForBytesWritten(slice);
            else socket.waitForReadyRead(slice);
            continue;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QIODevice::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QIODevice::bytesWritten, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(left));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

class TcpLink final : public EscPosLink {
public:
    TcpLink(QString host, quint16 port) : host_(std::move(host)), port_(port) {}

    void open(int timeoutMs) override {
        socket_.abort();
        socket_.connectToHost(host_, port_);
        const bool connected = waitServing(socket_, timeoutMs, [this] {
            return socket_.state() == QAbstractSocket::ConnectedState;
        });
        if (!connected) {
            const QString why = socket_.error() == QAbstractSocket::UnknownSocketError
                                    ? u"连接超时"_s
                                    : socket_.errorString();
            socket_.abort();
            throw PrinterError(PrinterFault::Offline, where() + u": "_s + why);
        }
    }

    void write(const QByteArray& bytes, int timeoutMs) override {
        if (socket_.state() != QAbstractSocket::ConnectedState || socket_.write(bytes) != bytes.size())
            throw broken();
        const bool sent = waitServing(socket_, timeoutMs, [this] { return socket_.bytesToWrite() == 0; });
        if (!sent) {
            if (socket_.state() != QAbstractSocket::ConnectedState) throw broken();
            throw PrinterError(PrinterFault::Interrupted, where() + u": 打印机不再接收数据"_s);
        }
    }

    std::optional<unsigned char> readByte(int timeoutMs) override {
        waitServing(socket_, timeoutMs, [this] { return socket_.bytesAvailable() > 0; });
        char c = 0;
        if (socket_.bytesAvailable() > 0 && socket_.getChar(&c)) return static_cast<unsigned char>(c);
        if (socket_.state() != QAbstractSocket::ConnectedState) throw broken();
        return std::nullopt;
    }

    void discardInput() override {
        // A link that never opened (the printer's port closed) has nothing to discard, and
        // reading it would only put Qt's "device not open" warning on the console.
        if (socket_.isOpen()) socket_.readAll();
    }

    void finish(int timeoutMs) override {
        // Unread answers left in the system's buffer would make closing reset the link.
        discardInput();
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            // Writes the rest first, then closes.
            socket_.disconnectFromHost();
            if (socket_.state() != QAbstractSocket::UnconnectedState)
                waitServing(socket_, timeoutMs, [this] {
                    return socket_.state() == QAbstractSocket::UnconnectedState;
                });
        }
        socket_.abort();
    }

    void close() override { finish(1000); }

    QString where() const override { return host_ + u':' + QString::number(port_); }

private:
    PrinterError broken() const {
        const QString why = socket_.error() == QAbstractSocket::UnknownSocketError
                                ? u"打印机断开了连接"_s
                                : socket_.errorString();
        return PrinterError(PrinterFault::Interrupted, where() + u": "_s + why);
    }

    QString host_;
    quint16 port_;
    QTcpSocket socket_;
};

// A printer on a device file. Waits are short and poll the descriptor. A port that opens
// only for writing cannot answer: its jobs count once every byte is written and drained.
class DeviceLink final : public EscPosLink {
public:
    explicit DeviceLink(QString path) : path_(std::move(path)) {}
    ~DeviceLink() override { close(); }

    void open(int) override {
        close();
        const QByteArray path = path_.toLocal8Bit();
        fd_ = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        canAnswer_ = fd_ >= 0;
        if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EINVAL || errno == EPERM))
            fd_ = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) throw PrinterError(PrinterFault::NoPrinter, where() + u": "_s + errnoText());
    }

    bool canAnswer() const override { return canAnswer_; }

    void write(const QByteArray& bytes, int timeoutMs) override {
        QElapsedTimer elapsed;
        elapsed.start();
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw PrinterError(PrinterFault::Interrupted, where() + u": "_s + errnoText());
            const qint64 left = timeoutMs - elapsed.elapsed();
            if (left <= 0)
                throw PrinterError(PrinterFault::Interrupted, where() + u": 打印机不再接收数据"_s);
            pollFor(POLLOUT, static_cast<int>(left));
        }
    }

    std::optional<unsigned char> readByte(int timeoutMs) override {
        if (!pollFor(POLLIN, timeoutMs)) return std::nullopt;
        unsigned char c = 0;
        if (::read(fd_, &c, 1) == 1) return c;
        return std::nullopt;
    }

    void discardInput() override {
        unsigned char buffer[256];
        while (canAnswer_ && fd_ >= 0 && ::read(fd_, buffer, sizeof buffer) > 0) {
        }
    }

    void finish(int) override {
        if (fd_ < 0) return;
        // A terminal line waits until its output is sent; a printer port finishes its
        // writes when it is flushed and closed. Either failing means the bytes may be lost.
        int rc = 0;
        if (::isatty(fd_)) {
            rc = ::tcdrain(fd_);
        } else if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
            rc = -1;
        }
        const QString drainError = rc != 0 ? errnoText() : QString();
        const int closed = ::close(fd_);
        const QString closeError = closed != 0 ? errnoText() : QString();
        fd_ = -1;
        if (rc != 0 || (closed != 0 && errno != EINTR))
            throw PrinterError(PrinterFault::Interrupted,
                               where() + u": "_s + (drainError.isEmpty() ? closeError : drainError));
    }

    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    QString where() const override { return path_; }

private:
    bool pollFor(short events, int timeoutMs) {
        pollfd p{fd_, events, 0};
        int rc = 0;
        do {
            rc = ::poll(&p, 1, timeoutMs);
        } while (rc < 0 && errno == EINTR);
        return rc > 0 && (p.revents & events);
    }
    static QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

    QString path_;
    int fd_ = -1;
    bool canAnswer_ = true;
};

}  // namespace

std::unique_ptr<EscPosLink> MakeTcpEscPosLink(const QString& host, quint16 port) {
    return std::make_unique<TcpLink>(host, port);
}

std::unique_ptr<EscPosLink> MakeDeviceEscPosLink(const QString& path) {
    return std::make_unique<DeviceLink>(path);
}

}  // namespace servora
