#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

namespace servora {

class TSysset;

// A group whose ticket the printer took and whose items are not marked yet: what the
// write-back needs to mark them later without printing again.
struct PendingMark {
    QString key;           // "G:" + input group, or "F:" + F_ID of an item without one
    QString InputGroupID;  // empty for an item without a group
    QString RoomNo;
    QString PrintGroupID;
    QString PrintPointNo;
    QString RunnerNo;
    QString RunnerName;
    QList<qint64> itemIds;  // the items on the ticket

    bool operator==(const PendingMark&) const = default;
};

// The station's small journal of tickets printed but not yet marked in the venue database.
// It is a file in the station's state folder, written and synced to disk before a group's
// write-back begins and cleared after the write-back commits, so that a ticket the printer
// took is never printed again because the marking failed, not even across a crash or a
// power cut. Writes replace the file whole (written aside, synced, renamed), so a crash
// leaves the old journal or the new one, never half of one.
class MarkJournal {
public:
    // The journal file of the print point: [Station] StateDir (LogDir when empty).
    static QString pathFor(const TSysset& sys);

    // Reads the journal at `path`; a missing file is an empty journal. A file that cannot
    // be read or parsed is renamed aside (".corrupt-" and the time `now`), never deleted,
    // and the journal starts empty.
    explicit MarkJournal(QString path, const QDateTime& now = {});

    const QString& path() const { return path_; }
    const QList<PendingMark>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }
    // Why the file could not be read (then the journal starts empty), in words, with where
    // it was kept aside; or empty.
    const QString& loadError() const { return loadError_; }
    // Where an unreadable file was kept aside; empty when none was (or it could not move).
    const QString& keptAside() const { return keptAside_; }
    // Item numbers still legible in an unreadable file: tickets that may have gone out.
    const QList<qint64>& suspectItems() const { return suspectItems_; }

    // Adds (or replaces) the group's entry and syncs the file; throws JournalError when
    // the file cannot be written (the entry is kept in memory all the same).
    void add(const PendingMark& mark);
    // Drops the group's entry; the file goes when the last one does. Throws JournalError.
    void remove(const QString& key);

private:
    void save();
    void keepAside(const QString& what, const QByteArray& bytes, const QDateTime& now = {});

    QString path_;
    QList<PendingMark> entries_;
    QString loadError_;
    QString keptAside_;
    QList<qint64> suspectItems_;
};

// The item numbers legible in the "items" lists of a damaged journal.
QList<qint64> SalvageItemIds(const QByteArray& bytes);

class JournalError : public std::runtime_error {
public:
    explicit JournalError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace servora
