#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace servora {

class Clock;

// What the station knows about its work at one moment: whether tickets can go out, and
// how much is waiting for them.
struct StationFacts {
    bool linkDown = false;
    QString printerFault;   // the printer's last failure in plain words; empty while it prints
    bool paused = false;
    QString setAsideText;   // non-empty while a group is set aside
    int waitingGroups = 0;
    QDateTime oldestWaiting;  // entry time of the oldest waiting item; invalid when none
};

// Why the station stops printing, most serious first.
enum class AlarmCause : int { LinkDown, PrinterFailing, GroupSetAside, PausedWithWork, LongWait, Count };

struct AlarmSettings {
    int afterSeconds = 30;   // a stop or a wait longer than this raises the alarm
    int repeatSeconds = 20;  // the sound repeats this often while the alarm is up
};

// "16 单等待, 最早 3 分钟": the waiting groups and the age of the oldest (seconds under a
// minute); "没有等待的单" when nothing waits.
QString WaitingText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now);
// The paused station's banner: "已暂停打单: " + WaitingText.
QString PausedBannerText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now);

// The station's alarm: fed the facts on every refresh tick, it raises when a cause of a
// stop has lasted longer than the alarm delay (a printer failing, the link down, a group
// set aside, a pause while groups wait) or the oldest waiting group is older than it, and
// says when to sound: once when it rises, then every repeat interval until it clears. It
// clears by itself on the first tick without a cause past the delay.
class StationAlarm {
public:
    StationAlarm(const Clock& clock, AlarmSettings settings);

    // Takes the facts of this moment; answers true when the alarm should sound now.
    bool update(const StationFacts& facts);

    bool raised() const { return raised_; }
    AlarmCause cause() const { return cause_; }
    // "打印机故障: 缺纸 — 16 单等待, 最早 3 分钟"; empty while the alarm is down.
    QString bannerText() const;
    const StationFacts& facts() const { return facts_; }

private:
    bool active(AlarmCause cause) const;

    const Clock& clock_;
    AlarmSettings settings_;
    StationFacts facts_;
    QDateTime now_;
    std::array<QDateTime, static_cast<int>(AlarmCause::Count)> since_{};
    bool raised_ = false;
    AlarmCause cause_ = AlarmCause::LinkDown;
    QDateTime lastSound_;
};

}  // namespace servora
