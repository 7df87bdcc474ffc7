/*
 * Provides two fixtures for tests against a real PC/SC stack: a card that speaks the virtual
 * reader driver's framed socket protocol from a background thread, and a private pcscd process
 * configured with only that reader. The card thread connects to the driver on the loopback
 * interface and retries every 50 ms until the daemon has loaded the driver. It then answers each
 * length-prefixed message until it is stopped or disconnected. The daemon constructor checks its
 * prerequisites and records a skip reason instead of failing. start() must be called next, and it
 * returns true only once the daemon's socket exists. The destructors stop the thread or process
 * and remove the temporary configuration directory.
 */
#include "virtualcard_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace servora::testing {

namespace {

// The driver's control messages (one byte); anything longer is a command APDU.
constexpr unsigned char kPowerOff = 0, kPowerOn = 1, kReset = 2, kAtr = 4;
// The ATR readers give for a MIFARE Classic 1K card in the PC/SC contactless format.
const QByteArray kMifareAtr = QByteArray::fromHex("3B8F8001804F0CA000000306030001000000006A");
// The one command APDU the card answers with its UID; every other command gets an error status.
const QByteArray kGetUid = QByteArray::fromHex("FFCA000000");

// Reads exactly size bytes, polling in 50 ms slices so a stop request is noticed even while the
// peer sends nothing. A poll timeout or poll error just loops. It returns false on stop, on a
// closed connection (recv gives 0) or on a receive error.
bool readExactly(int socket, char* data, int size, const std::atomic<bool>& stop) {
    int done = 0;
    while (done < size) {
        pollfd p{socket, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (stop.load()) return false;
        if (ready <= 0) continue;
        const ssize_t n = ::recv(socket, data + done, static_cast<size_t>(size - done), 0);
        if (n <= 0) return false;
        done += static_cast<int>(n);
    }
    return true;
}

// Puts a two-byte big-endian length before the payload; a 300-byte payload is preceded by 0x01
// 0x2C. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and a short or failed send returns
// false.
bool sendMessage(int socket, const QByteArray& payload) {
    QByteArray frame;
    frame.append(static_cast<char>((payload.size() >> 8) & 0xff));
    frame.append(static_cast<char>(payload.size() & 0xff));
    frame.append(payload);
    return ::send(socket, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL) ==
           frame.size();
}

}  // namespace

VirtualCard::VirtualCard(quint16 port, QByteArray uid) : port_(port), uid_(std::move(uid)) {
    // The thread starts in the constructor, after port_ and uid_ are set, so the card is presented
    // as soon as the object exists.
    thread_ = std::thread([this] { run(); });
}

VirtualCard::~VirtualCard() {
    // Setting stop_ makes both readExactly and the retry loop end within about 50 ms, so join()
    // does not hang. Closing the connection is what the driver sees as card removal.
    stop_ = true;
    thread_.join();
}

void VirtualCard::run() {
    // The driver listens once the daemon has loaded it; keep trying until then.
    while (!stop_.load()) {
        // A new socket for each attempt, because the one from a failed connect is closed and not
        // reused.
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // serve() returns true only after stop_ was set. False means the driver dropped the
            // link, and the loop reconnects, presenting the card again.
            const bool stopped = serve(socket);
            ::close(socket);
            if (stopped) return;
        } else {
            ::close(socket);
        }
        QThread::msleep(50);
    }
}

// Answers the driver until the card is removed (true) or the driver goes away (false).
bool VirtualCard::serve(int socket) {
    for (;;) {
        char header[2];
        // A failed read returns the stop flag, so a stop request ends run() while a lost
        // connection leads to a reconnect.
        if (!readExactly(socket, header, 2, stop_)) return stop_.load();
        const int size = (static_cast<quint8>(header[0]) << 8) | static_cast<quint8>(header[1]);
        QByteArray message(size, '\0');
        if (size > 0 && !readExactly(socket, message.data(), size, stop_)) return stop_.load();
        // One-byte messages are control requests. Only the ATR request gets a reply; power and
        // reset get none.
        if (size == 1) {
            const auto control = static_cast<unsigned char>(message[0]);
            if (control == kAtr && !sendMessage(socket, kMifareAtr)) return false;
            (void)kPowerOff, (void)kPowerOn, (void)kReset;  // nothing to answer
            continue;
        }
        QByteArray answer;
        if (message == kGetUid) {
            // The reply is the stored UID followed by the success status bytes. Counting these
            // lets a test see that the code under test asked for the UID.
            answer = uid_ + QByteArray::fromHex("9000");
            ++uidReads_;
        } else {
            answer = QByteArray::fromHex("6A81");  // function not supported
        }
        if (!sendMessage(socket, answer)) return false;
    }
}

PcscDaemon::PcscDaemon(quint16 port) : port_(port) {
    // Each failed check sets skipReason_ and returns early, leaving process_ unconfigured, which
    // makes start() refuse.
    const QString pcscd = QStandardPaths::findExecutable(QStringLiteral("pcscd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (pcscd.isEmpty()) {
        skipReason_ = QStringLiteral("pcscd is not installed (package pcscd)");
        return;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/pcsc/drivers/serial/libifdvpcd.so"))) {
        skipReason_ = QStringLiteral("the virtual reader driver is not installed (package vsmartcard-vpcd)");
        return;
    }
    if (::geteuid() != 0) {
        skipReason_ = QStringLiteral("pcscd needs root to own its socket in /run/pcscd");
        return;
    }
    QFile pidFile(QStringLiteral("/run/pcscd/pcscd.pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        // Signal 0 only tests whether the process named in the pid file exists, so a stale pid
        // file left by a dead daemon does not block the test.
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0) {
            skipReason_ = QStringLiteral("a pcscd already runs on this machine (pid %1)").arg(pid);
            return;
        }
    }
    // Named after this process id so that separate test processes do not share a configuration
    // directory.
    configDir_ = QDir::temp().filePath(QStringLiteral("servora-pcsc-%1").arg(::getpid()));
    QDir().mkpath(configDir_);
    QFile config(QDir(configDir_).filePath(QStringLiteral("vpcd")));
    if (!config.open(QIODevice::WriteOnly)) {
        skipReason_ = QStringLiteral("cannot write the reader configuration in ") + configDir_;
        return;
    }
    // %1 is the port in hexadecimal, used both in the device name and as the channel id; port 4096
    // is written 1000.
    config.write(QStringLiteral("FRIENDLYNAME \"Virtual PCD\"\n"
                                "DEVICENAME   /dev/null:0x%1\n"
                                "LIBPATH      /usr/lib/pcsc/drivers/serial/libifdvpcd.so\n"
                                "CHANNELID    0x%1\n")
                     .arg(port_, 0, 16)
                     .toUtf8());
    process_.setProgram(pcscd);
    // --foreground keeps pcscd as the child that QProcess tracks, so the state checks and
    // terminate() reach the daemon itself. Its output goes to pcscd.log in the configuration
    // directory.
    process_.setArguments({QStringLiteral("--foreground"), QStringLiteral("--config"), configDir_});
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(QDir(configDir_).filePath(QStringLiteral("pcscd.log")));
}

PcscDaemon::~PcscDaemon() {
    stop();
    if (!configDir_.isEmpty()) QDir(configDir_).removeRecursively();
}

bool PcscDaemon::start() {
    if (!skipReason_.isEmpty()) return false;
    process_.start();
    if (!process_.waitForStarted(5000)) return false;
    // Ready when its socket is there.
    for (int i = 0; i < 100; ++i) {
        if (QFileInfo::exists(QStringLiteral("/run/pcscd/pcscd.comm"))) return true;
        QThread::msleep(50);
    }
    return false;
}

// Terminates the daemon, then kills it if it has not finished after five seconds. A daemon that is
// not running is left alone.
void PcscDaemon::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

}  // namespace servora::testing
