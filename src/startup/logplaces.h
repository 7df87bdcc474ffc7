#pragma once

#include <QDate>
#include <QProcessEnvironment>
#include <QString>

namespace servora {

class ProfileFile;

// Where a station writes "SQLError.log" and the day's error files, and how long it keeps
// the error files ([Station] LogDir and LogKeepDays).
struct LogSettings {
    QString configuredDir;  // [Station] LogDir; empty when not set
    int keepDays = 60;      // [Station] LogKeepDays; 0 or less keeps every file
};

LogSettings ReadLogSettings(const ProfileFile& profile);

// $XDG_STATE_HOME/servora (~/.local/state/servora when unset): the logs of a station whose
// configuration sits where it cannot write (/etc/servora, /usr/bin).
QString UserStateLogDir(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// The log folder: the configured one, else the configuration file's folder when this user
// can write there and it is not under /etc, else `stateDir` (made when missing). `configFile` is empty when the
// station runs without one.
QString ChooseLogDir(const QString& configuredDir, const QString& configFile, const QString& stateDir);

// Everything the program entry does about logs at start: picks the folder (made when
// missing) and removes error files older than the kept days. Answers the folder.
QString PrepareLogDir(const LogSettings& settings, const QString& configFile,
                      const QString& stateDir, const QDate& today);

}  // namespace servora
