/*
 * Takes the print point's password out of an environment-style file: ReadPasswordFile opens the
 * file and hands its bytes to ParsePasswordFile, which scans every line.
 */
#include "startup/passwordfile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace servora {

PasswordFile ParsePasswordFile(const QByteArray& bytes) {
    PasswordFile result;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QByteArray start = line.trimmed();
        if (start.isEmpty() || start.startsWith('#')) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || line.left(eq).trimmed() != "SERVORA_PASSWORD") continue;
        // The last line wins, as it would for an environment file.
        result.found = true;
        // Nothing after "=" is trimmed, so "SERVORA_PASSWORD= a b" gives " a b"; only a closing
        // carriage return is removed.
        result.password = QString::fromUtf8(line.mid(eq + 1));
    }
    return result;
}

bool ReadPasswordFile(const QString& file, PasswordFile* into, QString* problem) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *problem = u"cannot read "_s + file;
        return false;
    }
    *into = ParsePasswordFile(in.readAll());
    return true;
}

}  // namespace servora
