#pragma once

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

    // The journal of the print point (read again when the state folder changed).
    MarkJournal& journal();
    // Notes a group whose ticket the printer took; a file that cannot be written is noted
    // in the day's error file (the group is held in memory all the same).
    void add(const PendingMark& mark);
    // Marks the group's items, all or nothing; throws DbError.
    void mark(const DispatchStatements& statements, const PendingMark& mark);
    // The group is marked: out of the journal.
    void done(const QString& key);

private:
    TSysset& sys_;
    std::optional<MarkJournal> journal_;
};

}  // namespace servora
