#include "alarm/soundeffectsounder.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "link/sysset.h"
#include "alarm/alarmtone.h"

using namespace Qt::StringLiterals;

namespace servora {

SoundEffectAlarmSounder::SoundEffectAlarmSounder(const QString& directory, AlarmNote note)
    : note_(std::move(note)) {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        giveUp(u"没有音频输出设备, 报警只显示横幅"_s);
        return;
    }
    const QString path = QDir(directory).filePath(u"servora-alarm.wav"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(AlarmToneWav()) < 0) {
        giveUp(u"报警声音文件无法写入: "_s + path);
        return;
    }
    file.close();
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->setVolume(1.0);
    QObject::connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [this] {
        if (effect_ && effect_->status() == QSoundEffect::Error)
            giveUp(u"报警声音无法播放, 报警只显示横幅"_s);
    });
}

SoundEffectAlarmSounder::~SoundEffectAlarmSounder() = default;

void SoundEffectAlarmSounder::giveUp(const QString& why) {
    // Called from the effect's own signal: let it go after the signal returns.
    if (effect_) effect_.release()->deleteLater();
    if (note_) note_(why);
}

void SoundEffectAlarmSounder::ring() {
    if (effect_) effect_->play();
}

std::unique_ptr<AlarmSounder> MakeAlarmSounder(const TSysset& sys, AlarmNote note) {
    if (!sys.AlarmSound) return nullptr;
    if (!sys.AlarmCommand.trimmed().isEmpty())
        return std::make_unique<CommandAlarmSounder>(sys.AlarmCommand, std::move(note));
    return std::make_unique<SoundEffectAlarmSounder>(QDir::tempPath(), std::move(note));
}

}  // namespace servora
