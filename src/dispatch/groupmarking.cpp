#include "dispatch/groupmarking.h"

#include "dispatch/dispatchstatements.h"
#include "dispatch/dispatchtime.h"
#include "link/connection.h"
#include "link/query.h"
#include "link/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

MarkJournal& GroupMarking::journal() {
    const QString path = MarkJournal::pathFor(sys_);
    if (!journal_ || journal_->path() != path) {
        journal_.emplace(path);
        if (!journal_->loadError().isEmpty())
            AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                            u"无法读取出品记录文件 "_s + path + u": "_s + journal_->loadError());
    }
    return *journal_;
}

void GroupMarking::add(const PendingMark& mark) {
    try {
        journal().add(mark);
    } catch (const JournalError& e) {
        // Held in memory all the same; only a crash before the marking would print it again.
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, e.text());
    }
}

void GroupMarking::mark(const DispatchStatements& statements, const PendingMark& mark) {
    const DispatchStatements::Runner runner{mark.PrintGroupID, mark.RunnerNo, mark.RunnerName};
    const QList<SqlPart> writes = statements.writeBack(mark.itemIds, runner, mark.PrintPointNo,
                                                       [this] { return ServerNowText(sys_); });
    DbConnection& db = sys_.acOkSys;
    Transaction transaction(db);
    for (const SqlPart& write : writes) {
        SqlQuery q(db, write.text);
        write.bindTo(q);
        q.exec();
    }
    transaction.commit();
}

void GroupMarking::done(const QString& key) {
    try {
        journal().remove(key);
    } catch (const JournalError& e) {
        // Marked all the same; after a restart the group would only be marked once more.
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, e.text());
    }
}

}  // namespace servora
