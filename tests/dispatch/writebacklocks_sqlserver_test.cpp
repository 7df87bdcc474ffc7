// The dispatch tick's write-back against the venue's SQL Server through the real driver
// stack (the TDS stand-in on 127.0.0.1): a lock time-out and a deadlock leave the printed
// group in the journal, and it is marked once the server answers again.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dispatch/dispatchcycle.h"
#include "dispatch/markjournal.h"
#include "link/db/connection.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "support/recordingprompter.h"
#include "support/tdsstandin.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

TEST(WriteBackOnSqlServer, LockTimeOutAndDeadlockKeepTheGroupJournalledUntilTheServerAnswers) {
    QTemporaryDir state;
    TdsStandIn server;
    SystemClock clock;
    RecordingPrompter prompter;
    TSysset sys(clock, prompter);
    sys.LogDir = state.path();
    sys.StateDir = state.path();
    sys.PrintPointNo = u"01"_s;
    sys.venueDb.useOdbcString(server.odbcString());
    ASSERT_TRUE(sys.venueDb.open());
    server.answer(u"GetDate()"_s, {{{u"DataServerDate"_s, TdsType::DateTime}}, {{QDateTime(QDate(2026, 3, 14), QTime(20, 30))}}});
    server.answer(u"Update Folio"_s, {{}, {}, 2});

    const PendingMark mark{u"G:7"_s, u"7"_s, u"V01"_s, u"57"_s, u"01"_s, u"007"_s, u"张三"_s, {101, 102}};
    MarkJournal(MarkJournal::pathFor(sys)).add(mark);

    DispatchCycle cycle(sys);
    cycle.PrinterNos = {u"01"_s};
    server.failNext(u"Update Folio"_s, {TdsFaultKind::Error, {1222, 56, 16, u"Lock request time out period exceeded."_s}});
    server.failNext(u"Update Folio"_s, {TdsFaultKind::Error, {1205, 13, 13,
        u"Transaction (Process ID 57) was deadlocked on lock resources with another process and has been chosen as the deadlock victim. Rerun the transaction."_s}});
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_NO_THROW(cycle.tick());
        EXPECT_EQ(MarkJournal(MarkJournal::pathFor(sys)).entries(), QList<PendingMark>{mark});
        EXPECT_EQ(cycle.statusText(), u"数据库忙, 出品单已打印, 等待记录"_s);
        EXPECT_TRUE(sys.venueDb.isOpen());  // a lock is no lost link
        EXPECT_FALSE(sys.venueDb.inTransaction());
    }
    // Both refused attempts were rolled back on the server.
    EXPECT_GE(server.requestsWith(u"ROLLBACK"_s).size(), 2);

    server.clearRequests();
    cycle.tick();
    EXPECT_TRUE(MarkJournal(MarkJournal::pathFor(sys)).isEmpty());
    EXPECT_TRUE(cycle.statusText().isEmpty()) << cycle.statusText().toStdString();
    const QList<TdsRequest> updates = server.requestsWith(u"Update Folio"_s);
    ASSERT_FALSE(updates.isEmpty());
    // The items of the ticket go as whole numbers and the print group as the text it is.
    QStringList types;
    for (const tds::WireParam& p : updates.first().params) types << p.type + u'=' + p.value.toString();
    EXPECT_TRUE(types.join(u' ').contains(u"=101"_s)) << types.join(u' ').toStdString();
    for (const tds::WireParam& p : updates.first().params) {
        if (p.value.toString() == u"101"_s || p.value.toString() == u"102"_s) {
            EXPECT_TRUE(p.type == u"int"_s || p.type == u"bigint"_s) << p.type.toStdString();
        }
    }
    EXPECT_EQ(server.requestsWith(u"COMMIT TRAN"_s).size(), 1);
}
