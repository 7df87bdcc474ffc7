#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <atomic>
#include <thread>

namespace servora::testing {

// A contactless card on the virtual reader driver of pcsc-lite (vsmartcard's vpcd): the card
// connects to the driver's TCP port on 127.0.0.1 and answers its requests (power, ATR, and the
// GET DATA command for the UID). Present = connected, removed = disconnected. It runs on a
// thread of its own because the PC/SC calls of the code under test block until it answers.
class VirtualCard {
public:
    VirtualCard(quint16 port, QByteArray uid);
    ~VirtualCard();  // removes the card
    VirtualCard(const VirtualCard&) = delete;
    VirtualCard& operator=(const VirtualCard&) = delete;

    // How many GET DATA commands the card answered.
    int uidReads() const { return uidReads_.load(); }

private:
    void run();
    bool serve(int socket);

    quint16 port_;
    QByteArray uid_;
    std::atomic<bool> stop_{false};
    std::atomic<int> uidReads_{0};
    std::thread thread_;
};

// A pcsc-lite daemon of the test's own, with only the virtual reader configured (listening
// for cards on `port` of 127.0.0.1 and the next port). pcsc-lite has one fixed socket, so the
// daemon can only be started where none runs yet; `skipReason()` says why not.
class PcscDaemon {
public:
    explicit PcscDaemon(quint16 port);
    ~PcscDaemon();

    QString skipReason() const { return skipReason_; }
    bool start();  // true when the daemon answers
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }

private:
    quint16 port_;
    QString configDir_;
    QString skipReason_;
    QProcess process_;
};

}  // namespace servora::testing
