/*
 * Writes the alarm tone into a newly made private temporary folder. The constructor stops at the
 * first failure and leaves its reason in error_; path_, and so ok(), is set only once the whole
 * tone is written and flushed.
 */
#include "alarm/tonefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "alarm/alarmtone.h"

using namespace Qt::StringLiterals;

namespace servora {

PrivateToneFile::PrivateToneFile(const QString& parent)
    : dir_(QDir(parent).filePath(u"servora-alarm-XXXXXX"_s)) {
    if (!dir_.isValid()) {
        error_ = u"报警声音文件夹无法建立: "_s + parent;
        return;
    }
    const QString path = dir_.filePath(u"alarm.wav"_s);
    QFile file(path);
    const QByteArray tone = AlarmToneWav();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(tone) != tone.size() ||
        !file.flush()) {
        error_ = u"报警声音文件无法写入: "_s + path;
        return;
    }
    path_ = path;
}

QString PrivateToneFile::defaultParent() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A runtime folder that is unset, missing or not writable falls back to the system temporary
    // folder.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) return runtime;
    return QDir::tempPath();
}

}  // namespace servora
