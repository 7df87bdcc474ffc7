#include "alarm/stationalarm.h"

#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora {

QString WaitingText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now) {
    if (waitingGroups <= 0) return u"没有等待的单"_s;
    QString text = QString::number(waitingGroups) + u" 单等待"_s;
    if (oldestWaiting.isValid() && now.isValid()) {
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
        case AlarmCause::GroupSetAside: return !facts_.setAsideText.isEmpty();
        case AlarmCause::PausedWithWork: return facts_.paused && facts_.waitingGroups > 0;
        case AlarmCause::LongWait: return facts_.waitingGroups > 0 && facts_.oldestWaiting.isValid();
        case AlarmCause::Count: break;
    }
    return false;
}

bool StationAlarm::update(const StationFacts& facts) {
    facts_ = facts;
    now_ = clock_.now();
    const qint64 delayMs = qint64(settings_.afterSeconds) * 1000;
    bool due = false;
    AlarmCause first = AlarmCause::Count;
    for (int i = 0; i < static_cast<int>(AlarmCause::Count); ++i) {
        const auto cause = static_cast<AlarmCause>(i);
        QDateTime& since = since_[i];
        if (!active(cause)) {
            since = QDateTime();
            continue;
        }
        // A long wait counts from the oldest item's entry; a stop from when it was first seen.
        if (cause == AlarmCause::LongWait) since = facts_.oldestWaiting;
        else if (!since.isValid()) since = now_;
        if (since.msecsTo(now_) > delayMs && first == AlarmCause::Count) first = cause;
    }
    if (first == AlarmCause::Count) {
        raised_ = false;
        lastSound_ = QDateTime();
        return false;
    }
    cause_ = first;
    if (!raised_) {
        raised_ = true;
        due = true;
    } else if (lastSound_.msecsTo(now_) >= qint64(settings_.repeatSeconds) * 1000) {
        due = true;
    }
    if (due) lastSound_ = now_;
    return due;
}

QString StationAlarm::bannerText() const {
    if (!raised_) return {};
    QString reason;
    switch (cause_) {
        case AlarmCause::LinkDown: reason = u"数据库连接中断, 无法出品"_s; break;
        case AlarmCause::PrinterFailing: reason = u"打印机故障: "_s + facts_.printerFault; break;
        case AlarmCause::GroupSetAside: reason = facts_.setAsideText; break;
        case AlarmCause::PausedWithWork: reason = u"已暂停打单"_s; break;
        case AlarmCause::LongWait: reason = u"出品单等待过久"_s; break;
        case AlarmCause::Count: break;
    }
    return reason + u" — "_s + WaitingText(facts_.waitingGroups, facts_.oldestWaiting, now_);
}

}  // namespace servora
