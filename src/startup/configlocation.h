#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace servora {

// Where a station looks for its configuration, first choice first:
//   1. the file named on the command line (--config FILE),
//   2. "Sysconf.ini" beside the program, as the venue suite has always kept it,
//   3. $XDG_CONFIG_HOME/servora/Sysconf.ini (~/.config when unset), the user's own,
//   4. /etc/servora/Sysconf.ini, the computer's.
struct ConfigSearch {
    QString commandLineFile;
    QString programDir;
    QString userConfigHome;  // $XDG_CONFIG_HOME, or ~/.config
    QString systemDir = QStringLiteral("/etc/servora");

    // The search of a program in `programDir` under the given environment.
    static ConfigSearch forProgram(const QString& commandLineFile, const QString& programDir,
                                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    QStringList candidates() const;
};

// The first configuration file that exists; empty when there is none (every setting then
// keeps its default). A file named on the command line is taken whether or not it exists:
// the caller refuses a missing one.
QString FindStationConfig(const ConfigSearch& search);

}  // namespace servora
