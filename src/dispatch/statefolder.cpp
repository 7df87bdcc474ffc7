/*
 * Checks that the journal folder can be written, making it first when asked, and answers a
 * status-bar sentence naming the first problem found, or an empty string when all is well.
 */
#include "dispatch/statefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace servora {

QString StateFolderProblem(const QString& folder, bool create) {
    const QString name = u"出品记录文件夹 "_s + folder;
    const QString consequence = u", 出品单照常打印, 但断电后已打印未记录的单可能重打; 请在 [Station] StateDir 指定可写的文件夹"_s;
    if (folder.isEmpty()) return u"没有设置出品记录文件夹"_s + consequence;
    if (create && !folder.isEmpty()) QDir().mkpath(folder);
    const QFileInfo info(folder);
    if (!info.exists()) return name + u" 不存在"_s + consequence;
    if (!info.isDir()) return name + u" 不是文件夹"_s + consequence;
    // QTemporaryFile removes its file when it goes out of scope, so a check that passes leaves
    // nothing behind in the folder.
    QTemporaryFile probe(folder + u"/.servora-probe-XXXXXX"_s);
    if (!probe.open()) return name + u" 无法写入"_s + consequence;
    return {};
}

}  // namespace servora
