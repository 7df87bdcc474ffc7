#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "dispatch/markjournal.h"

namespace servora {

class DispatchStatements;
class TSysset;

// The marking of printed groups: the journal of tickets the printer took (on disk, in the
// print point's state folder) and the one transaction that marks a group's items.
class GroupMarking {
public:
    explicit GroupMarking(TSysset& sys) : sys_(sys) {}

    // Called whenever the journal is opened (at the first use, and when the state folder
    // changed), to say what an unusable folder or a journal kept aside means.
    void setOnOpened(std::function<void(const MarkJournal&)> onOpened) { onOpened_ = std::move(onOpened); }
    // While the state folder's trouble is said elsewhere, a failed journal write is not
    // written to the day's error file again.
    void setFolderTroubleSaid(bool said) { folderTroubleSaid_ = said; }

    // The journal of the print point (read again when the state folder changed).
    MarkJournal& journal();
    // Notes a group whose ticket the printer took; a file that cannot be written is noted
    // in the day's error file (the group is held in memory all the same).
    void add(const PendingMark& mark);
    // Marks the group's items that are still unmarked, all or nothing; answers the items
    // another print point had marked already. Throws DbError.
    QList<qint64> mark(const DispatchStatements& statements, const PendingMark& mark);
    // The group is marked: out of the journal.
    void done(const QString& key);

private:
    TSysset& sys_;
    std::optional<MarkJournal> journal_;
    std::function<void(const MarkJournal&)> onOpened_;
    bool folderTroubleSaid_ = false;
};

}  // namespace servora
