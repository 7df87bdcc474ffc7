#pragma once

#include "admin/doctorchecks.h"

namespace servora {
class TSysset;
}

namespace servora::admin {

// The printer a station setting names ("cups", "cups:NAME", "escpos:tcp:...",
// "escpos:dev:...", "folder:DIR"): can a ticket go there now? `label` names the line.
DoctorLine CheckPrinter(const QString& label, const QString& target, int acceptTimeoutSeconds);

// Whether the print point checked needs a runner's card to dispatch.
enum class RunnerCardNeed { Unknown, NotNeeded, Needed };

// The staff-card reader: the contactless backend when one is set up, else the serial port;
// none at all with [出品] 读卡器串口号=0. A reader that does not work fails the check only
// when the print point needs runner's cards (or which print point is not known).
DoctorLine CheckCardReader(const TSysset& sys, RunnerCardNeed need, const QString& printPoint);

// The alarm's sound: silenced, the venue's command (found on the path), or the station's own
// tone, which needs a sound server; a station without one shows the alarm's banner only,
// which is no fault (said here once, not in the station's error file every day).
DoctorLine CheckAlarmSound(const TSysset& sys);

}  // namespace servora::admin
