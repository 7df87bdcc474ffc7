#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace servora {

class TSysset;

// How the station retries a closed database connection: the first attempt a few seconds
// after the link went down, then twice as long after each failure, up to a ceiling.
struct ReconnectSchedule {
    int firstDelayMs = 5000;
    int maxDelayMs = 60000;
    int watchIntervalMs = 1000;  // how often the connection is looked at
};

// Heals the shared connection by itself. Besides the main server's "202" announcement, a
// connection closed by a lost link (or that could not be opened at start-up) is opened
// again on a backoff (5 s doubling to 60 s) on the same database it pointed at, quietly: the
// state is a line for the status bar, and the day's error file notes when the link went
// down and when it came back. A transaction the loss cut short stays lost (DbConnection),
// so nothing is half written.
class LinkHealer final : public QObject {
    Q_OBJECT
public:
    explicit LinkHealer(TSysset& sys, ReconnectSchedule schedule = {}, QObject* parent = nullptr);

    // Watches the connection from now on.
    void start();
    void stop();

    // Looks at the connection: a newly closed one gets its first attempt scheduled.
    void check();
    // One attempt now; answers whether the connection is open afterwards.
    bool attempt();

    bool waiting() const { return retry_.isActive(); }
    // Delay before the next attempt while the link is down.
    int nextDelayMs() const { return delayMs_; }
    int failedAttempts() const { return failures_; }
    QString statusText() const { return status_; }

signals:
    // The status bar line: why the link is down and when the next attempt comes, the
    // recovery, or empty.
    void statusChanged(const QString& text);
    void reconnected();

private:
    void scheduleNext();
    void setStatus(const QString& text);
    void note(const QString& text);

    TSysset& sys_;
    ReconnectSchedule schedule_;
    QTimer watch_;
    QTimer retry_;
    QTimer clearRecovered_;
    int delayMs_ = 0;
    int failures_ = 0;
    bool down_ = false;
    QString status_;
};

// The recovery text, as the venue suite says it.
inline constexpr char16_t kLinkRecoveredText[] = u"网络数据已恢复连接!";

}  // namespace servora
