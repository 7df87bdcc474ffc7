#pragma once

#include "admin/doctorchecks.h"

namespace servora {
class TSysset;
}

namespace servora::admin {

// The printer a station setting names ("cups", "cups:NAME", "escpos:tcp:...",
// "escpos:dev:...", "folder:DIR"): can a ticket go there now? `label` names the line.
DoctorLine CheckPrinter(const QString& label, const QString& target, int acceptTimeoutSeconds);

// The staff-card reader: the contactless backend when one is set up, else the serial port.
DoctorLine CheckCardReader(const TSysset& sys);

}  // namespace servora::admin
