/*
 * Turns station facts into an alarm. update() stores the latest facts, times each cause from when
 * it became active, raises the alarm once any cause has stood past the delay, picks the cause to
 * show, and reports whether a sound is due. bannerText() reads what the last update() left, so it
 * has to follow update().
 */
#include "alarm/stationalarm.h"

#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora {

QString WaitingText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now) {
    if (waitingGroups <= 0) return u"没有等待的单"_s;
    QString text = QString::number(waitingGroups) + u" 单等待"_s;
    if (oldestWaiting.isValid() && now.isValid()) {
        // A negative age counts as 0. Example: 75 s shows as "最早 1 分钟", because the minutes are
        // truncated.
        const qint64 seconds = qMax<qint64>(0, oldestWaiting.secsTo(now));
        text += seconds < 60 ? u", 最早 %1 秒"_s.arg(seconds) : u", 最早 %1 分钟"_s.arg(seconds / 60);
    }
    return text;
}

QString PausedBannerText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now) {
    return u"已暂停打单: "_s + WaitingText(waitingGroups, oldestWaiting, now);
}

StationAlarm::StationAlarm(const Clock& clock, AlarmSettings settings)
    : clock_(clock), settings_(settings) {}

bool StationAlarm::active(AlarmCause cause) const {
    switch (cause) {
        case AlarmCause::LinkDown: return facts_.linkDown;
        case AlarmCause::PrinterFailing: return !facts_.printerFault.isEmpty();
        case AlarmCause::Trouble: return !facts_.troubles.isEmpty();
        case AlarmCause::GroupSetAside: return !facts_.setAsideText.isEmpty();
        case AlarmCause::PausedWithWork: return facts_.paused && facts_.waitingGroups > 0;
        // Uses the skew-adjusted oldest time kept by update().
        case AlarmCause::LongWait: return facts_.waitingGroups > 0 && oldest_.isValid();
        case AlarmCause::Count: break;
    }
    return false;
}

bool StationAlarm::update(const StationFacts& facts) {
    facts_ = facts;
    now_ = clock_.now();
    // The skew is taken when a count is new: a count that stands while the link is down
    // keeps ageing on our clock.
    if (!facts_.countedAt.isValid()) {
        countedAt_ = QDateTime();
        skewMs_ = 0;
    } else if (facts_.countedAt != countedAt_) {
        countedAt_ = facts_.countedAt;
        skewMs_ = countedAt_.msecsTo(now_);
    }
    oldest_ = facts_.oldestWaiting.isValid() ? facts_.oldestWaiting.addMSecs(skewMs_) : QDateTime();

    const qint64 delayMs = qint64(settings_.afterSeconds) * 1000;
    bool pastDelay = false;
    // Causes are walked in enum order, so the first active cause other than LongWait wins, whether
    // or not it is past the delay.
    AlarmCause firstReason = AlarmCause::Count;  // the most serious stop at hand, however young
    for (int i = 0; i < static_cast<int>(AlarmCause::Count); ++i) {
        const auto cause = static_cast<AlarmCause>(i);
        QDateTime& since = since_[i];
        if (!active(cause)) {
            since = QDateTime();
            continue;
        }
        // A long wait counts from the oldest item's entry; a stop from when it was first seen.
        if (cause == AlarmCause::LongWait) since = oldest_;
        else if (!since.isValid()) since = now_;
        // Strictly past the delay: with afterSeconds = 60, a link failure first seen at 20:00:00
        // raises the alarm only at an update after 20:01:00.
        if (since.msecsTo(now_) > delayMs) pastDelay = true;
        if (cause != AlarmCause::LongWait && firstReason == AlarmCause::Count) firstReason = cause;
    }
    raised_ = pastDelay;
    if (raised_) {
        // When a long wait alone raised the alarm, LongWait is shown. Otherwise the first stop in
        // order is shown, even if a later one passed the delay.
        shown_ = firstReason != AlarmCause::Count ? firstReason : AlarmCause::LongWait;
    } else {
        // A pause alone has a banner of its own; the other stops warn at once.
        shown_ = firstReason == AlarmCause::PausedWithWork ? AlarmCause::Count : firstReason;
        return false;
    }
    // The first raise sounds at once, then again every repeatSeconds. lastSound_ is kept when the
    // alarm falls, so a new raise within repeatSeconds of the last sound stays silent.
    const bool due = !lastSound_.isValid() || lastSound_.msecsTo(now_) >= qint64(settings_.repeatSeconds) * 1000;
    if (due) lastSound_ = now_;
    return due;
}

QString StationAlarm::reasonText(AlarmCause cause) const {
    switch (cause) {
        case AlarmCause::LinkDown: return u"数据库连接中断, 无法出品"_s;
        case AlarmCause::PrinterFailing: return u"打印机故障: "_s + facts_.printerFault;
        case AlarmCause::Trouble: return facts_.troubles.join(u"; "_s);
        case AlarmCause::GroupSetAside: return facts_.setAsideText;
        case AlarmCause::PausedWithWork: return u"已暂停打单"_s;
        case AlarmCause::LongWait: return u"出品单等待过久"_s;
        case AlarmCause::Count: break;
    }
    return {};
}

QString StationAlarm::bannerText() const {
    if (shown_ == AlarmCause::Count) return {};
    // The age in the banner uses the skew-adjusted oldest time, so it keeps growing while the
    // count stands.
    return reasonText(shown_) + u" — "_s + WaitingText(facts_.waitingGroups, oldest_, now_);
}

}  // namespace servora
