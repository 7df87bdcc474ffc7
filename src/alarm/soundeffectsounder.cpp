#include "alarm/soundeffectsounder.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "alarm/audiooutput.h"
#include "alarm/tonefile.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

SoundEffectAlarmSounder::SoundEffectAlarmSounder(const QString& directory, AlarmNote note)
    : note_(std::move(note)) {
    // No sound server is normal for many stations: silent, and nothing to note every day
    // (doctor says it). Qt Multimedia is not even asked, so it logs nothing either.
    if (!AudioServerReachable() || QMediaDevices::audioOutputs().isEmpty()) return;
    tone_ = std::make_unique<PrivateToneFile>(directory);
    if (!tone_->ok()) {
        giveUp(tone_->error());
        return;
    }
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(tone_->path()));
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
    return std::make_unique<SoundEffectAlarmSounder>(PrivateToneFile::defaultParent(), std::move(note));
}

}  // namespace servora
