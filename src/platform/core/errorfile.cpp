#include "platform/core/errorfile.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace servora {

QString ErrorFileName(const QDate& day) {
    return u"err_"_s + day.toString(u"yyyy-MM-dd"_s) + u".txt"_s;
}

bool AppendErrorLine(const QString& directory, const QDateTime& when, const QString& operation,
                     const QString& errorText) {
    QFile file(QDir(directory).filePath(ErrorFileName(when.date())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    QString text = errorText;
    text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    const QString line = when.toString(u"yyyy-MM-dd hh:mm:ss"_s) + u'\t' + operation + text +
                         u'\n';
    return file.write(line.toUtf8()) >= 0;
}

}  // namespace servora
