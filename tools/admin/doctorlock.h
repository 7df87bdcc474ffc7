#pragma once

#include "admin/doctorchecks.h"

namespace servora {
class TSysset;
}

namespace servora::admin {

// The venue's write lock: can the station write now? A short write that takes the lock the
// dispatch needs first (the counters' row), rolled back at once, with the station's own lock
// wait. Another program holding the lock fails the line; nothing is changed either way.
DoctorLine CheckWriteLock(TSysset& sys);

// What the line says when the lock is held elsewhere.
inline constexpr char16_t kVenueLockedText[] = u"the venue database is locked by another program";

}  // namespace servora::admin
