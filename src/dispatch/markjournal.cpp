/*
 * Keeps a JSON file of groups whose tickets printed but whose items are not yet marked. It holds
 * one file per print point. The constructor loads the file, or renames an unreadable one aside and
 * salvages item numbers from its bytes. add and remove change the in-memory list, then save writes
 * it through QSaveFile and syncs the folder. save deletes the file once the list is empty.
 */
#include "dispatch/markjournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Written into each file. Reading does not check it.
constexpr int kFormat = 1;

QJsonObject toJson(const PendingMark& mark) {
    QJsonArray ids;
    for (const qint64 id : mark.itemIds) ids.append(QString::number(id));
    return QJsonObject{{u"key"_s, mark.key},
                       {u"inputGroup"_s, mark.InputGroupID},
                       {u"room"_s, mark.RoomNo},
                       {u"printGroup"_s, mark.PrintGroupID},
                       {u"printPoint"_s, mark.PrintPointNo},
                       {u"runnerNo"_s, mark.RunnerNo},
                       {u"runnerName"_s, mark.RunnerName},
                       {u"items"_s, ids}};
}

PendingMark fromJson(const QJsonObject& o) {
    PendingMark mark;
    mark.key = o.value(u"key"_s).toString();
    mark.InputGroupID = o.value(u"inputGroup"_s).toString();
    mark.RoomNo = o.value(u"room"_s).toString();
    mark.PrintGroupID = o.value(u"printGroup"_s).toString();
    mark.PrintPointNo = o.value(u"printPoint"_s).toString();
    mark.RunnerNo = o.value(u"runnerNo"_s).toString();
    mark.RunnerName = o.value(u"runnerName"_s).toString();
    // Item numbers are kept as text: JSON numbers are doubles.
    for (const QJsonValue& id : o.value(u"items"_s).toArray()) {
        bool ok = false;
        // An id that does not parse as a whole number is skipped, not stored as 0.
        const qint64 n = id.toString().toLongLong(&ok);
        if (ok) mark.itemIds << n;
    }
    return mark;
}

// A rename is on disk only once its folder is synced.
void syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is left unsynced, with no error raised.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString MarkJournal::pathFor(const TSysset& sys) {
    // With both folders empty, QDir("") resolves the file name against the current directory.
    const QString dir = sys.StateDir.isEmpty() ? sys.LogDir : sys.StateDir;
    // One journal per print point: two print points may share a state folder.
    const QString point = sys.PrintPointNo.isEmpty() ? u"station"_s : sys.PrintPointNo;
    return QDir(dir).filePath(u"servora-unmarked-"_s + point + u".json"_s);
}

MarkJournal::MarkJournal(QString path, const QDateTime& now) : path_(std::move(path)) {
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        keepAside(u"无法读取"_s, {}, now);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        keepAside(u"已损坏"_s, bytes, now);
        return;
    }
    // A file without an "unmarked" array loads as an empty journal.
    for (const QJsonValue& v : doc.object().value(u"unmarked"_s).toArray()) {
        const PendingMark mark = fromJson(v.toObject());
        // Entries without a key or without items are dropped, since they could mark nothing.
        if (!mark.key.isEmpty() && !mark.itemIds.isEmpty()) entries_ << mark;
    }
}

void MarkJournal::keepAside(const QString& what, const QByteArray& bytes, const QDateTime& now) {
    // Never deleted: the IT person may still read which tickets it held. Renamed, so that
    // the next group's entry does not overwrite it.
    const QString aside = path_ + u".corrupt-"_s +
                          (now.isValid() ? now : QDateTime::currentDateTime()).toString(u"yyyyMMdd-hhmmss"_s);
    // If the rename fails, the unreadable file stays in place and keptAside is empty.
    const bool moved = QFile::rename(path_, aside);
    if (moved) syncFolder(QFileInfo(path_).absolutePath());
    keptAside_ = moved ? aside : QString();
    // A file that could not be opened passes no bytes here, so it yields no suspect items.
    suspectItems_ = SalvageItemIds(bytes);
    loadError_ = u"出品记录文件"_s + what + u": "_s + path_ +
                 (moved ? u", 已另存为 "_s + aside : u", 且无法改名另存"_s);
}

QList<qint64> SalvageItemIds(const QByteArray& bytes) {
    // Whatever survives of the "items" lists: the numbers inside them, as far as they go.
    QList<qint64> ids;
    // The closing bracket is optional, so a list cut off by a truncated file still yields the
    // numbers before the cut.
    static const QRegularExpression list(uR"re("items"\s*:\s*\[([^\]]*)\]?)re"_s);
    // Only quoted runs of 1 to 18 digits match, so every match fits in a qint64. For example, the
    // text "items": ["12", "7" gives 12 and 7.
    static const QRegularExpression number(uR"re("(\d{1,18})")re"_s);
    auto lists = list.globalMatch(QString::fromUtf8(bytes));
    while (lists.hasNext()) {
        auto numbers = number.globalMatch(lists.next().captured(1));
        while (numbers.hasNext()) {
            const qint64 id = numbers.next().captured(1).toLongLong();
            // Duplicates are dropped, and the order of first appearance is kept.
            if (!ids.contains(id)) ids << id;
        }
    }
    return ids;
}

void MarkJournal::add(const PendingMark& mark) {
    // A replaced entry moves to the end of the list.
    entries_.removeIf([&](const PendingMark& m) { return m.key == mark.key; });
    entries_ << mark;  // kept in memory even when the file cannot be written
    save();
}

void MarkJournal::remove(const QString& key) {
    // An unknown key writes nothing and throws nothing.
    if (entries_.removeIf([&](const PendingMark& m) { return m.key == key; }) == 0) return;
    save();
}

void MarkJournal::save() {
    const QFileInfo info(path_);
    // An empty journal is a missing file. Removal is synced like a rename, so a crash cannot bring
    // back the cleared entries.
    if (entries_.isEmpty()) {
        if (info.exists() && !QFile::remove(path_))
            throw JournalError(u"无法删除出品记录文件 "_s + path_);
        syncFolder(info.absolutePath());
        return;
    }
    QDir().mkpath(info.absolutePath());
    QJsonArray marks;
    for (const PendingMark& mark : std::as_const(entries_)) marks.append(toJson(mark));
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{u"format"_s, kFormat}, {u"unmarked"_s, marks}}).toJson();
    // QSaveFile writes aside and syncs the data before it renames the file into place.
    QSaveFile file(path_);
    // Failing here throws JournalError. The entries already changed in memory stay changed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw JournalError(u"无法写入出品记录文件 "_s + path_ + u": "_s + file.errorString());
    syncFolder(info.absolutePath());
}

}  // namespace servora
