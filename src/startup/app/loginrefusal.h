#pragma once

#include <QString>

namespace servora {

class TSysset;
struct MainWindowStart;

// Whether an unattended start that ended without a window was refused by the venue's own
// data: the print point does not exist, its password is not the one given, or it belongs to
// another computer. Starting again would be refused again, so the station ends with its own
// exit code and a supervisor does not restart it for ever. A database that failed during the
// login, or a start that never reached the login, is not a refusal.
bool LoginWasRefused(TSysset& sys, const MainWindowStart& start, const QString& printPoint,
                     const QString& password, const QString& hostName);

}  // namespace servora
