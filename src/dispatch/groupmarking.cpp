/*
 * Keeps the on-disk journal of groups whose tickets the printer took and runs the database marking
 * of those groups. A caller adds a mark, marks it in one transaction, then calls done to drop it;
 * journal failures are only logged.
 */
#include "dispatch/groupmarking.h"

#include "dispatch/dispatchstatements.h"
#include "dispatch/dispatchtime.h"
#include "dispatch/takenrows.h"
#include "link/db/connection.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

MarkJournal& GroupMarking::journal() {
    const QString path = MarkJournal::pathFor(sys_);
    // Reopened whenever the state folder's path changes; a set onOpened callback then takes over
    // reporting load errors.
    if (!journal_ || journal_->path() != path) {
        journal_.emplace(path, sys_.clock().now());
        if (onOpened_) {
            onOpened_(*journal_);
        } else if (!journal_->loadError().isEmpty()) {
            AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                            journal_->loadError());
        }
    }
    return *journal_;
}

void GroupMarking::add(const PendingMark& mark) {
    try {
        journal().add(mark);
    } catch (const JournalError& e) {
        // Held in memory all the same; only a crash before the marking would print it again.
        if (!folderTroubleSaid_) AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, e.text());
    }
}

QList<qint64> GroupMarking::mark(const DispatchStatements& statements, const PendingMark& mark) {
    const DispatchStatements::Runner runner{mark.PrintGroupID, mark.RunnerNo, mark.RunnerName};
    const QList<SqlPart> writes = statements.writeBack(mark.itemIds, runner, mark.PrintPointNo,
                                                       [this] { return ServerNowText(sys_); });
    DbConnection& db = sys_.venueDb;
    Transaction transaction(db);
    // Taken items are read inside the same transaction as the writes, and commit is reached only
    // when every write succeeded.
    const QList<qint64> taken = ReadTakenItems(db, statements, mark);
    for (const SqlPart& write : writes) {
        SqlQuery q(db, write.text);
        write.bindTo(q);
        q.exec();
    }
    transaction.commit();
    return taken;
}

void GroupMarking::done(const QString& key) {
    try {
        journal().remove(key);
    } catch (const JournalError& e) {
        // Marked all the same; after a restart the group would only be marked once more.
        if (!folderTroubleSaid_) AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, e.text());
    }
}

}  // namespace servora
