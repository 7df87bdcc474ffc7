/*
 * Watches the shared venue connection on a timer and reopens it on a backoff while it is closed.
 * check holds the state: on the drop it sets down_, resets the failure count and sets the first
 * delay; while the link is down it keeps one single-shot retry pending; on recovery it clears that
 * state, shows the recovery text for 30 s and emits reconnected. attempt runs from the retry timer
 * and reschedules itself after each failure.
 */
#include "link/db/linkhealer.h"

#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

const QString kOperation = u" LinkHealer:"_s;
// How long "网络数据已恢复连接!" stays in the status bar.
constexpr int kRecoveredShownMs = 30000;

// Rounds up to whole seconds, never below 1: 5000 gives 5, 1001 gives 2 and 0 gives 1.
QString seconds(int ms) { return QString::number(qMax(1, (ms + 999) / 1000)); }

}  // namespace

LinkHealer::LinkHealer(TSysset& sys, ReconnectSchedule schedule, QObject* parent)
    : QObject(parent), sys_(sys), schedule_(schedule) {
    watch_.setInterval(schedule_.watchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &LinkHealer::check);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { attempt(); });
    clearRecovered_.setSingleShot(true);
    clearRecovered_.setInterval(kRecoveredShownMs);
    connect(&clearRecovered_, &QTimer::timeout, this, [this] {
        // The recovery line is cleared only while the link is still up.
        if (!down_) setStatus({});
    });
}

void LinkHealer::start() {
    watch_.start();
    check();
}

void LinkHealer::stop() {
    watch_.stop();
    retry_.stop();
}

void LinkHealer::check() {
    if (sys_.venueDb.isOpen()) {
        if (!down_) return;
        // Reopened: by an attempt of ours or by the main server's announcement.
        down_ = false;
        retry_.stop();
        failures_ = 0;
        delayMs_ = 0;
        note(u"数据库连接已恢复"_s);
        setStatus(QString::fromUtf16(kLinkRecoveredText));
        clearRecovered_.start();
        emit reconnected();
        return;
    }
    if (!down_) {
        down_ = true;
        failures_ = 0;
        delayMs_ = schedule_.firstDelayMs;
        clearRecovered_.stop();
        note(u"数据库连接已断开，将自动重新连接"_s);
    }
    if (!retry_.isActive()) scheduleNext();
}

bool LinkHealer::attempt() {
    retry_.stop();
    if (!sys_.venueDb.isOpen()) {
        // A drop found here gets down_ and the first delay set; check may start the retry timer,
        // so it is stopped again before opening.
        if (!down_) check();  // marks the link down and starts the schedule
        retry_.stop();
        QString reason;
        if (!sys_.venueDb.open(&reason)) {
            ++failures_;
            // The first failure tells the IT person why; the rest would only repeat it.
            if (failures_ == 1) note(u"重新连接数据库失败: "_s + reason);
            // With the default schedule the delay goes from 5000 to 10000, 20000 and 40000, then
            // stays at 60000.
            delayMs_ = qMin(delayMs_ * 2, schedule_.maxDelayMs);
            scheduleNext();
            return false;
        }
    }
    check();
    return true;
}

void LinkHealer::scheduleNext() {
    retry_.start(delayMs_);
    // The first wait after a drop names only the delay; later waits also count the failed
    // attempts.
    setStatus(failures_ == 0
                  ? u"数据库已断开，%1秒后自动重连"_s.arg(seconds(delayMs_))
                  : u"数据库已断开，已重试%1次，%2秒后再试"_s.arg(failures_).arg(seconds(delayMs_)));
}

void LinkHealer::setStatus(const QString& text) {
    if (text == status_) return;
    status_ = text;
    emit statusChanged(status_);
}

void LinkHealer::note(const QString& text) {
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), kOperation, text);
}

}  // namespace servora
