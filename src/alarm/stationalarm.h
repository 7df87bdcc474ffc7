#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace servora {

class Clock;

// What the station knows about its work at one moment: whether tickets can go out, why
// not, and how much is waiting for them.
struct StationFacts {
    bool linkDown = false;
    QString printerFault;   // the printer's last failure in plain words; empty while it prints
    bool paused = false;
    QString setAsideText;   // non-empty while a group is set aside
    // Why the point is not dispatching now, in plain words, most serious first ("数据库忙,
    // 稍后重试", "传菜卡被拒: 未清帐金额已超出传菜限额", ...); empty while it dispatches.
    QStringList troubles;
    int waitingGroups = 0;
    QDateTime oldestWaiting;  // entry time of the oldest waiting item; invalid when none
    // The database's clock when the waiting work was counted: entry times are measured
    // against it, so a station clock that runs ahead or behind does not age the orders.
    // Invalid: entry times are measured against the station's own clock.
    QDateTime countedAt;
};

// Why the station stops printing, most serious first.
enum class AlarmCause : int {
    LinkDown, PrinterFailing, Trouble, GroupSetAside, PausedWithWork, LongWait, Count
};

struct AlarmSettings {
    int afterSeconds = 30;   // a stop or a wait longer than this raises the alarm
    int repeatSeconds = 20;  // the sound repeats this often while the alarm is up
};

// "16 单等待, 最早 3 分钟": the waiting groups and the age of the oldest (seconds under a
// minute); "没有等待的单" when nothing waits.
QString WaitingText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now);
// The paused station's banner: "已暂停打单: " + WaitingText.
QString PausedBannerText(int waitingGroups, const QDateTime& oldestWaiting, const QDateTime& now);

// The station's alarm: fed the facts on every refresh tick. A reason why the point is not
// dispatching (the link down, a printer failing, a trouble, a group set aside) shows at
// once as a warning; the alarm rises when a reason, or a pause while groups wait, has
// lasted longer than the alarm delay, or when the oldest waiting group is older than it.
// While the alarm is up its banner names the most serious reason at hand, and only when
// there is none "出品单等待过久". It sounds when it rises and then every repeat interval,
// never more often, however often it falls and rises again; it clears by itself on the
// first tick without a cause past the delay.
class StationAlarm {
public:
    StationAlarm(const Clock& clock, AlarmSettings settings);

    // Takes the facts of this moment; answers true when the alarm should sound now.
    bool update(const StationFacts& facts);

    bool raised() const { return raised_; }
    // A reason is at hand but has not lasted the delay yet (the amber banner).
    bool warning() const { return !raised_ && shown_ != AlarmCause::Count; }
    // The cause the banner names; Count while there is neither alarm nor warning.
    AlarmCause cause() const { return shown_; }
    // "打印机故障: 缺纸 — 16 单等待, 最早 3 分钟"; empty without alarm or warning.
    QString bannerText() const;
    const StationFacts& facts() const { return facts_; }

private:
    bool active(AlarmCause cause) const;
    QString reasonText(AlarmCause cause) const;

    const Clock& clock_;
    AlarmSettings settings_;
    StationFacts facts_;
    QDateTime now_;
    QDateTime oldest_;  // the oldest entry on the station's clock
    QDateTime countedAt_;
    qint64 skewMs_ = 0;  // the station's clock minus the database's
    std::array<QDateTime, static_cast<int>(AlarmCause::Count)> since_{};
    bool raised_ = false;
    AlarmCause shown_ = AlarmCause::Count;
    QDateTime lastSound_;
};

}  // namespace servora
