#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dispatch/markjournal.h"
#include "dispatchvenue_fixture.h"
#include "platform/core/money.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

// What the journal holds is read back whole by the next program, item numbers beyond a
// double's precision included; the file goes with its last entry.
TEST(MarkJournal, KeepsPrintedGroupsAcrossARestartUntilTheyAreMarked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"state/servora-unmarked-01.json"_s);
    const PendingMark group{u"G:31"_s, u"31"_s, u"V01"_s, u"17"_s, u"01"_s, u"1001"_s, u"小李"_s,
                            {9007199254740993LL, 12}};
    const PendingMark lone{u"F:40"_s, {}, u"V02"_s, u"18"_s, u"01"_s, {}, {}, {40}};
    {
        MarkJournal journal(path);
        EXPECT_TRUE(journal.isEmpty());
        journal.add(group);
        journal.add(lone);
        journal.add(group);  // the same group again replaces its entry
    }
    {
        MarkJournal journal(path);
        ASSERT_EQ(journal.entries().size(), 2);
        EXPECT_EQ(journal.entries()[0], lone);
        EXPECT_EQ(journal.entries()[1], group);
        journal.remove(u"G:31"_s);
        journal.remove(u"G:99"_s);  // not there: nothing happens
    }
    {
        MarkJournal journal(path);
        ASSERT_EQ(journal.entries().size(), 1);
        journal.remove(u"F:40"_s);
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(MarkJournal(path).isEmpty());
}

// A journal the program cannot read starts empty and says why; one it cannot write keeps
// the entry in memory and says so.
TEST(MarkJournal, BrokenFilesAreReportedNotFatal) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(u"broken.json"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"unmarked\": [");
    file.close();
    MarkJournal journal(broken);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_FALSE(journal.loadError().isEmpty());

    // A state folder where a file stands in the way.
    QFile blocker(dir.filePath(u"state"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MarkJournal unwritable(dir.filePath(u"state/servora-unmarked-01.json"_s));
    const PendingMark mark{u"G:1"_s, u"1"_s, u"V01"_s, u"5"_s, u"01"_s, {}, {}, {1}};
    EXPECT_THROW(unwritable.add(mark), JournalError);
    ASSERT_EQ(unwritable.entries().size(), 1);
}

// The journal lives in [Station] StateDir, or beside the log files, one per print point.
TEST(MarkJournal, LivesInTheStateFolderOfThePrintPoint) {
    TestStation st;
    st.sys().PrintPointNo = u"02"_s;
    EXPECT_EQ(MarkJournal::pathFor(st.sys()), QDir(st.dir()).filePath(u"servora-unmarked-02.json"_s));
    st.sys().StateDir = u"/var/lib/servora"_s;
    EXPECT_EQ(MarkJournal::pathFor(st.sys()), u"/var/lib/servora/servora-unmarked-02.json"_s);
}

// A quantity beyond what an amount can hold is refused row by row: the row is named in
// the error file (its F_ID, column and value) and set aside on its own; nothing prints for
// it, nothing is marked, and it never comes out as another number.
TEST(DispatchQuantities, AQuantityBeyondTheRangeIsRefusedNotPrintedWrapped) {
    DispatchVenue v;
    const qint64 id = v.order({.group = 3, .groupCount = 1, .quantity = "1000000000000000"});
    EXPECT_NO_THROW(v.cycle.tick());
    EXPECT_FALSE(v.cycle.AutoPrintBusy);
    EXPECT_EQ(v.ticketsPrinted(), 0);
    EXPECT_EQ(v.folio(id, u"F_IfPrinted"_s).toInt(), 0);
    const QString named = u"点单项目 "_s + QString::number(id) + u" (百威啤酒) F_Quantity=1000000000000000 超出范围"_s;
    bool logged = false;
    for (const QString& line : ErrorLines(v.st.sys())) logged = logged || line.contains(named);
    EXPECT_TRUE(logged) << ErrorLines(v.st.sys()).join(u"\n"_s).toStdString();
    EXPECT_TRUE(v.cycle.statusText().contains(named)) << v.cycle.statusText().toStdString();
}
