#pragma once

#include <QHash>
#include <QString>

namespace servora {

// A Windows profile ("ini") file in GBK, read the way the rest of the venue suite reads it:
// sections and keys compared without regard to case, values trimmed, a value wrapped in
// quotes loses them, lines starting with ';' are comments. Read only, never written. A file
// saved as UTF-8 instead (configtext.h) is read as UTF-8, so that no key is lost.
class ProfileFile {
public:
    // A missing or unreadable file gives an empty profile: every read yields its default.
    static ProfileFile load(const QString& path);
    static ProfileFile fromBytes(const QByteArray& bytes);

    bool contains(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal, or hexadecimal with a "0x" prefix; anything else (or a missing key) gives
    // the fallback.
    int readInteger(const QString& section, const QString& key, int fallback) const;

private:
    QHash<QString, QString> values_;  // "section\nkey" in lower case -> value
};

// Integer text by profile-file rules; false when it is not one.
bool ParseProfileInteger(const QString& text, int* value);

}  // namespace servora
