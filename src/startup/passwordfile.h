#pragma once

#include <QByteArray>
#include <QString>

namespace servora {

// The print point's password file of a kiosk station (~/.config/servora/station-NO.env):
// lines KEY=VALUE, blank lines and lines starting with '#' ignored. The password is
// everything after "SERVORA_PASSWORD=" up to the end of its line, exactly as written:
// no shell reads the file, so spaces, '$', quotes and backslashes are part of it.
struct PasswordFile {
    bool found = false;  // the file has a SERVORA_PASSWORD line
    QString password;
};

PasswordFile ParsePasswordFile(const QByteArray& bytes);

// Reads `file`; false with "cannot read FILE" in `problem` when it cannot be opened.
bool ReadPasswordFile(const QString& file, PasswordFile* into, QString* problem);

}  // namespace servora
