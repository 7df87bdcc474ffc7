/*
 * Reads an ini-style profile into one hash keyed by the lower-cased section and key, so each
 * lookup is a single hash probe. fromBytes does the work: it picks UTF-8 or GBK through
 * DetectConfigEncoding, then walks the lines while keeping the current section. load only adds
 * reading the file. readInteger applies ParseProfileInteger's rules for decimal and 0x text.
 */
#include "startup/profilefile.h"

#include <QFile>

#include "platform/core/gbk.h"
#include "startup/configtext.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
QString keyOf(const QString& section, const QString& key) {
    // The text is split on newlines, so no section or key taken from the file contains one, and
    // two different pairs cannot join into the same key.
    return section.trimmed().toLower() + u'\n' + key.trimmed().toLower();
}
}  // namespace

ProfileFile ProfileFile::load(const QString& path) {
    if (path.isEmpty()) return {};  // no file found: Qt would complain of the empty name
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return fromBytes(file.readAll());
}

ProfileFile ProfileFile::fromBytes(const QByteArray& bytes) {
    ProfileFile profile;
    QByteArray data = bytes;
    // A file saved as UTF-8 is read as UTF-8 (and the station and doctor say so): read as
    // GBK its Chinese keys would be lost without a word.
    const bool utf8 = DetectConfigEncoding(data) == ConfigEncoding::Utf8;
    // The mark is dropped only after detection, which looks past it by itself; left in, it would
    // stop the first line from being read as a section or a key.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    const QString text = utf8 ? QString::fromUtf8(data) : fromGbk(data);
    QString section;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // Text after "]" is ignored, and a line with "[" but no "]" leaves the section as it
            // was.
            if (end > 0) section = line.mid(1, end - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line with no "=", or one that starts with "=", holds no key.
        if (eq <= 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                                  (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        const QString k = keyOf(section, line.left(eq));
        // A key written twice keeps its first value, even when its section header is repeated
        // later in the file.
        if (!profile.values_.contains(k)) profile.values_.insert(k, value);  // first one wins
    }
    return profile;
}

bool ProfileFile::contains(const QString& section, const QString& key) const {
    return values_.contains(keyOf(section, key));
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& fallback) const {
    return values_.value(keyOf(section, key), fallback);
}

int ProfileFile::readInteger(const QString& section, const QString& key, int fallback) const {
    int value = 0;
    const auto it = values_.constFind(keyOf(section, key));
    if (it == values_.cend() || !ParseProfileInteger(*it, &value)) return fallback;
    return value;
}

bool ParseProfileInteger(const QString& raw, int* value) {
    const QString text = raw.trimmed();
    bool ok = false;
    qlonglong n = 0;
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    if (digits.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        const QString hex = digits.mid(2);
        if (hex.isEmpty()) return false;
        for (QChar c : hex)
            if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return false;
        // toLongLong sets ok to false on overflow, for example with seventeen hex digits.
        n = hex.toLongLong(&ok, 16);
    } else {
        if (digits.isEmpty()) return false;
        for (QChar c : digits)
            if (c < u'0' || c > u'9') return false;
        n = digits.toLongLong(&ok, 10);
    }
    if (!ok) return false;
    const bool hex = digits.startsWith(u"0x"_s, Qt::CaseInsensitive);
    if (negative) n = -n;
    // Hex values may fill all 32 bits ("0xFFFFFFFF" is -1); decimals must fit a signed int.
    const qlonglong high = hex ? std::numeric_limits<quint32>::max() : std::numeric_limits<qint32>::max();
    if (n > high || n < std::numeric_limits<qint32>::min()) return false;
    *value = static_cast<int>(static_cast<qint32>(static_cast<quint32>(n)));
    return true;
}

}  // namespace servora
