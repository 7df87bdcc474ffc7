#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "startup/suitekeys.h"

namespace servora::admin {

// Exit codes of servora-admin.
enum ExitCode : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// What a command gets: its arguments (after the group and command words), the keys of the
// station configuration, and where to write.
struct AdminContext {
    QTextStream& out;
    QTextStream& err;
    SuiteKeys keys;
    QString configPath;  // the configuration the keys came from ("" when none was found)
};

// A group of commands, one file each ("schema", "password", "secret", ...).
struct AdminCommandGroup {
    const char* name;
    const char* usage;  // one line per command, without the program name
    int (*run)(const QString& command, const QStringList& args, AdminContext& context);
    // A group that is a command of its own ("doctor"): it may come without a command word,
    // and then gets an empty `command`.
    bool standsAlone = false;
};

// The registered groups, in the order help shows them.
QList<const AdminCommandGroup*> AdminCommandGroups();

// The whole tool: `arguments` without the program name. The configuration (for the keys
// and doctor) is the --config file, else the first of "Sysconf.ini" in `besideProgram`,
// the user's and the computer's (startup/configlocation.h).
int RunAdmin(const QStringList& arguments, const QString& besideProgram, QTextStream& out,
             QTextStream& err);

}  // namespace servora::admin
