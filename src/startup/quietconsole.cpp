/*
 * Prepares a quiet console before the application object exists. EnsurePrivateRuntimeDir keeps
 * $XDG_RUNTIME_DIR only when it names a private folder of this user; otherwise it makes one under
 * the temporary folder and exports it. quietHandler then sits in front of the handler that was
 * installed before it. It drops only the known platform warnings and passes every other message
 * on.
 */
#include "startup/quietconsole.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Mode 0700: the owner may read, write and enter the folder.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Accepts only a real folder that is not a symbolic link, is owned by this user, gives the owner
// all three rights and gives group and others none.
bool privateFolder(const QString& path) {
    const QFileInfo info(path);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid() &&
           (info.permissions() & kOwnerOnly).toInt() == kOwnerOnly.toInt() &&
           (info.permissions() & others).toInt() == 0;
}

// Filled by PrepareQuietConsole. While it is null, quietHandler forwards nothing at all.
QtMessageHandler previousHandler = nullptr;

// Only warnings are filtered. A matching text at any other level still goes through.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && IsHarmlessPlatformNote(context.category, message)) return;
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

bool IsHarmlessPlatformNote(const char* category, const QString& message) {
    // Qt's platform window base class writes these without a category of its own.
    const bool uncategorised = category == nullptr || std::strcmp(category, "default") == 0;
    return uncategorised && message.startsWith(u"This plugin does not support "_s);
}

QString EnsurePrivateRuntimeDir() {
    const QString given = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!given.isEmpty() && privateFolder(given)) return given;
    // The folder name carries the uid (for example servora-runtime-1000), so each user gets a
    // separate one. If the folder already exists, it is reused only when privateFolder accepts it.
    const QString path = QDir::temp().filePath(u"servora-runtime-%1"_s.arg(::getuid()));
    if (!QFileInfo::exists(path)) QDir().mkdir(path, kOwnerOnly);
    QString folder = path;
    if (!privateFolder(folder)) {
        // Someone else's folder under that name: a fresh one of our own instead.
        QByteArray pattern = QDir::temp().filePath(u"servora-runtime-XXXXXX"_s).toLocal8Bit();
        // mkdtemp makes the folder with mode 0700 under a unique name. On failure the environment
        // is left as it was.
        if (::mkdtemp(pattern.data()) == nullptr) return {};
        folder = QString::fromLocal8Bit(pattern);
    }
    // Qt reads this variable when the application starts, so it must be set before the application
    // object is made.
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    return folder;
}

void PrepareQuietConsole() {
    EnsurePrivateRuntimeDir();
    // The runtime folder comes first, so a warning about it (if any) is raised before the filter
    // is in place.
    previousHandler = qInstallMessageHandler(quietHandler);
}

}  // namespace servora
