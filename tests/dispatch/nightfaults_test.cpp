/*
 * Runs a table of night faults against a print point on a venue file, building a fresh Night for
 * each row and checking what the status bar, the console, the day's error file and the accepted
 * tickets show while the fault lasts and after it. Night extends DispatchVenue with a second room,
 * a runner with a card, a console fed by stallReasonChanged and fault injection through
 * VenueFaults. FaultRow pairs a setup with expectations during the fault, an optional afterwards
 * step, expectations after it and a last check. Because the same station carries on through
 * afterwards, printedInAll includes what already printed during the fault.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "dispatch/dispatchcycle.h"
#include "dispatch/markjournal.h"
#include "dispatchvenue_fixture.h"
#include "ticket_fixture.h"
#include "venuefaults_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

using Fault = VenueFaults::Fault;
using Moment = VenueFaults::Moment;

// A print point on a venue file, as an unattended station runs it: what its console
// prints (the stall reasons as they change), its status bar (statusText), its day's
// error file and the tickets its printer accepted.
class Night : public DispatchVenue {
public:
    // The comma operator runs VenueFaults::install() before the DispatchVenue base is built and
    // then passes Storage::File as the base's argument.
    Night() : DispatchVenue((VenueFaults::install(), TestStation::Storage::File)) {
        // The journal path follows StateDir, so each Night keeps its journal inside its own
        // station folder.
        st.sys().StateDir = st.dir() + u"/state"_s;
        addRoom(u"V02"_s);
        openMaster(u"M2"_s, u"V02"_s);
        addRunner(u"10001"_s, u"王五"_s, u"0000010001"_s);
        // Empty reasons are dropped, so a stall clearing adds no console line; the test expects
        // exactly one console line for each fault.
        QObject::connect(&cycle, &DispatchCycle::stallReasonChanged, &cycle, [this](const QString& text) {
            if (!text.isEmpty()) console << text;
        });
    }

    // Each call builds a new VenueFaults on the database file, replacing any earlier one, and arms
    // the fault at once.
    void inject(Fault fault) {
        faults = std::make_unique<VenueFaults>(st.databasePath());
        faults->arm(st.db(), fault, Moment::Now);
    }
    // Call only after inject: faults stays null until then.
    void recover() { faults->recover(); }
    // The item names on every accepted ticket, one list per ticket.
    QList<QStringList> tickets() const {
        // Only documents in the Ended state count, so a ticket the printer refused is not listed.
        QList<QStringList> result;
        for (qsizetype doc = 0; doc < canvas.documents.size(); ++doc) {
            if (canvas.documents[doc].state != RecordingCanvas::DocState::Ended) continue;
            QStringList names;
            // Names are tested in this fixed order, so a list follows it and not the order on the
            // ticket; a ticket holding 绿茶 and 百威啤酒 gives {百威啤酒, 绿茶}.
            for (const QString& name : {u"百威啤酒"_s, u"果盘"_s, u"绿茶"_s, u"可乐"_s, u"薯条"_s})
                if (ticketHas(int(doc), name)) names << name;
            result << names;
        }
        return result;
    }
    QStringList errorFile() { return ErrorLines(st.sys()); }
    int marked(qint64 id) { return folio(id, u"F_IfPrinted"_s).toInt(); }
    // Moves only the station clock; later(61) adds 61000 ms, past the minute after which a
    // set-aside row is read again.
    void later(int seconds) { st.clock().advanceMs(seconds * 1000); }

    std::unique_ptr<VenueFaults> faults;
    QStringList console;
    // Rows the case keeps an eye on.
    qint64 a = 0, b = 0, c = 0, d = 0;
};

// One fault of a busy night: what was done to the station, and what its status bar, its
// console and its error file said about it, and what printed, while it lasted and after.
struct FaultRow {
    // Row label, shown through SCOPED_TRACE when an expectation fails.
    const char* injected;
    std::function<void(Night&)> setUp;
    // The status bar and the console (one line) while it lasts; "%a".."%d" stand for the rows'
    // F_ID. Empty: nothing said.
    QString says;
    // Lines of the day's error file while it lasts, and a text one of them holds.
    int errorLines;
    QString errorSays;
    QList<QStringList> printed;
    // The fault mended (or more work) and a few ticks more; then what printed in all and
    // what the status bar says.
    std::function<void(Night&)> afterwards;
    QList<QStringList> printedInAll;
    QString saysAfterwards;
    std::function<void(Night&)> check;
};

// text is a copy, edited in place; with a=42, "%a" becomes "42". "%j" is left for the caller.
QString withRows(QString text, const Night& n) {
    return text.replace(u"%a"_s, QString::number(n.a))
        .replace(u"%b"_s, QString::number(n.b))
        .replace(u"%c"_s, QString::number(n.c))
        .replace(u"%d"_s, QString::number(n.d));
}

// Requires a card for the runner and scripts one swipe of the card Night gave runner 10001.
void useRunnerCards(Night& n) {
    n.st.sys().TransNeedCard = true;
    n.presenter.script = {ScriptedPresenter::swipe(u"0000010001"_s)};
}

const QList<FaultRow>& faultRows() {
    // Built once on first call; each lambda gets its Night as an argument, so the rows can be
    // shared by every run.
    static const QList<FaultRow> rows = {
        {"one quantity of inf in a group of three; another room's group waits behind it",
         [](Night& n) {
             n.a = n.order({.group = 1, .groupCount = 3, .name = u"百威啤酒"_s});
             n.b = n.order({.group = 1, .groupCount = 3, .name = u"果盘"_s});
             n.c = n.order({.group = 1, .groupCount = 3, .name = u"绿茶"_s});
             n.d = n.order({.masterId = u"M2"_s, .group = 2, .groupCount = 1, .name = u"可乐"_s});
             // 1e999 is beyond a double's range and reads back as infinity, which the expected
             // text writes "inf".
             n.st.exec(u"update Folio set F_Quantity=1e999 where F_ID=?"_s, {n.b});
             // a and c still print together as one ticket without b, and M2's group is not held
             // back by it.
             n.ticks(3);
         },
         u"点单项目 %b (果盘) F_Quantity=inf 超出范围, 已单独搁置"_s, 1, u"点单项目 %b (果盘) F_Quantity=inf"_s,
         {{u"百威啤酒"_s, u"绿茶"_s}, {u"可乐"_s}},
         // A minute later it is read again, still bad: set aside again, not reported again.
         [](Night& n) {
             // Past the minute, b is read again and set aside again, but the error file must still
             // hold one line.
             n.later(61);
             n.ticks(2);
         },
         {{u"百威啤酒"_s, u"绿茶"_s}, {u"可乐"_s}}, u"点单项目 %b (果盘) F_Quantity=inf 超出范围, 已单独搁置"_s,
         [](Night& n) {
             EXPECT_EQ(n.marked(n.a), 1);
             EXPECT_EQ(n.marked(n.b), 0);
             EXPECT_EQ(n.marked(n.c), 1);
             EXPECT_EQ(n.marked(n.d), 1);
             EXPECT_EQ(n.errorFile().size(), 1);
         }},
        {"a price beyond range alone in its group spoils the room's bill; the room's next group is innocent",
         [](Night& n) {
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"果盘"_s});
             n.b = n.order({.group = 2, .groupCount = 1, .name = u"百威啤酒"_s});
             // 1e300 fits in a double but not in an amount, so the row is refused.
             n.st.exec(u"update Folio set F_Price=1e300 where F_ID=?"_s, {n.a});
             n.ticks(3);
         },
         u"点单项目 %a (果盘) F_Price=1e+300 超出范围, 已单独搁置"_s, 1, u"F_Price=1e+300"_s,
         {{u"百威啤酒"_s}},
         // Mended at the terminal: it goes out when its minute is over.
         [](Night& n) {
             // Once mended and past its minute, the row prints as its own ticket after the
             // innocent group.
             n.st.exec(u"update Folio set F_Price=30 where F_ID=?"_s, {n.a});
             n.later(61);
             n.ticks(2);
         },
         {{u"百威啤酒"_s}, {u"果盘"_s}}, QString(), nullptr},
        {"another program holds the write lock while a group waits and nothing printed yet",
         [](Night& n) {
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             n.inject(Fault::LockHeld);
             n.ticks(3);
         },
         u"数据库忙, 稍后重试"_s, 1, u"数据库忙, 稍后重试"_s, {},
         [](Night& n) {
             n.recover();
             n.ticks(2);
         },
         {{u"百威啤酒"_s}}, QString(),
         [](Night& n) {
             const QStringList lines = n.errorFile();
             // One line for the lock and a second once the database is back, so recovery is
             // reported once too.
             ASSERT_EQ(lines.size(), 2) << lines.join(u"\n"_s).toStdString();
             EXPECT_TRUE(lines[1].contains(u"数据库已恢复"_s)) << lines[1].toStdString();
         }},
        {"the write lock held over a group still waiting for its rest: the waiting ticks do not end the fault",
         [](Night& n) {
             n.a = n.order({.group = 1, .groupCount = 2, .name = u"百威啤酒"_s});
             n.inject(Fault::LockHeld);
             n.ticks(25);  // the group goes after ten waits, meets the lock, and waits again
         },
         u"数据库忙, 稍后重试"_s, 1, u"数据库忙, 稍后重试"_s, {},
         [](Night& n) {
             n.recover();
             n.ticks(12);
         },
         {{u"百威啤酒"_s}}, QString(),
         [](Night& n) {
             const QStringList lines = n.errorFile();
             ASSERT_EQ(lines.size(), 2) << lines.join(u"\n"_s).toStdString();
             EXPECT_TRUE(lines[1].contains(u"数据库已恢复"_s)) << lines[1].toStdString();
         }},
        {"the disk is full while a group waits and nothing printed yet",
         [](Night& n) {
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             n.inject(Fault::DiskFull);
             n.ticks(3);
         },
         u"磁盘已满, 稍后重试"_s, 1, u"磁盘已满, 稍后重试"_s, {},
         [](Night& n) {
             n.recover();
             n.ticks(2);
         },
         {{u"百威啤酒"_s}}, QString(),
         [](Night& n) { EXPECT_EQ(n.errorFile().size(), 2) << n.errorFile().join(u"\n"_s).toStdString(); }},
        {"the last run left a damaged journal",
         [](Night& n) {
             QDir().mkpath(n.st.sys().StateDir);
             QFile file(MarkJournal::pathFor(n.st.sys()));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // Truncated JSON naming item 101, which the expected message warns may print again.
             file.write(R"({"unmarked":[{"key":"G:9","items":["101")");
             file.close();
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             // Reopened after the damaged file is written, so this is the file the cycle reads.
             n.cycle.openJournal();
             n.ticks(2);
         },
         u"出品记录文件已损坏: %j, 已另存为 %j.corrupt-20260314-203000; 项目 101 的出品单可能再打一次, 请核对后再出品"_s,
         1, u"已另存为"_s, {{u"百威啤酒"_s}}, nullptr, {{u"百威啤酒"_s}},
         u"出品记录文件已损坏"_s,
         [](Night& n) {
             // The damaged file is kept under the suffix the expected message names, and the group
             // is still marked.
             EXPECT_TRUE(QFile::exists(MarkJournal::pathFor(n.st.sys()) + u".corrupt-20260314-203000"_s));
             EXPECT_EQ(n.marked(n.a), 1);
         }},
        {"the state folder is a plain file",
         [](Night& n) {
             const QString file = n.st.dir() + u"/not-a-folder"_s;
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             // StateDir points at a plain file, so no journal can be kept; tickets must still
             // print and the fault must stay on the status bar afterwards.
             n.st.sys().StateDir = file;
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             n.b = n.order({.group = 2, .groupCount = 1, .name = u"可乐"_s});
             n.cycle.openJournal();
             n.ticks(3);
         },
         u"不是文件夹, 出品单照常打印"_s, 1, u"不是文件夹"_s, {{u"百威啤酒"_s}, {u"可乐"_s}}, nullptr,
         {{u"百威啤酒"_s}, {u"可乐"_s}}, u"不是文件夹"_s, nullptr},
        {"the runner's card is refused: uncollected money over its limit",
         [](Night& n) {
             useRunnerCards(n);
             // Lowers the runner's limit below the uncollected money, so the card is refused and
             // nothing prints.
             n.st.exec(u"update Clerk set C_CreditMoney=5 where C_No='10001'"_s);
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             n.ticks(3);
         },
         u"传菜卡被拒: 未清帐金额已超出传菜限额"_s, 0, QString(), {},
         [](Night& n) {
             // Raising the limit again lets the waiting group print on the next tick.
             n.st.exec(u"update Clerk set C_CreditMoney=1000 where C_No='10001'"_s);
             n.ticks(1);
         },
         {{u"百威啤酒"_s}}, QString(), nullptr},
        {"another print point takes the group while the window waits for the card",
         [](Night& n) {
             useRunnerCards(n);
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             // onShow runs at each showing; only the first marks the row for print point 03, as if
             // taken while the window waits for the card.
             n.presenter.onShow = [&n](SelectPrint&) {
                 if (n.presenter.shown == 1)
                     n.st.exec(u"update Folio set F_IfPrinted=1, F_OutPrintSetNo='03', F_PrintGroupID='8' "
                               u"where F_ID=?"_s, {n.a});
             };
             n.ticks(2);
         },
         QString(), 0, QString(), {},
         [](Night& n) {
             n.b = n.order({.group = 2, .groupCount = 1, .name = u"可乐"_s});
             n.ticks(1);
         },
         {{u"可乐"_s}}, QString(),
         [](Night& n) {
             // The emptied group used up no number: the next ticket is the day's first.
             EXPECT_EQ(n.folio(n.b, u"F_PrintGroupID"_s).toString(), u"1"_s);
             EXPECT_EQ(n.folio(n.a, u"F_OutPrintSetNo"_s).toString(), u"03"_s);
         }},
        {"a group whose print failed is taken by another print point: its number goes on",
         [](Night& n) {
             n.a = n.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
             // Two ticks with the printer out of paper, then the printer is restored and print
             // point 03 marks the row.
             n.canvas.refuseWith = PrinterFault::PaperOut;
             n.ticks(2);
             n.canvas.refuseWith.reset();
             n.st.exec(u"update Folio set F_IfPrinted=1, F_OutPrintSetNo='03' where F_ID=?"_s, {n.a});
         },
         QString(), -1, QString(), {},
         [](Night& n) {
             n.b = n.order({.group = 2, .groupCount = 1, .name = u"可乐"_s});
             n.c = n.order({.group = 3, .groupCount = 1, .name = u"绿茶"_s});
             n.ticks(2);
         },
         {{u"可乐"_s}, {u"绿茶"_s}}, QString(),
         [](Night& n) {
             // The next groups take 1 and 2, so the failed print left no gap in the numbering.
             EXPECT_EQ(n.folio(n.b, u"F_PrintGroupID"_s).toString(), u"1"_s);
             EXPECT_EQ(n.folio(n.c, u"F_PrintGroupID"_s).toString(), u"2"_s);
         }},
        {"another print point marks one row between our ticket and our write-back",
         [](Night& n) {
             n.st.sys().PrintMode = 1;
             n.st.sys().ManuSelectMode = 1;  // printed first, then shown
             n.a = n.order({.group = 1, .groupCount = 2, .name = u"百威啤酒"_s});
             n.b = n.order({.group = 1, .groupCount = 2, .name = u"薯条"_s});
             // Marks b for print point 03 after our ticket printed but before our write-back, so
             // only a takes our mark.
             n.presenter.onShow = [&n](SelectPrint&) {
                 n.st.exec(u"update Folio set F_IfPrinted=1, F_OutPrintSetNo='03', F_PrintGroupID='77' "
                           u"where F_ID=?"_s, {n.b});
             };
             n.ticks(2);
         },
         QString(), 1, u"项目 %b 已被其他出品点出品并记录, 本点未重复记录"_s, {{u"百威啤酒"_s, u"薯条"_s}},
         nullptr, {{u"百威啤酒"_s, u"薯条"_s}}, QString(),
         [](Night& n) {
             // a carries our print point, while b keeps the other point's number and group, which
             // our write-back must not overwrite.
             EXPECT_EQ(n.folio(n.a, u"F_OutPrintSetNo"_s).toString(), u"01"_s);
             EXPECT_EQ(n.folio(n.b, u"F_OutPrintSetNo"_s).toString(), u"03"_s);
             EXPECT_EQ(n.folio(n.b, u"F_PrintGroupID"_s).toString(), u"77"_s);
         }},
    };
    return rows;
}

}  // namespace

TEST(NightFaults, EachFaultIsSaidOnceWhereStaffLookAndTheRestPrints) {
    for (const FaultRow& row : faultRows()) {
        SCOPED_TRACE(row.injected);
        // A fresh Night for each row, so no fault, journal or ticket carries over from the row
        // before.
        Night n;
        row.setUp(n);
        QString says = withRows(row.says, n);
        // "%j" is replaced only in says, with the journal path of this station.
        says.replace(u"%j"_s, MarkJournal::pathFor(n.st.sys()));
        const QString status = n.cycle.statusText();
        const QStringList errors = n.errorFile();
        // Everything staff would see, attached to each failing expectation below.
        const std::string shown = "status: " + status.toStdString() + "\nconsole: " +
                                  n.console.join(u" | "_s).toStdString() + "\nerror file:\n" +
                                  errors.join(u"\n"_s).toStdString();
        // An empty says means silence: nothing on the status bar and nothing on the console.
        if (says.isEmpty()) {
            EXPECT_TRUE(status.isEmpty()) << shown;
            EXPECT_TRUE(n.console.isEmpty()) << shown;
        } else {
            EXPECT_TRUE(status.contains(says)) << shown;
            // The stall reason must carry the same text as the status bar.
            EXPECT_TRUE(n.cycle.stallReason().contains(says)) << shown;
            // The console said it once, from the first tick it held.
            ASSERT_EQ(n.console.size(), 1) << shown;
            EXPECT_TRUE(n.console[0].contains(says)) << shown;
        }
        if (row.errorLines >= 0) {
            EXPECT_EQ(errors.size(), row.errorLines) << shown;
        }
        if (!row.errorSays.isEmpty()) {
            const QString text = withRows(row.errorSays, n);
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString& l) { return l.contains(text); }))
                << shown;
        }
        // Tickets while the fault lasts, compared as lists of item names.
        EXPECT_EQ(n.tickets(), row.printed) << shown;
        if (row.afterwards) row.afterwards(n);
        // Compared again after afterwards, on the same station, so this also counts what printed
        // during the fault.
        EXPECT_EQ(n.tickets(), row.printedInAll) << shown;
        const QString after = withRows(row.saysAfterwards, n);
        // An empty saysAfterwards means the status bar must have cleared.
        if (after.isEmpty())
            EXPECT_TRUE(n.cycle.statusText().isEmpty()) << n.cycle.statusText().toStdString();
        else
            EXPECT_TRUE(n.cycle.statusText().contains(after)) << n.cycle.statusText().toStdString();
        if (row.check) row.check(n);
    }
}
