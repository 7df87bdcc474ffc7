#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace servora {

class TSysset;

// The environment variable the updater reads the database password from. The password is
// never put on the updater's command line, where every local user could read it.
inline constexpr char16_t kUpdaterPasswordVariable[] = u"SERVORA_DB_PASSWORD";

// How "检测更新" reaches the outside world; tests record instead.
struct UpdateCheckActions {
    // Starts the program detached (working directory unchanged); false when it cannot run.
    std::function<bool(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment)> start;
    std::function<void(const QUrl& address)> openUrl;
};
UpdateCheckActions SystemUpdateCheckActions();

// The connection string with its Password entry taken out, and that password.
struct SplitConnection {
    QString withoutPassword;
    QString password;
};
SplitConnection SplitOutPassword(const QString& connectionString);

// What bar staff are told when "检测更新" cannot run; the details go to the error file.
inline constexpr char16_t kUpdateUnavailableText[] = u"本机暂时不能检测更新，请联系系统管理员。";
inline constexpr char16_t kUpdateNotStartedText[] = u"检测更新没有启动，请稍后再试或联系系统管理员。";

// "检测更新": when the updater program and its library both lie beside the executable
// (AppDir), starts the updater with two arguments, the executable's file name and the
// shared connection's string without the password (the password goes in the environment
// variable above). Otherwise says in plain words that updates cannot be checked, notes in
// the day's error file which file is missing and where update.zip goes, and opens the
// download address when one is set. A program that will not start is told and noted too.
void CheckForUpdate(TSysset& sys, const QString& executableName, const UpdateCheckActions& actions);

}  // namespace servora
