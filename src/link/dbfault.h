#pragma once

#include <QSqlError>

#include "link/dberror.h"
#include "link/sqldialect.h"

namespace servora {

// How long a statement of the station waits for a lock held by another program before it
// gives way (SQLite busy timeout, SQL Server SET LOCK_TIMEOUT). Everything runs on the UI
// thread: a longer wait would freeze the window; the tick that gave way tries again later.
inline constexpr int kLockWaitMs = 1000;

// Sorts a failed statement's error into the station's fault kinds.
DbFault ClassifyDbFault(const QSqlError& error, DbBackend backend);
// The same for an SQLite result code (primary or extended).
DbFault SqliteFault(int resultCode);

}  // namespace servora
