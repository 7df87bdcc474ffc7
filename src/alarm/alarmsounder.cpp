#include "alarm/alarmsounder.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace servora {

CommandAlarmSounder::CommandAlarmSounder(QString command, AlarmNote note) : note_(std::move(note)) {
    QStringList words = QProcess::splitCommand(command);
    if (!words.isEmpty()) program_ = words.takeFirst();
    arguments_ = words;
}

CommandAlarmSounder::~CommandAlarmSounder() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->kill();
    process_->waitForFinished(1000);
}

bool CommandAlarmSounder::sounding() const {
    // A look without an event loop: waitForFinished(0) takes note of a command that ended.
    return process_ && process_->state() != QProcess::NotRunning && !process_->waitForFinished(0);
}

void CommandAlarmSounder::ring() {
    if (program_.isEmpty() || sounding()) return;
    if (!process_) {
        process_ = std::make_unique<QProcess>();
        // Nobody reads what the command says; it must never block on a full pipe.
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setStandardErrorFile(QProcess::nullDevice());
        process_->setStandardInputFile(QProcess::nullDevice());
    }
    process_->start(program_, arguments_);
    if (process_->waitForStarted(2000)) return;
    if (noted_) return;
    noted_ = true;
    if (note_) note_(u"报警命令无法启动: "_s + program_);
}

}  // namespace servora
