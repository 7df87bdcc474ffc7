#pragma once

#include <QStringList>

#include "admin/admincommand.h"

namespace servora::admin {

// Exit code of `status --max-age`: a print point's oldest pending item has waited longer.
inline constexpr int ExitOverdue = 3;

// servora-admin status --db VENUE [--json] [--max-age SECONDS]: how each print point's
// dispatching stands (also `demo status PATH`).
int RunStatus(const QStringList& args, AdminContext& context);

}  // namespace servora::admin
