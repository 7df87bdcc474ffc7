#include "dispatch/dispatchcycle.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QMetaObject>

#include "dispatch/badrows.h"
#include "dispatch/dispatchstatements.h"
#include "dispatch/dispatchtime.h"
#include "dispatch/groupamounts.h"
#include "dispatch/markjournal.h"
#include "dispatch/selectprint.h"
#include "dispatch/statefolder.h"
#include "dispatch/takenrows.h"
#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"
#include "dispatch/threadpause.h"
#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The pause before an incomplete group is read again, so that the rest of it can arrive.
constexpr int kGroupSettleMs = 800;
// Ticks an incomplete group waits for its missing items before it goes out as it is.
constexpr int kMaxGroupWaits = 10;

}  // namespace

QString DispatchedGroupLine(const DispatchedGroupInfo& info) {
    return info.time + u'\t' + info.RoomNo + u'\t' + info.PrintGroupID + u'\t' +
           QString::number(info.ItemCount);
}

// The group whose ticket is being printed or whose confirmation window is open.
struct DispatchCycle::OpenGroup {
    QString key;
    DispatchGroup group;
    std::unique_ptr<SelectPrint> window;
    OnClose onClose = OnClose::OkWrites;
    // The mark written to the journal the moment the printer took the ticket.
    std::optional<PendingMark> journalled;
    bool opening = false;    // inside the presenter's open()
    bool awaiting = false;   // the window is open and its answer has not come
    bool answered = false;
    ModalResult answer = ModalResult::None;
    bool dropNumber = false;  // the group is gone: its number goes to the next group
    HeldPrintNumbers::Holder holder;  // what the number is held for
    QString heldNumber;  // the number a try before drew for it; empty: drawn in this tick
    // The service-speed log's moments (station clock): the group came before the staff, a
    // runner's card was taken for it.
    QDateTime shownAt;
    QDateTime runnerAt;
};

DispatchCycle::DispatchCycle(TSysset& sys, QObject* parent)
    : QObject(parent), sys_(sys), wait_([](int ms) { PauseThreadMs(ms); }), marking_(sys), faults_(sys) {
    marking_.setOnOpened([this](const MarkJournal& journal) { noteJournalState(journal); });
}

DispatchCycle::~DispatchCycle() = default;

void DispatchCycle::setWait(std::function<void(int)> wait) {
    wait_ = wait ? std::move(wait) : std::function<void(int)>([](int ms) { PauseThreadMs(ms); });
}

SelectPrint* DispatchCycle::confirmationWindow() const { return open_ ? open_->window.get() : nullptr; }

bool DispatchCycle::awaitingConfirmation() const { return open_ && open_->awaiting; }

void DispatchCycle::tick() {
    if (AutoPrintPaused) return;
    if (AutoPrintBusy) return;
    // While the link to the venue database is down the status bar says so; ticks wait
    // quietly for the main server's announcement to reopen it instead of raising the same
    // error every 800 ms.
    if (!sys_.venueDb.isOpen()) return;
    guarded([this] { runTick(); });
}

void DispatchCycle::guarded(const std::function<void()>& body) {
    AutoPrintBusy = true;
    struct EndOfTick {
        DispatchCycle* cycle;
        ~EndOfTick() {
            // An open window keeps the cycle busy until its answer comes.
            if (cycle->awaitingConfirmation()) return;
            if (OpenGroup* group = cycle->open_.get()) {
                const QString& number = group->group.PrintGroupID;
                const bool drawn = !number.isEmpty() && number != u"0"_s;
                if (group->journalled) {
                    cycle->numbers_.used(group->key);
                } else if (group->dropNumber) {
                    // No ticket carries it: the next group's.
                    if (drawn && group->group.PrintedItemIDs.isEmpty()) cycle->numbers_.passOn(group->key, number);
                } else if (drawn) {
                    // A group tried again prints under the number it was given the first time.
                    cycle->numbers_.hold(group->key, group->holder, number);
                }
            }
            cycle->open_.reset();
            cycle->AutoPrintBusy = false;
            cycle->currentKey_.clear();
        }
    } endOfTick{this};
    tickMetFault_ = false;
    tickWrote_ = false;
    try {
        body();
    } catch (const DbError& e) {
        if (e.isDatabaseFault()) noteDatabaseFault(e);
        // A lost link closes the connection, as every other query of the station does, for
        // the link healer to open again; the error itself is still reported once.
        if (e.isGeneralFailure()) {
            WriteSqlErrorLog(sys_.LogDir, e.statement());
            sys_.venueDb.close();
            throw;
        }
        // A lock held elsewhere or a full disk says nothing about the group: the tick gives
        // way and the next one tries again.
        if (e.isDatabaseFault()) return;
        noteGroupFailure(e.text());
        throw;
    } catch (const MoneyRangeError& e) {
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                        currentGroupName() + u": "_s + e.text());
        noteGroupFailure(e.text());
        throw;
    } catch (const std::exception& e) {
        noteGroupFailure(QString::fromUtf8(e.what()));
        throw;
    }
    if (open_) {  // a print group number drawn in this tick is a write
        const QString& number = open_->group.PrintGroupID;
        if (!number.isEmpty() && number != u"0"_s && number != open_->heldNumber) tickWrote_ = true;
    }
    if (!tickMetFault_ && tickWrote_) clearDatabaseFault();
}

QString DispatchCycle::currentGroupName() const {
    return currentGroupId_.isNull() ? u"点单项目 "_s + QString::number(currentLoneItem_)
                                    : u"点单组 "_s + currentGroupId_.toString();
}

QString DispatchCycle::statusText() const { return reasons_.list().join(u"  "_s); }

void DispatchCycle::publish(StallReasons::Cause cause, const QString& text) {
    if (reasons_.set(cause, text)) emit stallReasonChanged(reasons_.joined());
}

void DispatchCycle::noteDatabaseFault(const DbError& error) {
    tickMetFault_ = true;
    if (faults_.note(error, !marking_.journal().isEmpty())) {
        publish(StallReasons::Cause::Database, faults_.text());
        emit databaseFaultChanged(faults_.text());
    }
}

void DispatchCycle::clearDatabaseFault() {
    if (faults_.clear()) {
        publish(StallReasons::Cause::Database, QString());
        emit databaseFaultChanged(QString());
    }
}

bool DispatchCycle::markJournalledGroups(const DispatchStatements& statements) {
    MarkJournal& marks = marking_.journal();
    while (!marks.isEmpty()) {
        const PendingMark mark = marks.entries().first();
        if (!writeBack(statements, mark)) return false;
    }
    return true;
}

bool DispatchCycle::writeBack(const DispatchStatements& statements, const PendingMark& mark) {
    QList<qint64> taken;
    try {
        taken = marking_.mark(statements, mark);
    } catch (const DbError& e) {
        // The ticket is out and the journal keeps the group: whatever failed, it is only
        // marked later, never printed again and never set aside.
        if (e.isGeneralFailure()) {
            WriteSqlErrorLog(sys_.LogDir, e.statement());
            sys_.venueDb.close();
        }
        noteDatabaseFault(e);
        return false;
    }
    marking_.done(mark.key);
    tickWrote_ = true;
    if (!taken.isEmpty()) noteTakenItems(mark, taken);
    emitDispatched(mark);
    return true;
}

void DispatchCycle::emitDispatched(const PendingMark& mark) {
    const OutgoingGroup outgoing = outgoing_.take(mark.key);
    // Without a listener the tick is spared the server-clock and business-date reads.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DispatchCycle::groupDispatched))) return;
    DispatchedGroupInfo info;
    const QDateTime serverNow = ServerNow(sys_);
    info.time = DispatchTimeText(serverNow);
    info.RoomNo = mark.RoomNo;
    info.PrintGroupID = mark.PrintGroupID;
    info.InputGroupID = mark.InputGroupID;
    info.ItemCount = static_cast<int>(mark.itemIds.size());
    info.PrintPointNo = mark.PrintPointNo;
    info.BusinessDate = BusinessDate(sys_);
    info.RunnerNo = mark.RunnerNo;
    info.RunnerName = mark.RunnerName;
    // Moments taken on the station's clock move onto the server's, where order times are.
    const qint64 skewMs = sys_.clock().now().msecsTo(serverNow);
    const auto onServer = [skewMs](const QDateTime& local) {
        if (!local.isValid()) return QDateTime();
        const QDateTime t = local.addMSecs(skewMs);
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    };
    info.OrderTime = outgoing.orderTime;
    info.ShownTime = onServer(outgoing.shownAt);
    info.AcceptedTime = onServer(outgoing.acceptedAt);
    info.RunnerTime = onServer(outgoing.runnerAt);
    info.Return = outgoing.isReturn;
    info.Items = outgoing.items;
    emit groupDispatched(info);
}

void DispatchCycle::noteLoneItem(qint64 itemId) {
    if (notedLoneItems_.contains(itemId)) return;
    notedLoneItems_.insert(itemId);
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    u"点单项目 "_s + QString::number(itemId) +
                        u" 没有点单组号(F_InputGroupID),单独出品,请检查点单终端"_s);
}

void DispatchCycle::noteGroupFailure(const QString& why) {
    if (currentKey_.isEmpty()) return;  // the tick failed before it chose a group
    if (!setAside_.noteFailure(currentKey_, currentGroupId_, currentLoneItem_, sys_.clock().now()))
        return;
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    currentGroupName() + u" 的数据连续"_s +
                        QString::number(SetAsideGroups::kFailuresBeforeSetAside) +
                        u"次无法出品,暂停1分钟,先出其他单: "_s + why);
    updateSetAsideText();
}

DispatchStatements::SetAside DispatchCycle::currentSetAside() {
    const QDateTime now = sys_.clock().now();
    DispatchStatements::SetAside setAside = setAside_.current(now);
    updateSetAsideText();  // a group whose minute is over no longer shows
    setAside.loneItemIds << badRows_.setAside(now);
    publish(StallReasons::Cause::BadRows, badRows_.text());
    return setAside;
}

void DispatchCycle::updateSetAsideText() {
    const QString text = setAside_.text();
    if (text == setAsideText_) return;
    setAsideText_ = text;
    publish(StallReasons::Cause::SetAside, text);
    emit setAsideChanged(text);
}

int DispatchCycle::countGroup(const DispatchStatements& statements, const QVariant& inputGroupId) {
    const SqlPart count = statements.groupCount(inputGroupId);
    SqlQuery q(sys_.venueDb, count.text);
    count.bindTo(q);
    q.exec();
    const int present = q.next() ? q.toInt(u"DetailCount"_s) : 0;
    q.finish();
    return present;
}

bool DispatchCycle::groupReady(const DispatchStatements& statements, const QSqlRecord& oldest) {
    const QVariant groupId = oldest.value(u"F_InputGroupID"_s);
    const int expected = VariantToInt(oldest.value(u"F_InputGroupCount"_s), u"F_InputGroupCount"_s);
    int present = countGroup(statements, groupId);
    // A group whose every item is in goes at once. Otherwise (or when the terminal did not
    // say how many items come) the rest gets a moment to arrive before the group is read.
    if (expected <= 0 || present < expected) {
        wait_(kGroupSettleMs);
        present = countGroup(statements, groupId);
    }
    if (expected > present) {
        ++GroupWaitCount;
        if (GroupWaitCount < kMaxGroupWaits) return false;
    }
    GroupWaitCount = 0;
    return true;
}

DispatchStatements DispatchCycle::statements() const {
    return DispatchStatements(DispatchMode::fromSettings(sys_), PrinterNos, sys_.TransFoodLocate,
                              sys_.venueDb.dialect());
}

void DispatchCycle::runTick() {
    const DispatchStatements statements = this->statements();
    DbConnection& db = sys_.venueDb;

    // Groups already printed are marked first; nothing new prints while one waits.
    if (!markJournalledGroups(statements)) return;

    // The oldest pending item of this print point, passing over groups set aside.
    QSqlRecord oldest;
    {
        const SqlPart selection = statements.selection(currentSetAside());
        SqlQuery q(db, selection.text);
        selection.bindTo(q);
        q.exec();
        if (!q.next()) {
            q.finish();
            tickWrote_ = true;  // nothing waits: nothing is held up
            refreshPrintedList(statements);
            return;
        }
        oldest = q.record();
        q.finish();
    }

    const QVariant groupId = oldest.value(u"F_InputGroupID"_s);
    const qint64 firstItem = oldest.value(u"F_ID"_s).toLongLong();
    // An item without an input group cannot be gathered with others: it goes alone.
    const bool lone = groupId.isNull();
    currentGroupId_ = groupId;
    currentLoneItem_ = firstItem;
    currentKey_ = lone ? u"F:"_s + QString::number(firstItem) : u"G:"_s + groupId.toString();
    if (lone) {
        noteLoneItem(firstItem);
        GroupWaitCount = 0;
    } else if (!groupReady(statements, oldest)) {
        return;
    }

    open_ = std::make_unique<OpenGroup>();
    OpenGroup& open = *open_;
    open.key = currentKey_;
    DispatchGroup& group = open.group;
    group.RoomNo = oldest.value(u"R_No"_s).toString();
    group.MasterID = oldest.value(u"MT_ID"_s).toString();
    group.ReserveClerk = oldest.value(u"MT_ReserveClerk"_s).toString();
    group.InputGroupID = lone ? QString() : groupId.toString();
    group.LowLimitMoney = static_cast<qint32>(
        WholeMoney(Money::fromVariant(oldest.value(u"MT_LowLimitMoney"_s))).units() / Money::kScale);
    group.SettleMode =
        static_cast<qint16>(VariantToInt(oldest.value(u"MT_SettleMode"_s), u"MT_SettleMode"_s));
    // A group tried again prints under the number it was given the first time; a new one
    // takes the number an emptied group left unused.
    open.holder = {lone ? QVariant() : groupId, firstItem};
    numbers_.reclaim(open.key, [&](const HeldPrintNumbers::Holder& holder) {
        const SqlPart pending = holder.inputGroupId.isNull() ? statements.loneItem(holder.loneItemId)
                                                             : statements.groupItems(holder.inputGroupId);
        SqlQuery q(db, pending.text);
        pending.bindTo(q);
        q.exec();
        const bool any = q.next();
        q.finish();
        return any;
    });
    group.PrintGroupID = numbers_.take(open.key);
    open.heldNumber = group.PrintGroupID;

    const SqlPart itemQuery = lone ? statements.loneItem(firstItem) : statements.groupItems(groupId);
    SelectPrint::Hooks hooks;
    hooks.reloadItems = [this, itemQuery](DispatchGroup& g) {
        ReadItemRows rows = readItems(itemQuery);
        g.Items = std::move(rows.items);
        badRows_.forget(g.itemIds());
        for (const BadRow& row : std::as_const(rows.bad)) {
            if (!g.BadRows.contains(row)) g.BadRows << row;
        }
    };
    hooks.pauseAutoPrint = [this] { pauseFromConfirmation(); };
    hooks.wait = wait_;
    hooks.accepted = [this] { journalAcceptedTicket(); };
    open.window = std::make_unique<SelectPrint>(sys_, group, output_, hooks);
    // A refused card says why at once, while the window waits for another.
    connect(open.window.get(), &SelectPrint::cardRefused, this, [this](const QString& why) {
        publish(StallReasons::Cause::Runner, why.isEmpty() ? QString() : u"传菜卡被拒: "_s + why);
    });
    open.shownAt = sys_.clock().now();
    connect(open.window.get(), &SelectPrint::changed, open.window.get(), [this, o = &open] {
        if (!o->runnerAt.isValid() && !o->group.RunnerNo.isEmpty() && !o->group.RunnerGiven)
            o->runnerAt = sys_.clock().now();
    });
    open.window->reopen();
    shelveBadRows(group);

    // Items found pending a moment ago and gone now went out from another station: there
    // is nothing left to mark.
    if (group.Items.isEmpty()) {
        finishGroup(Decision::NothingLeft);
        return;
    }
    const Decision decision = decide(*open.window);
    if (decision == Decision::AwaitWindow) return;  // the window's answer resumes the group
    finishGroup(decision);
}

void DispatchCycle::finishGroup(Decision decision) {
    OpenGroup& open = *open_;
    shelveBadRows(open.group);
    // A ticket the printer took is marked, however its window closed.
    if (open.journalled) decision = Decision::WriteBack;
    // Emptied just before its ticket: nothing printed, nothing to mark.
    if (decision == Decision::LeavePending && open.group.EmptiedBeforePrint) decision = Decision::NothingLeft;
    switch (decision) {
        case Decision::AwaitWindow:
            return;
        case Decision::LeavePending:
            if (open.group.PrintDatabaseFault) noteDatabaseFault(*open.group.PrintDatabaseFault);
            if (open.group.PrintFailedOnData) noteGroupFailure(u"出品单无法生成,原因见当天的错误文件"_s);
            return;
        case Decision::NothingLeft:
            open.dropNumber = true;
            refreshPrintedList(statements());
            return;
        case Decision::WriteBack:
            break;
    }
    publish(StallReasons::Cause::Runner, QString());
    // Marked without a ticket of this window's (the ticket was printed before it came up):
    // the journal takes the group now.
    if (!open.journalled) journalAcceptedTicket();
    const DispatchStatements statements = this->statements();
    if (!writeBack(statements, *open.journalled)) return;
    refreshPrintedList(statements);
    emit groupWentOut();
}

void DispatchCycle::journalAcceptedTicket() {
    OpenGroup& open = *open_;
    const DispatchGroup& group = open.group;
    // Mark exactly the items the ticket showed, for this print point's mode, all or
    // nothing. Items that joined the group later, or that the ticket left out, stay pending.
    const QList<qint64> marked = open.window->ticketPrinted() ? group.PrintedItemIDs : group.itemIds();
    const PendingMark mark{open.key,          group.InputGroupID, group.RoomNo, group.PrintGroupID,
                           sys_.PrintPointNo, group.RunnerNo,     group.RunnerName, marked};
    // From here on the group is never printed again, only marked: the journal holds it,
    // on disk, until the marking commits.
    open.journalled = mark;
    outgoing_.insert(open.key, outgoingGroup(group, marked, open.shownAt, open.runnerAt));
    numbers_.used(open.key);
    setAside_.forget(open.key);
    updateSetAsideText();
    marking_.add(mark);
}

DispatchCycle::OutgoingGroup DispatchCycle::outgoingGroup(const DispatchGroup& group,
                                                          const QList<qint64>& marked,
                                                          const QDateTime& shownAt,
                                                          const QDateTime& runnerAt) const {
    OutgoingGroup out;
    out.shownAt = shownAt;
    out.acceptedAt = sys_.clock().now();
    out.runnerAt = runnerAt;
    QDateTime earliest;
    bool allTakenBack = true;
    for (const GroupItem& item : group.Items) {
        if (!marked.contains(item.F_ID)) continue;
        const QDateTime ordered = DateTimeFromVariant(item.F_InputTime);
        if (ordered.isValid() && (!earliest.isValid() || ordered < earliest)) earliest = ordered;
        allTakenBack = allTakenBack && item.F_Quantity.units() < 0;
        out.items.append({item.FoodName.trimmed(), item.F_Quantity.toText(), item.F_Monad});
    }
    out.orderTime = earliest;
    out.isReturn = !out.items.isEmpty() && allTakenBack;
    return out;
}

DispatchCycle::Decision DispatchCycle::decide(SelectPrint& window) {
    DispatchGroup& group = window.group();
    const bool hallPay = sys_.HallPayMode != 0;

    // A screen takes every group at once, without a window: its card is the ticket, and
    // a runner's card names the runner when the card is bumped. A runner the items name
    // already goes with the group, as on paper.
    if (output_.screen) {
        window.setRunnerLabelVisible(false);
        window.reopen();
        if (group.Items.isEmpty()) return Decision::NothingLeft;
        if (hallPay && !group.Items.first().F_TransClerkNo.isEmpty()) {
            group.RunnerNo = group.Items.first().F_TransClerkNo;
            group.RunnerName = group.Items.first().F_TransClerk;
            group.RunnerGiven = true;
        }
        return window.print() ? Decision::WriteBack : Decision::LeavePending;
    }

    if ((!hallPay && !sys_.TransNeedCard) || (hallPay && !sys_.ShouKuanHuiZongFlag)) {
        window.setRunnerLabelVisible(false);
        window.reopen();
        if (group.Items.isEmpty()) return Decision::NothingLeft;
        if (sys_.PrintMode == 0) return window.print() ? Decision::WriteBack : Decision::LeavePending;
        if (sys_.ManuSelectMode == 0) return show(window, OnClose::OkWrites);
        // Printed first; the window only shows what went out, however it closes.
        if (!window.print()) return Decision::LeavePending;
        return show(window, OnClose::AlwaysWrites);
    }

    if (!hallPay) {  // the print point needs a runner's card
        window.setRunnerLabelVisible(true);
        return show(window, OnClose::OkWrites);
    }

    // Runners collect: the items may already name their runner.
    window.reopen();
    if (group.Items.isEmpty()) return Decision::NothingLeft;
    const GroupItem& first = group.Items.first();
    if (first.F_TransClerkNo.isEmpty()) {
        window.setRunnerLabelVisible(true);
        return show(window, OnClose::OkWrites);
    }
    group.RunnerNo = first.F_TransClerkNo;
    group.RunnerName = first.F_TransClerk;
    group.RunnerGiven = true;
    window.CheckRunnerCard(group.RunnerNo);
    // A ticket that did not print leaves the group pending, to be tried again.
    return window.modalResult() == ModalResult::Ok ? Decision::WriteBack : Decision::LeavePending;
}

namespace {

bool writes(ModalResult answer, bool alwaysWrites) { return alwaysWrites || answer == ModalResult::Ok; }

}  // namespace

DispatchCycle::Decision DispatchCycle::show(SelectPrint& window, OnClose onClose) {
    const bool alwaysWrites = onClose == OnClose::AlwaysWrites;
    if (presenter_ == nullptr)  // no window to show: as if cancelled
        return writes(ModalResult::Cancel, alwaysWrites) ? Decision::WriteBack : Decision::LeavePending;
    OpenGroup& open = *open_;
    open.onClose = onClose;
    open.answered = false;
    open.opening = true;
    const quint64 token = ++windowToken_;
    presenter_->open(window, [this, token](ModalResult result) { windowAnswered(token, result); });
    open.opening = false;
    if (open.answered)
        return writes(open.answer, alwaysWrites) ? Decision::WriteBack : Decision::LeavePending;
    open.awaiting = true;
    return Decision::AwaitWindow;
}

void DispatchCycle::windowAnswered(quint64 token, ModalResult result) {
    if (!open_ || token != windowToken_ || open_->answered) return;
    open_->answered = true;
    open_->answer = result;
    if (open_->opening) return;  // answered at once: show() goes on from here
    // Later, from the window's own click or card: the group goes on once that call is over,
    // so that the window's logic is not taken away under it.
    QMetaObject::invokeMethod(
        this,
        [this, token] {
            if (!open_ || token != windowToken_ || !open_->awaiting) return;
            open_->awaiting = false;
            const bool alwaysWrites = open_->onClose == OnClose::AlwaysWrites;
            const Decision decision =
                writes(open_->answer, alwaysWrites) ? Decision::WriteBack : Decision::LeavePending;
            try {
                guarded([this, decision] { finishGroup(decision); });
            } catch (const std::exception& e) {
                if (errorReport_) errorReport_(e);
            }
            emit confirmationFinished();
        },
        Qt::QueuedConnection);
}

ReadItemRows DispatchCycle::readItems(const SqlPart& query) {
    SqlQuery q(sys_.venueDb, query.text);
    query.bindTo(q);
    q.exec();
    QList<QSqlRecord> records;
    while (q.next()) records.append(q.record());
    return SortItemRows(records);
}

void DispatchCycle::shelveBadRows(const DispatchGroup& group) {
    const QDateTime now = sys_.clock().now();
    for (const BadRow& row : badRows_.note(group.BadRows, now))
        AppendErrorLine(sys_.LogDir, now, u"AutoPrintTimer:"_s,
                        BadRowText(row) + u", 该项目单独搁置, 点单组其余项目照常出品; 请在点单终端或后台更正"_s);
    publish(StallReasons::Cause::BadRows, badRows_.text());
}

void DispatchCycle::noteJournalState(const MarkJournal& journal) {
    const QString folder = QFileInfo(journal.path()).absolutePath();
    const QString folderProblem = StateFolderProblem(folder, true);
    if (!folderProblem.isEmpty() && reasons_.text(StallReasons::Cause::StateFolder) != folderProblem)
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, folderProblem);
    publish(StallReasons::Cause::StateFolder, folderProblem);
    marking_.setFolderTroubleSaid(!folderProblem.isEmpty());
    if (journal.loadError().isEmpty()) return;
    // The station prints on: the tickets the file held may come out once more, so it says
    // which items they were, for the staff to check before they serve them twice.
    QStringList suspects;
    for (const qint64 id : journal.suspectItems()) suspects << QString::number(id);
    const QString text =
        journal.loadError() + (suspects.isEmpty()
                                   ? u"; 其中已打印未记录的出品单可能再打一次, 请核对后再出品"_s
                                   : u"; 项目 "_s + suspects.join(u',') +
                                         u" 的出品单可能再打一次, 请核对后再出品"_s);
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, text);
    publish(StallReasons::Cause::Journal, text);
}

void DispatchCycle::noteTakenItems(const PendingMark& mark, const QList<qint64>& taken) {
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, TakenItemsLine(mark, taken));
}

void DispatchCycle::refreshPrintedList() { refreshPrintedList(statements()); }

void DispatchCycle::refreshPrintedList(const DispatchStatements& statements) {
    const SqlPart list = statements.printedList();
    SqlQuery q(sys_.venueDb, list.text);
    list.bindTo(q);
    q.exec();
    printedRows_ = q.fetchAll();
    emit printedListChanged(printedRows_);
}

void DispatchCycle::btnPauseAutoPrintClick() {
    if (AutoPrintPaused) {
        AutoPrintPaused = false;
        setPauseCaption(QString::fromUtf16(kPauseCaption));
        return;
    }
    AutoPrintPaused = true;
    setPauseCaption(QString::fromUtf16(kPausedCaption));
    sys_.prompter().ShowPrompt(u"已暂停打单!"_s);
}

void DispatchCycle::pauseFromConfirmation() { setPaused(true); }

void DispatchCycle::setPaused(bool paused) {
    AutoPrintPaused = paused;
    setPauseCaption(QString::fromUtf16(paused ? kPausedCaption : kPauseCaption));
}

void DispatchCycle::setPauseCaption(const QString& caption) {
    pauseCaption_ = caption;
    emit pauseCaptionChanged(caption);
}

}  // namespace servora
