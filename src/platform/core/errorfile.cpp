/*
 * Writes and prunes the daily error files: AppendErrorLine adds one line to the file ErrorFileName
 * names for the entry's own date, and RemoveOldErrorFiles deletes the files whose date in the name
 * is too old.
 */
#include "platform/core/errorfile.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace servora {

QString ErrorFileName(const QDate& day) {
    return u"err_"_s + day.toString(u"yyyy-MM-dd"_s) + u".txt"_s;
}

int RemoveOldErrorFiles(const QString& directory, const QDate& today, int keepDays) {
    // A file dated exactly oldestKept stays; with keepDays 30, a file dated 31 days before today
    // goes.
    const QDate oldestKept = today.addDays(-keepDays);
    QDir dir(directory);
    int removed = 0;
    // Name filters ignore case by default; "ERR_...TXT" is someone else's file.
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setNameFilters({u"err_*.txt"_s});
    for (const QString& name : dir.entryList()) {
        // "err_" + yyyy-MM-dd + ".txt": anything else with a similar name is not ours.
        const QDate day = QDate::fromString(name.mid(4, 10), u"yyyy-MM-dd"_s);
        // Length 18 is 4 + 10 + 4, so a longer name whose middle still parses as a date is
        // skipped.
        if (name.size() != 18 || !day.isValid() || day >= oldestKept) continue;
        if (dir.remove(name)) ++removed;
    }
    return removed;
}

bool AppendErrorLine(const QString& directory, const QDateTime& when, const QString& operation,
                     const QString& errorText) {
    QFile file(QDir(directory).filePath(ErrorFileName(when.date())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    QString text = errorText;
    // CRLF pairs are folded first, so each one becomes one blank rather than two.
    text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    const QString line = when.toString(u"yyyy-MM-dd hh:mm:ss"_s) + u'\t' + operation + text +
                         u'\n';
    return file.write(line.toUtf8()) >= 0;
}

}  // namespace servora
