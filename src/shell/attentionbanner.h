#pragma once

#include <QLabel>
#include <memory>

#include "alarm/stationalarm.h"

namespace servora {

class AlarmSounder;
class Clock;
struct DispatchStatus;

// The alarm's facts from what the window knows: the engine's last status, whether the
// shared link is open and whether staff paused printing. While the link is down or the
// database fails the count, the last count (`last`) stands.
StationFacts AttentionFacts(const StationFacts& last, const DispatchStatus& status, bool linkOpen,
                            bool paused);

// The banner over the board and the dispatched list, with the alarm behind it: red while
// the alarm is up, amber while a reason stops dispatching (before the alarm delay) or
// printing is paused, hidden otherwise. It rings the sounder when the alarm asks for it.
class AttentionBanner final : public QLabel {
    Q_OBJECT

public:
    enum class Kind { Hidden, Paused, Warning, Alarm };

    AttentionBanner(const Clock& clock, AlarmSettings settings, QWidget* parent);
    ~AttentionBanner() override;

    // None: the alarm only shows.
    void setSounder(std::unique_ptr<AlarmSounder> sounder);
    // Takes the facts of this moment: rings, colours and words the banner.
    void present(const StationFacts& facts);

    Kind kind() const { return kind_; }
    // The banner's words; empty while it is hidden.
    QString shownText() const { return kind_ == Kind::Hidden ? QString() : text(); }
    const StationAlarm& alarm() const { return alarm_; }

signals:
    // The alarm rose on this tick, or while up it now names another reason (a long wait
    // that turns out to be a lock), in the banner's words: an unattended station writes it
    // on its console.
    void alarmRaised(const QString& text);

private:
    void showAs(Kind kind, const QString& words);

    const Clock& clock_;
    StationAlarm alarm_;
    std::unique_ptr<AlarmSounder> sounder_;
    Kind kind_ = Kind::Hidden;
};

}  // namespace servora
