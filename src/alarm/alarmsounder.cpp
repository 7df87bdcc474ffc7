#include "alarm/alarmsounder.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace servora {

CommandAlarmSounder::CommandAlarmSounder(QString command, AlarmNote note) : note_(std::move(note)) {
    QStringList words = QProcess::splitCommand(command);
    if (!words.isEmpty()) program_ = words.takeFirst();
    arguments_ = words;
}

void CommandAlarmSounder::ring() {
    if (program_.isEmpty()) return;
    if (QProcess::startDetached(program_, arguments_)) return;
    if (noted_) return;
    noted_ = true;
    if (note_) note_(u"报警命令无法启动: "_s + program_);
}

}  // namespace servora
