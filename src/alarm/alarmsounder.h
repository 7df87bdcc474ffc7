#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

namespace servora {

// Makes the alarm heard. The station rings it when the alarm rises and then every repeat
// interval; tests put a recorder in its place.
class AlarmSounder {
public:
    virtual ~AlarmSounder() = default;
    virtual void ring() = 0;
};

// Where a sounder notes, once, that it cannot make a sound (the day's error file).
using AlarmNote = std::function<void(const QString& text)>;

// Runs the venue's own alarm command ([Station] AlarmCommand, e.g. "aplay
// /usr/share/sounds/alsa/Front_Center.wav") on every ring: the text is split into a program
// and its arguments as a shell would split quoted words, and the program is started
// directly, with no shell in between. A ring while the last command still runs is let go:
// never two at once. A command that does not start is noted once.
class CommandAlarmSounder final : public AlarmSounder {
public:
    CommandAlarmSounder(QString command, AlarmNote note);
    ~CommandAlarmSounder() override;
    void ring() override;
    // The last command still runs.
    bool sounding() const;
    const QString& program() const { return program_; }
    const QStringList& arguments() const { return arguments_; }

private:
    QString program_;
    QStringList arguments_;
    AlarmNote note_;
    bool noted_ = false;
    std::unique_ptr<QProcess> process_;
};

}  // namespace servora
