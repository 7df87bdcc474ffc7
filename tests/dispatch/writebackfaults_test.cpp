#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QSqlDriver>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <memory>

#include "dispatch/dispatchcycle.h"
#include "dispatch/markjournal.h"
#include "dispatchvenue_fixture.h"
#include "link/db/linkhealer.h"
#include "ticket_fixture.h"
#include "support/eventlooplag.h"
#include "venuefaults_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

using Fault = VenueFaults::Fault;
using Moment = VenueFaults::Moment;

const char* faultName(Fault f) {
    switch (f) {
        // Before the print and when the printer took the ticket another program holds the
        // write lock for real; at the marking statement and its COMMIT the station's own
        // transaction already has it, and the row stands for a lock timeout on the venue's
        // server (SQL Server's 1222), given by the file layer as BUSY.
        case Fault::LockHeld: return "lock held (at the marking: lock timeout)";
        case Fault::DiskFull: return "disk full";
        case Fault::IoError: return "I/O error";
        case Fault::LinkClosed: return "link closed";
    }
    return "";
}

const char* momentName(Moment m) {
    switch (m) {
        case Moment::Now: return "before print";
        case Moment::PrinterAccepted: return "printer accepted";
        case Moment::WriteBackStatement: return "write-back statement";
        case Moment::Commit: return "COMMIT";
    }
    return "";
}

// A station on a venue file with two groups waiting, its ticks driven by a timer on a real
// event loop (as the main window's are), the link healer running, and a watch on how long
// the loop ever stands still.
class FaultRun {
public:
    FaultRun() : v((VenueFaults::install(), TestStation::Storage::File)), healer(v.st.sys(), ReconnectSchedule{50, 200, 20}) {
        TSysset& sys = v.st.sys();
        sys.StateDir = v.st.dir() + u"/state"_s;
        // Every committed marking of an item leaves a row: marked once means one row.
        v.st.exec(u"create table MarkLog (F_ID integer)"_s);
        v.st.exec(u"create trigger MarkCount after update of F_IfPrinted on Folio "
                  u"when new.F_IfPrinted=1 begin insert into MarkLog values (new.F_ID); end"_s);
        first = v.order({.group = 1, .groupCount = 1, .name = u"百威啤酒"_s});
        second = v.order({.group = 2, .groupCount = 1, .name = u"果盘"_s});
        startStation();
    }

    // The station program starting: a new cycle on the state folder it left.
    void startStation() {
        cycle = std::make_unique<DispatchCycle>(v.st.sys());
        cycle->setTicketOutput(v.output);
        cycle->setPresenter(&v.presenter);
        cycle->setWait([](int) {});
        cycle->PrinterNos = {u"01"_s};
        QObject::connect(cycle.get(), &DispatchCycle::databaseFaultChanged, cycle.get(),
                         [this](const QString& text) { faultTexts << text; });
        QObject::connect(cycle.get(), &DispatchCycle::setAsideChanged, cycle.get(),
                         [this](const QString& text) { setAsideTexts << text; });
    }

    // The process killed: what it held in memory and its open transaction are gone, and
    // nothing more reaches the file (no checkpoint on the way out, as after kill -9).
    void kill() {
        cycle.reset();
        const QVariant handle = v.st.db().database().driver()->handle();
        if (sqlite3* h = *static_cast<sqlite3* const*>(handle.constData()))
            sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        v.st.db().close();
    }

    // Accepted tickets naming the item.
    int printed(const QString& name) const {
        int n = 0;
        for (qsizetype d = 0; d < v.canvas.documents.size(); ++d)
            if (v.canvas.documents[d].state == RecordingCanvas::DocState::Ended && v.ticketHas(int(d), name)) ++n;
        return n;
    }
    int marks(qint64 id) { return v.st.scalar(u"select count(*) from MarkLog where F_ID=?"_s, {id}).toInt(); }
    bool allMarked() {
        return v.st.scalar(u"select count(*) from Folio where F_IfPrinted=1 and F_ID in (?,?)"_s,
                           {first, second})
                   .toInt() == 2;
    }

    // Runs the row: the fault begins at its moment, lasts three ticks (or the station is
    // killed at the first and started again once the database is fine), then everything
    // recovers; ends when both groups are marked and nothing waits in the journal.
    bool run(Fault fault, Moment moment, bool restart) {
        VenueFaults faults(v.st.databasePath());
        healer.start();
        faults.arm(v.st.db(), fault, moment, [this] { return v.canvas.calls.contains(u"endDoc"_s); });
        QEventLoop loop;
        int faultyTicks = 0;
        bool recovered = false;
        bool done = false;
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (!recovered && faults.started() && ++faultyTicks > (restart ? 1 : 3)) {
                if (restart) kill();
                faults.recover();
                recovered = true;
                if (restart) {
                    QString error;
                    EXPECT_TRUE(v.st.db().open(&error)) << error.toStdString();
                    startStation();
                }
            }
            try {
                cycle->tick();
            } catch (const std::exception&) {
                ++reported;  // what the general error report would show
            }
            if (recovered && v.st.db().isOpen() && cycle->unmarkedGroups().isEmpty() && allMarked()) {
                done = true;
                loop.quit();
            }
        });
        EventLoopLag lag;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        tick.start();
        lag.start();
        loop.exec();
        lag.stop();
        longestStallMs = lag.longestMs();
        blockedShare = lag.blockedShare();
        healer.stop();
        return done;
    }

    DispatchVenue v;
    LinkHealer healer;
    std::unique_ptr<DispatchCycle> cycle;
    qint64 first = 0;
    qint64 second = 0;
    QStringList faultTexts;
    QStringList setAsideTexts;
    int reported = 0;
    qint64 longestStallMs = 0;
    double blockedShare = 0;
};

// The statement the fault stopped, as the day's error file names it ("[语句: COMMIT]").
QString failedStatement(TSysset& sys) {
    for (const QString& line : ErrorLines(sys)) {
        const qsizetype at = line.indexOf(u"[语句: "_s);
        if (at >= 0) return line.mid(at + 5).chopped(1);
    }
    return {};
}

void runTable(bool restart) {
    for (const Moment moment : {Moment::Now, Moment::PrinterAccepted, Moment::WriteBackStatement, Moment::Commit}) {
        for (const Fault fault : {Fault::LockHeld, Fault::DiskFull, Fault::IoError, Fault::LinkClosed}) {
            SCOPED_TRACE(std::string(momentName(moment)) + " x " + faultName(fault));
            FaultRun r;
            ASSERT_TRUE(r.run(fault, moment, restart)) << "never finished; faults shown: "
                                                      << r.faultTexts.join(u" | "_s).toStdString() << "\n"
                                                      << ErrorLines(r.v.st.sys()).join(u"\n"_s).toStdString();
            EXPECT_EQ(r.printed(u"百威啤酒"_s), 1);
            EXPECT_EQ(r.printed(u"果盘"_s), 1);
            EXPECT_EQ(r.marks(r.first), 1);
            EXPECT_EQ(r.marks(r.second), 1);
            // A database fault never sets a group aside.
            for (const QString& text : std::as_const(r.setAsideTexts)) EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            for (const QString& line : ErrorLines(r.v.st.sys()))
                EXPECT_FALSE(line.contains(u"数据有误"_s) || line.contains(u"无法出品"_s)) << line.toStdString();
            EXPECT_LT(r.longestStallMs, 2000) << ErrorLines(r.v.st.sys()).join(u"\n"_s).toStdString();
            // Which statement the fault stopped. On the embedded venue (WAL) nothing reaches
            // the file before COMMIT, so a disk, I/O or link fault begun when the printer
            // took the ticket or at the marking statement stops the same COMMIT as one begun
            // there: one path, asserted as such. Only the lock held by another program at
            // "printer accepted" stops the marking's BEGIN IMMEDIATE. Before the print the
            // fault stops the print group counter's own transaction, and the status says
            // that nothing printed yet.
            const QString statement = failedStatement(r.v.st.sys());
            if (moment == Moment::Now && fault == Fault::LinkClosed) {
                // A lost link closes the connection for the healer: no statement to name.
                EXPECT_TRUE(statement.isEmpty()) << statement.toStdString();
            } else if (moment == Moment::Now) {
                EXPECT_EQ(statement, fault == Fault::LockHeld ? u"BEGIN IMMEDIATE"_s : u"COMMIT"_s);
                bool retry = false;
                for (const QString& text : std::as_const(r.faultTexts)) {
                    EXPECT_FALSE(text.contains(u"出品单已打印"_s)) << text.toStdString();
                    retry = retry || text.contains(u"稍后重试"_s);
                }
                EXPECT_TRUE(retry) << r.faultTexts.join(u" | "_s).toStdString();
            } else if (moment == Moment::PrinterAccepted && fault == Fault::LockHeld)
                EXPECT_EQ(statement, u"BEGIN IMMEDIATE"_s);
            else
                EXPECT_EQ(statement, u"COMMIT"_s);
            // The loop that runs the ticks is blocked by their bounded waits only: measured
            // as a share of the run, never the whole of it.
            ::testing::Test::RecordProperty("blocked_share_percent", static_cast<int>(r.blockedShare * 100));
            EXPECT_LT(r.blockedShare, 0.995);
            EXPECT_FALSE(QFile::exists(MarkJournal::pathFor(r.v.st.sys())));
            // The fault did bite: noted in the day's error file.
            EXPECT_FALSE(ErrorLines(r.v.st.sys()).isEmpty());
            // A ticket out and its marking held up says so in the status bar.
            if (moment != Moment::Now) {
                bool waiting = false;
                for (const QString& text : std::as_const(r.faultTexts))
                    waiting = waiting || text.contains(u"出品单已打印, 等待记录"_s);
                EXPECT_TRUE(waiting) << r.faultTexts.join(u" | "_s).toStdString() << "\n"
                                     << ErrorLines(r.v.st.sys()).join(u"\n"_s).toStdString();
            }
            if (r.cycle) {
                EXPECT_TRUE(r.cycle->databaseFaultText().isEmpty()) << r.cycle->databaseFaultText().toStdString();
            }
        }
    }
}

}  // namespace

// The database fails at each step of a group's way while the station runs on, and recovers.
TEST(DispatchFaults, RecoveringWhileRunningPrintsAndMarksEachGroupOnce) { runTable(false); }

// The database fails at each step and the station is killed there, then started again on
// the same state folder once the database is fine.
TEST(DispatchFaults, RestartAfterAKillPrintsAndMarksEachGroupOnce) { runTable(true); }
