#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "dispatch/badrows.h"
#include "dispatch/badrowshelf.h"
#include "dispatch/dispatchstatements.h"
#include "dispatch/groupprint.h"
#include "dispatch/dispatchfaultnotice.h"
#include "dispatch/groupmarking.h"
#include "dispatch/heldnumbers.h"
#include "dispatch/markjournal.h"
#include "link/db/dberror.h"
#include "dispatch/selectprint.h"
#include "dispatch/setasidegroups.h"
#include "dispatch/stallreasons.h"

namespace servora {

class TSysset;

// One item of a dispatched group, as its ticket showed it.
struct DispatchedItem {
    QString name;
    QString quantity;  // exact decimal text ("2", "-1", "0.5")
    QString unit;
};

// One group that went out: what an unattended station reports per line and what the
// service-speed log keeps. Times are the server's clock, to the second; one that is not
// known (a group marked after a restart from the journal, no runner's card) is invalid.
struct DispatchedGroupInfo {
    QString time;          // "yyyy-MM-dd hh:mm" from the server clock
    QString RoomNo;
    QString PrintGroupID;
    QString InputGroupID;
    int ItemCount = 0;

    QString PrintPointNo;
    QString BusinessDate;    // yyyy-MM-dd
    QDateTime OrderTime;     // the earliest F_InputTime of the group's items
    QDateTime ShownTime;     // the group came before the staff: ticket printing or window open
    QDateTime AcceptedTime;  // the printer took the ticket
    QString RunnerNo;
    QString RunnerName;
    QDateTime RunnerTime;    // a runner's card was taken for the group
    bool Return = false;     // a return ticket: every item taken back
    QList<DispatchedItem> Items;
};

// The line an unattended station writes for a dispatched group: time, room, print group
// number and item count, separated by tabs ("2026-03-14 20:30\tV01\t17\t3").
QString DispatchedGroupLine(const DispatchedGroupInfo& info);

// The pause button's captions.
inline constexpr char16_t kPauseCaption[] = u"暂停打单";
inline constexpr char16_t kPausedCaption[] = u"继续打单";

// The dispatch cycle of a print point. Each tick takes the oldest pending item for the
// print point's printers, waits for the rest of its input group (at most ten ticks; a
// complete group goes at once), reads the group, has its ticket printed at once, after the
// confirmation window or on a runner's card as the print point's profile says, and marks
// exactly the items the ticket showed in one transaction. An item without an input group
// goes alone. The list of recently dispatched items is refreshed after every tick that
// found work or found nothing.
//
// The cycle serves no events of its own: its pauses sleep (the engine's thread is its own),
// and the confirmation window is a state. A tick that opens the window returns with the
// cycle busy; the window's answer (the presenter's `done`) resumes the group, and ticks in
// between return at once. The moment the printer takes a ticket the group goes into the
// journal, whatever window is still open.
class DispatchCycle final : public QObject {
    Q_OBJECT
public:
    explicit DispatchCycle(TSysset& sys, QObject* parent = nullptr);
    ~DispatchCycle() override;

    // The print point's printer numbers (filled after the login).
    QStringList PrinterNos;
    bool AutoPrintPaused = false;
    // A tick runs, or the confirmation window of one is open.
    bool AutoPrintBusy = false;
    // Consecutive ticks that found the oldest pending group incomplete.
    qint16 GroupWaitCount = 0;

    void setTicketOutput(TicketOutput output) { output_ = std::move(output); }
    const TicketOutput& ticketOutput() const { return output_; }
    // Shows the confirmation window; without one a window that would be shown counts as
    // cancelled and the group stays pending.
    void setPresenter(ConfirmationPresenter* presenter) { presenter_ = presenter; }
    // The pauses of a tick (800 ms before an incomplete group is read again, the printer's
    // busy polls): a sleep of the cycle's thread unless replaced.
    void setWait(std::function<void(int)> wait);
    // Where an error goes that the resumed group meets after the window closed (the tick
    // itself throws it to its caller).
    void setErrorReport(std::function<void(const std::exception&)> report) {
        errorReport_ = std::move(report);
    }

    // One tick. It first marks the groups whose ticket went out but whose marking failed
    // (the journal), without printing them again, and goes on only when they are all
    // marked. A database error ends it (AutoPrintBusy cleared, the window released): a lock
    // held elsewhere or a full disk gives way quietly and shows in the status text (the
    // next tick tries again); a lost link closes the connection for the link healer; any
    // other error propagates to the caller's general error report. A group whose own data
    // fails three ticks in a row is set aside for a minute (status text and the day's error
    // file) so that the print point's other groups go on; a database fault never counts.
    void tick();

    // Opens the print point's journal now (at start), so that an unusable state folder or
    // an unreadable journal is said before the first ticket rather than after it.
    void openJournal() { marking_.journal(); }

    // "点单组 12 数据有误,暂停出品1分钟" while groups are set aside; empty otherwise.
    QString setAsideText() const { return setAsideText_; }
    // "数据库忙, 出品单已打印, 等待记录" and the like while the database fails the ticks;
    // empty otherwise.
    QString databaseFaultText() const { return faults_.text(); }
    // What the status bar shows for the cycle: every stall reason.
    QString statusText() const;
    // Why the print point is not dispatching as it should, one sentence per cause (the
    // state folder, a journal kept aside, the database, a refused runner's card, rows and
    // groups set aside), for the status bar, the console and the alarm; empty when all is
    // well.
    QStringList stallReasons() const { return reasons_.list(); }
    QString stallReason() const { return reasons_.joined(); }
    // Groups printed and waiting for their marking.
    const QList<PendingMark>& unmarkedGroups() { return marking_.journal().entries(); }

    // The main window's pause button: pauses with "已暂停打单!", or resumes.
    void btnPauseAutoPrintClick();
    // Pauses or resumes without a message.
    void setPaused(bool paused);
    // The confirmation window's pause button: pauses without a message.
    void pauseFromConfirmation();
    QString pauseCaption() const { return pauseCaption_; }

    // The confirmation window of the group being dispatched, while one exists.
    SelectPrint* confirmationWindow() const;
    // Whether the cycle waits for the confirmation window's answer.
    bool awaitingConfirmation() const;

    // Reads the recently dispatched items again (at most 26).
    void refreshPrintedList();
    const QList<QSqlRecord>& printedRows() const { return printedRows_; }

signals:
    void printedListChanged(const QList<QSqlRecord>& rows);
    void pauseCaptionChanged(const QString& caption);
    // Once for every group whose ticket went out and whose items were marked.
    void groupDispatched(const DispatchedGroupInfo& info);
    // A group went out: more may be waiting, so the next tick need not wait for the timer.
    void groupWentOut();
    void setAsideChanged(const QString& text);
    void databaseFaultChanged(const QString& text);
    // The confirmation window closed and its group is done with: the next tick may run.
    void confirmationFinished();
    // The stall reasons changed; `text` is stallReason().
    void stallReasonChanged(const QString& text);

private:
    enum class Decision { WriteBack, LeavePending, NothingLeft, AwaitWindow };
    // What the window's answer means once it comes.
    enum class OnClose { OkWrites, AlwaysWrites };
    struct OpenGroup;

    // Runs `body` as a tick: busy meanwhile, database faults and group failures noted,
    // the cycle released unless a window is open. Errors propagate.
    void guarded(const std::function<void()>& body);
    void runTick();
    void refreshPrintedList(const DispatchStatements& statements);
    DispatchStatements statements() const;
    ReadItemRows readItems(const SqlPart& query);
    int countGroup(const DispatchStatements& statements, const QVariant& inputGroupId);
    // Whether the group of the oldest item may go now (the rest of it arrived, or it has
    // waited long enough).
    bool groupReady(const DispatchStatements& statements, const QSqlRecord& oldest);
    void noteLoneItem(qint64 itemId);
    // The group being worked on failed on its own data; the third time sets it aside.
    void noteGroupFailure(const QString& why);
    DispatchStatements::SetAside currentSetAside();
    void updateSetAsideText();
    Decision decide(SelectPrint& window);
    // Opens the confirmation window; answers the decision when the window answered at once.
    Decision show(SelectPrint& window, OnClose onClose);
    void windowAnswered(quint64 token, ModalResult result);
    // The group's way out once the decision is known.
    void finishGroup(Decision decision);
    // The printer took the open group's ticket: into the journal at once.
    void journalAcceptedTicket();
    // Marks the journalled groups; answers whether none is left.
    bool markJournalledGroups(const DispatchStatements& statements);
    // Marks one printed group and clears it from the journal; a failure is noted and
    // answers false, the group staying in the journal.
    bool writeBack(const DispatchStatements& statements, const PendingMark& mark);
    void emitDispatched(const PendingMark& mark);
    // What the service-speed log wants of a group besides its mark, by mark key, from the
    // moment its ticket went out until it is marked; local clock times.
    struct OutgoingGroup {
        QDateTime orderTime;
        QDateTime shownAt;
        QDateTime acceptedAt;
        QDateTime runnerAt;
        bool isReturn = false;
        QList<DispatchedItem> items;
    };
    OutgoingGroup outgoingGroup(const DispatchGroup& group, const QList<qint64>& marked,
                                const QDateTime& shownAt, const QDateTime& runnerAt) const;
    QHash<QString, OutgoingGroup> outgoing_;
    QString currentGroupName() const;
    // A database fault met by the tick: status text, the day's error file once per spell.
    void noteDatabaseFault(const DbError& error);
    void clearDatabaseFault();
    void setPauseCaption(const QString& caption);
    void publish(StallReasons::Cause cause, const QString& text);
    // Sets aside the rows of the group (and of its bill) whose figures cannot be read; each
    // named once in the day's error file.
    void shelveBadRows(const DispatchGroup& group);
    // Notes what an unusable state folder or an unreadable journal means, once.
    void noteJournalState(const MarkJournal& journal);
    void noteTakenItems(const PendingMark& mark, const QList<qint64>& taken);

    TSysset& sys_;
    TicketOutput output_;
    ConfirmationPresenter* presenter_ = nullptr;
    std::function<void(int)> wait_;
    std::function<void(const std::exception&)> errorReport_;
    QString pauseCaption_ = QString::fromUtf16(kPauseCaption);
    QList<QSqlRecord> printedRows_;

    // The group the running tick works on: "G:" + input group, or "F:" + F_ID of an item
    // without one; empty before one is chosen.
    QString currentKey_;
    QVariant currentGroupId_;
    qint64 currentLoneItem_ = 0;
    // The group whose ticket is being printed or whose window is open.
    std::unique_ptr<OpenGroup> open_;
    quint64 windowToken_ = 0;
    SetAsideGroups setAside_;
    // Print group numbers drawn for groups whose ticket has not gone out yet, kept for the
    // next try, and those emptied groups left for the next (in memory: a restart draws new
    // ones).
    HeldPrintNumbers numbers_;
    QSet<qint64> notedLoneItems_;
    QString setAsideText_;
    GroupMarking marking_;
    DispatchFaultNotice faults_;
    bool tickMetFault_ = false;
    // The tick wrote to the venue database (a print group number, a marking) or found
    // nothing to do: only such a tick shows that a database fault is over. A tick that
    // stops early (a group waiting for its rest) proves nothing while a lock still holds.
    bool tickWrote_ = false;
    StallReasons reasons_;
    BadRowShelf badRows_;
};

}  // namespace servora
