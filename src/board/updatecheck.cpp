/*
 * Runs "检测更新". CheckForUpdate checks that the updater and its library sit in AppDir and starts the
 * updater through the injected start action. SplitOutPassword moves the password out of the
 * connection string into the environment. SystemUpdateCheckActions supplies the real actions: a
 * detached QProcess and the desktop URL opener.
 */
#include "board/updatecheck.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

// The QProcess is local: startDetached launches a child that outlives the object, so it may go out
// of scope once the call returns.
UpdateCheckActions SystemUpdateCheckActions() {
    UpdateCheckActions actions;
    actions.start = [](const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessEnvironment(environment);
        return process.startDetached();
    };
    actions.openUrl = [](const QUrl& address) { QDesktopServices::openUrl(address); };
    return actions;
}

SplitConnection SplitOutPassword(const QString& connectionString) {
    const QString key = u"Password="_s;
    int start = -1;
    // Password= is matched case-insensitively and only where an entry starts, at position 0 or
    // right after a semicolon; text inside another entry's value is not taken.
    for (int at = 0; at < connectionString.size();) {
        if (connectionString.mid(at, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
            start = at;
            break;
        }
        const int next = connectionString.indexOf(u';', at);
        if (next < 0) break;
        at = next + 1;
    }
    if (start < 0) return {connectionString, {}};
    // The suite writes the password before "Persist Security Info"; a password may itself
    // hold a semicolon, so that entry marks its end where present.
    int end = connectionString.indexOf(u";Persist Security Info="_s, start, Qt::CaseInsensitive);
    // Without that entry the next semicolon ends the password, and without one the string's end
    // does. For example, "Server=x;Password=a;b;Persist Security Info=False" gives "a;b" and
    // leaves "Server=x;Persist Security Info=False".
    if (end < 0) end = connectionString.indexOf(u';', start);
    if (end < 0) end = static_cast<int>(connectionString.size());
    SplitConnection split;
    split.password = connectionString.mid(start + key.size(), end - start - key.size());
    QString rest = connectionString;
    // The entry's trailing semicolon goes too; a last entry, as in "Server=x;Password=a", first
    // leaves "Server=x;", whose semicolon is chopped below.
    rest.remove(start, end - start + (end < connectionString.size() ? 1 : 0));
    if (rest.endsWith(u';')) rest.chop(1);
    split.withoutPassword = rest;
    return split;
}

void CheckForUpdate(TSysset& sys, const QString& executableName, const UpdateCheckActions& actions) {
    const QDir appDir(sys.AppDir);
    // Only names: the updater always lies beside the station's executable.
    const QString program = appDir.filePath(QFileInfo(sys.UpdaterProgram).fileName());
    const QString library = appDir.filePath(QFileInfo(sys.UpdaterLibrary).fileName());
    // Bar staff get plain words; the paths and file names are for whoever looks after the
    // station, in the day's error file.
    auto note = [&](const QString& details) {
        AppendErrorLine(sys.LogDir, sys.clock().now(), u"CheckForUpdate Error:"_s, details);
    };
    if (QFileInfo(program).isFile() && QFileInfo(library).isFile()) {
        const SplitConnection connection = SplitOutPassword(sys.venueDb.connectionString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromUtf16(kUpdaterPasswordVariable), connection.password);
        if (!actions.start(program, {QFileInfo(executableName).fileName(), connection.withoutPassword},
                           environment)) {
            note(u"更新检测程序无法启动: "_s + program);
            sys.prompter().ShowPrompt(QString::fromUtf16(kUpdateNotStartedText));
        }
        return;
    }
    // With the program present the library is the missing one; otherwise the program is named,
    // also when both are missing.
    note(u"更新检测程序不存在: "_s + (QFileInfo(program).isFile() ? library : program) +
         u"; 请将下载的update.zip解压出来的文件放在"_s + sys.AppDir + u"目录下"_s);
    sys.prompter().ShowPrompt(QString::fromUtf16(kUpdateUnavailableText));
    const QUrl address(sys.UpdateDownloadUrl.trimmed());
    // The address opens only when it is non-empty after trimming and parses as a valid URL.
    if (!sys.UpdateDownloadUrl.trimmed().isEmpty() && address.isValid()) actions.openUrl(address);
}

}  // namespace servora
