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

// Removes the error files in `directory` whose day lies more than `keepDays` days before
// `today` (the day in the name counts, not the file's time). Other files are left alone.
// Answers how many were removed.
int RemoveOldErrorFiles(const QString& directory, const QDate& today, int keepDays);

}  // namespace servora
