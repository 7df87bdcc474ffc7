/*
 * Answers whether an audio server can be reached, by checking an environment variable and then a
 * fixed list of socket paths. It also supplies the sentence shown when none can be.
 */
#include "alarm/audiooutput.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace servora {

bool AudioServerReachable() {
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset runtime folder yields an empty entry, which the loop skips.
    const QStringList sockets = {
        runtime.isEmpty() ? QString() : QDir(runtime).filePath(u"pulse/native"_s),
        u"/run/user/%1/pulse/native"_s.arg(::getuid()), u"/run/pulse/native"_s, u"/var/run/pulse/native"_s};
    for (const QString& socket : sockets)
        if (!socket.isEmpty() && QFileInfo::exists(socket)) return true;
    return false;
}

QString NoAudioOutputText() { return u"没有音频输出设备, 报警只显示横幅"_s; }

}  // namespace servora
