#include "startup/logplaces.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/errorfile.h"
#include "startup/profilefile.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The folder exists (or could be made) and this user may write in it.
bool usableFolder(const QString& dir) {
    if (dir.isEmpty() || !QDir().mkpath(dir)) return false;
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

// /etc holds configuration only: root may write there, but logs and the station's state
// never belong in it.
bool underSystemConfiguration(const QString& dir) {
    const QString clean = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    return clean == u"/etc"_s || clean.startsWith(u"/etc/"_s);
}

}  // namespace

LogSettings ReadLogSettings(const ProfileFile& profile) {
    LogSettings settings;
    settings.configuredDir = profile.readString(u"Station"_s, u"LogDir"_s, QString());
    settings.keepDays = profile.readInteger(u"Station"_s, u"LogKeepDays"_s, settings.keepDays);
    return settings;
}

QString UserStateLogDir(const QProcessEnvironment& env) {
    const QString xdg = env.value(u"XDG_STATE_HOME"_s);
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                             ? xdg
                             : QDir(env.value(u"HOME"_s, QDir::homePath())).filePath(u".local/state"_s);
    return QDir(base).filePath(u"servora"_s);
}

QString ChooseLogDir(const QString& configuredDir, const QString& configFile, const QString& stateDir) {
    if (!configuredDir.isEmpty()) return configuredDir;
    if (!configFile.isEmpty()) {
        const QString beside = QFileInfo(configFile).absolutePath();
        if (QFileInfo(beside).isWritable() && !underSystemConfiguration(beside)) return beside;
    }
    return stateDir;
}

QString PrepareLogDir(const LogSettings& settings, const QString& configFile,
                      const QString& stateDir, const QDate& today) {
    QString dir = ChooseLogDir(settings.configuredDir, configFile, stateDir);
    // A configured folder that cannot be made or written would lose every error line.
    if (!usableFolder(dir) && dir != stateDir) dir = stateDir;
    usableFolder(dir);
    if (settings.keepDays > 0) RemoveOldErrorFiles(dir, today, settings.keepDays);
    return dir;
}

}  // namespace servora
