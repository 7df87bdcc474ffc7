#pragma once

#include <QDateTime>
#include <QString>

namespace servora {

// The day's error file in `directory`: "err_" + yyyy-MM-dd + ".txt", one line per error:
// the time "yyyy-MM-dd hh:mm:ss", a tab, the operation (with its own trailing colon, e.g.
// "GetPrintGroupID Error:") and the error text. Lines are appended (UTF-8), never read back
// and rewritten; line breaks inside the text are folded to blanks so one error stays one
// line. Answers false when the file cannot be written.
bool AppendErrorLine(const QString& directory, const QDateTime& when, const QString& operation,
                     const QString& errorText);

QString ErrorFileName(const QDate& day);

}  // namespace servora
