#pragma once

#include <QString>
#include <memory>

#include "alarm/alarmsounder.h"

class QSoundEffect;

namespace servora {

class PrivateToneFile;
class TSysset;

// Plays the station's own alarm tone (AlarmToneWav) through Qt Multimedia. The tone is
// written once into a private folder made inside `directory` (PrivateToneFile). Without
// an audio output the station stays silent (the banner still shows) and says nothing: that
// is normal, and doctor reports it. When the tone cannot be written or played it stays
// silent too and notes that once.
class SoundEffectAlarmSounder final : public AlarmSounder {
public:
    SoundEffectAlarmSounder(const QString& directory, AlarmNote note);
    ~SoundEffectAlarmSounder() override;
    void ring() override;
    // False once the sounder gave up (no audio output, tone not playable).
    bool canSound() const { return effect_ != nullptr; }

private:
    void giveUp(const QString& why);

    std::unique_ptr<PrivateToneFile> tone_;
    std::unique_ptr<QSoundEffect> effect_;
    AlarmNote note_;
};

// The sounder the station's settings ask for: none with AlarmSound=0, the venue's command
// when AlarmCommand is set, the station's own tone otherwise.
std::unique_ptr<AlarmSounder> MakeAlarmSounder(const TSysset& sys, AlarmNote note);

}  // namespace servora
