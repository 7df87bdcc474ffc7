#include "dispatch/dispatchcycle.h"

#include <QMetaMethod>

#include "dispatch/dispatchstatements.h"
#include "dispatch/dispatchtime.h"
#include "dispatch/groupamounts.h"
#include "dispatch/markjournal.h"
#include "dispatch/selectprint.h"
#include "link/connection.h"
#include "link/dberror.h"
#include "link/dbhelpers.h"
#include "link/query.h"
#include "link/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"
#include "platform/core/textutil.h"
#include "platform/core/waitms.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The pause before an incomplete group is read again, so that the rest of it can arrive.
constexpr int kGroupSettleMs = 800;
// Ticks an incomplete group waits for its missing items before it goes out as it is.
constexpr int kMaxGroupWaits = 10;
// A group whose own data fails this many ticks in a row is passed over for a while.
constexpr int kFailuresBeforeSetAside = 3;
constexpr int kSetAsideSeconds = 60;

}  // namespace

QString DispatchedGroupLine(const DispatchedGroupInfo& info) {
    return info.time + u'\t' + info.RoomNo + u'\t' + info.PrintGroupID + u'\t' +
           QString::number(info.ItemCount);
}

DispatchCycle::DispatchCycle(TSysset& sys, QObject* parent)
    : QObject(parent), sys_(sys), wait_([](int ms) { WaitMs(ms); }) {}

DispatchCycle::~DispatchCycle() = default;

void DispatchCycle::setWait(std::function<void(int)> wait) {
    wait_ = wait ? std::move(wait) : std::function<void(int)>([](int ms) { WaitMs(ms); });
}

void DispatchCycle::AutoPrintTimer() {
    if (AutoPrintPaused) return;
    if (AutoPrintBusy) return;
    // While the link to the venue database is down the status bar says so; ticks wait
    // quietly for the main server's announcement to reopen it instead of raising the same
    // error every 800 ms.
    if (!sys_.acOkSys.isOpen()) return;
    AutoPrintBusy = true;
    struct EndOfTick {
        DispatchCycle* cycle;
        ~EndOfTick() {
            cycle->AutoPrintBusy = false;
            cycle->window_ = nullptr;
            cycle->currentKey_.clear();
        }
    } endOfTick{this};
    tickMetFault_ = false;
    try {
        runTick();
    } catch (const DbError& e) {
        if (e.isDatabaseFault()) noteDatabaseFault(e);
        // A lost link closes the shared connection, as every other query of the station
        // does, for the link healer to open again; the error itself is still reported once.
        if (e.isGeneralFailure()) {
            WriteSqlErrorLog(sys_.LogDir, e.statement());
            sys_.acOkSys.close();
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
    if (!tickMetFault_) clearDatabaseFault();
}

QString DispatchCycle::currentGroupName() const {
    return currentGroupId_.isNull() ? u"点单项目 "_s + QString::number(currentLoneItem_)
                                    : u"点单组 "_s + currentGroupId_.toString();
}

QString DispatchCycle::statusText() const {
    QStringList parts;
    if (!dbFaultText_.isEmpty()) parts << dbFaultText_;
    if (!setAsideText_.isEmpty()) parts << setAsideText_;
    return parts.join(u"  "_s);
}

namespace {

QString faultWords(DbFault fault) {
    switch (fault) {
        case DbFault::Busy: return u"数据库忙"_s;
        case DbFault::DiskFull: return u"磁盘已满"_s;
        case DbFault::IoError: return u"数据库读写出错"_s;
        case DbFault::LinkLost: return u"数据库连接断开"_s;
        case DbFault::Statement: break;
    }
    return u"出品记录失败"_s;
}

}  // namespace

void DispatchCycle::noteDatabaseFault(const DbError& error) {
    tickMetFault_ = true;
    const QString text = faultWords(error.fault()) +
                         (journal().isEmpty() ? u", 稍后重试"_s : u", 出品单已打印, 等待记录"_s);
    if (text == dbFaultText_) return;
    // Once per spell in the day's error file, not on every tick.
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    text + u": "_s + error.text());
    dbFaultText_ = text;
    emit databaseFaultChanged(text);
}

void DispatchCycle::clearDatabaseFault() {
    if (dbFaultText_.isEmpty()) return;
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    u"数据库已恢复,出品单已全部记录"_s);
    dbFaultText_.clear();
    emit databaseFaultChanged(QString());
}

MarkJournal& DispatchCycle::journal() {
    const QString path = MarkJournal::pathFor(sys_);
    if (!journal_ || journal_->path() != path) {
        journal_.emplace(path);
        if (!journal_->loadError().isEmpty())
            AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                            u"无法读取出品记录文件 "_s + path + u": "_s + journal_->loadError());
    }
    return *journal_;
}

void DispatchCycle::markGroup(const DispatchStatements& statements, const PendingMark& mark) {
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

bool DispatchCycle::markJournalledGroups(const DispatchStatements& statements) {
    MarkJournal& marks = journal();
    while (!marks.isEmpty()) {
        const PendingMark mark = marks.entries().first();
        if (!writeBack(statements, mark)) return false;
    }
    return true;
}

bool DispatchCycle::writeBack(const DispatchStatements& statements, const PendingMark& mark) {
    try {
        markGroup(statements, mark);
    } catch (const DbError& e) {
        // The ticket is out and the journal keeps the group: whatever failed, it is only
        // marked later, never printed again and never set aside.
        if (e.isGeneralFailure()) {
            WriteSqlErrorLog(sys_.LogDir, e.statement());
            sys_.acOkSys.close();
        }
        noteDatabaseFault(e);
        return false;
    }
    try {
        journal().remove(mark.key);
    } catch (const JournalError& e) {
        // Marked all the same; after a restart the group would only be marked once more.
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, e.text());
    }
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
    Trouble& trouble = trouble_[currentKey_];
    trouble.inputGroupId = currentGroupId_;
    trouble.loneItemId = currentLoneItem_;
    if (++trouble.failures < kFailuresBeforeSetAside) return;
    trouble.failures = 0;
    trouble.asideUntil = sys_.clock().now().addSecs(kSetAsideSeconds);
    AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s,
                    currentGroupName() + u" 的数据连续"_s + QString::number(kFailuresBeforeSetAside) +
                        u"次无法出品,暂停1分钟,先出其他单: "_s + why);
    updateSetAsideText();
}

DispatchStatements::SetAside DispatchCycle::currentSetAside() {
    DispatchStatements::SetAside setAside;
    const QDateTime now = sys_.clock().now();
    bool expired = false;
    for (auto it = trouble_.begin(); it != trouble_.end(); ++it) {
        if (!it->asideUntil.isValid()) continue;
        if (it->asideUntil <= now) {  // its minute is over: it is tried again
            it->asideUntil = QDateTime();
            expired = true;
            continue;
        }
        if (it->inputGroupId.isNull())
            setAside.loneItemIds << it->loneItemId;
        else
            setAside.inputGroupIds << it->inputGroupId;
    }
    if (expired) updateSetAsideText();
    return setAside;
}

void DispatchCycle::updateSetAsideText() {
    QStringList names;
    for (const Trouble& trouble : std::as_const(trouble_)) {
        if (!trouble.asideUntil.isValid()) continue;
        names << (trouble.inputGroupId.isNull() ? u"项目"_s + QString::number(trouble.loneItemId)
                                                : trouble.inputGroupId.toString());
    }
    names.sort();
    const QString text =
        names.isEmpty() ? QString() : u"点单组 "_s + names.join(u',') + u" 数据有误,暂停出品1分钟"_s;
    if (text == setAsideText_) return;
    setAsideText_ = text;
    emit setAsideChanged(text);
}

int DispatchCycle::countGroup(const DispatchStatements& statements, const QVariant& inputGroupId) {
    const SqlPart count = statements.groupCount(inputGroupId);
    SqlQuery q(sys_.acOkSys, count.text);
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

void DispatchCycle::runTick() {
    const DispatchStatements statements(DispatchMode::fromSettings(sys_), PrinterNos,
                                        sys_.TransFoodLocate, sys_.acOkSys.dialect());
    DbConnection& db = sys_.acOkSys;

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

    if (window_ != nullptr) return;

    DispatchGroup group;
    group.RoomNo = oldest.value(u"R_No"_s).toString();
    group.MasterID = oldest.value(u"MT_ID"_s).toString();
    group.ReserveClerk = oldest.value(u"MT_ReserveClerk"_s).toString();
    group.InputGroupID = lone ? QString() : groupId.toString();
    group.LowLimitMoney = static_cast<qint32>(
        WholeMoney(Money::fromVariant(oldest.value(u"MT_LowLimitMoney"_s))).units() / Money::kScale);
    group.SettleMode =
        static_cast<qint16>(VariantToInt(oldest.value(u"MT_SettleMode"_s), u"MT_SettleMode"_s));
    // A group tried again prints under the number it was given the first time.
    const QString key = currentKey_;
    group.PrintGroupID = heldNumbers_.value(key);
    bool wentOut = false;
    struct HoldNumber {
        DispatchCycle& cycle;
        const QString& key;
        const DispatchGroup& group;
        const bool& wentOut;
        ~HoldNumber() {
            if (!wentOut && !group.PrintGroupID.isEmpty() && group.PrintGroupID != u"0"_s)
                cycle.heldNumbers_.insert(key, group.PrintGroupID);
        }
    } holdNumber{*this, key, group, wentOut};

    const SqlPart itemQuery = lone ? statements.loneItem(firstItem) : statements.groupItems(groupId);
    SelectPrint::Hooks hooks;
    hooks.reloadItems = [this, itemQuery](DispatchGroup& g) { g.Items = readItems(itemQuery); };
    hooks.pauseAutoPrint = [this] { pauseFromConfirmation(); };
    hooks.wait = wait_;
    SelectPrint window(sys_, group, output_, hooks);
    window_ = &window;
    window.reopen();

    // Items found pending a moment ago and gone now went out from another station: there
    // is nothing left to mark.
    if (group.Items.isEmpty()) {
        heldNumbers_.remove(key);
        refreshPrintedList(statements);
        return;
    }
    // The service-speed log's moments: the group before the staff, a runner's card taken.
    const QDateTime shownAt = sys_.clock().now();
    QDateTime runnerAt;
    connect(&window, &SelectPrint::changed, &window, [&] {
        if (!runnerAt.isValid() && !group.RunnerNo.isEmpty() && !group.RunnerGiven)
            runnerAt = sys_.clock().now();
    });
    switch (decide(window)) {
        case Decision::LeavePending:
            if (group.PrintFailedOnData) noteGroupFailure(u"出品单无法生成,原因见当天的错误文件"_s);
            return;
        case Decision::NothingLeft:
            heldNumbers_.remove(key);
            refreshPrintedList(statements);
            return;
        case Decision::WriteBack:
            break;
    }

    // Mark exactly the items the ticket showed, for this print point's mode, all or
    // nothing. Items that joined the group later, or that the ticket left out, stay pending.
    const QList<qint64> marked = window.ticketPrinted() ? group.PrintedItemIDs : group.itemIds();
    const PendingMark mark{key,           group.InputGroupID, group.RoomNo, group.PrintGroupID,
                           sys_.PrintPointNo, group.RunnerNo, group.RunnerName, marked};
    // From here on the group is never printed again, only marked: the journal holds it,
    // on disk, until the marking commits.
    wentOut = true;
    outgoing_.insert(key, outgoingGroup(group, marked, shownAt, runnerAt));
    heldNumbers_.remove(key);
    if (trouble_.remove(key) > 0) updateSetAsideText();
    try {
        journal().add(mark);
    } catch (const JournalError& e) {
        // Held in memory all the same; only a crash before the marking would print it again.
        AppendErrorLine(sys_.LogDir, sys_.clock().now(), u"AutoPrintTimer:"_s, e.text());
    }
    if (!writeBack(statements, mark)) return;

    refreshPrintedList(statements);
    emit groupWentOut();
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

    if ((!hallPay && !sys_.TransNeedCard) || (hallPay && !sys_.ShouKuanHuiZongFlag)) {
        window.setRunnerLabelVisible(false);
        window.reopen();
        if (group.Items.isEmpty()) return Decision::NothingLeft;
        if (sys_.PrintMode == 0) return window.print() ? Decision::WriteBack : Decision::LeavePending;
        if (sys_.ManuSelectMode == 0)
            return show(window) == ModalResult::Ok ? Decision::WriteBack : Decision::LeavePending;
        // Printed first; the window only shows what went out, however it closes.
        if (!window.print()) return Decision::LeavePending;
        show(window);
        return Decision::WriteBack;
    }

    if (!hallPay) {  // the print point needs a runner's card
        window.setRunnerLabelVisible(true);
        return show(window) == ModalResult::Ok ? Decision::WriteBack : Decision::LeavePending;
    }

    // Runners collect: the items may already name their runner.
    window.reopen();
    if (group.Items.isEmpty()) return Decision::NothingLeft;
    const GroupItem& first = group.Items.first();
    if (first.F_TransClerkNo.isEmpty()) {
        window.setRunnerLabelVisible(true);
        return show(window) == ModalResult::Ok ? Decision::WriteBack : Decision::LeavePending;
    }
    group.RunnerNo = first.F_TransClerkNo;
    group.RunnerName = first.F_TransClerk;
    group.RunnerGiven = true;
    window.CheckRunnerCard(group.RunnerNo);
    // A ticket that did not print leaves the group pending, to be tried again.
    return window.modalResult() == ModalResult::Ok ? Decision::WriteBack : Decision::LeavePending;
}

ModalResult DispatchCycle::show(SelectPrint& window) {
    if (presenter_ == nullptr) return ModalResult::Cancel;
    return presenter_->showModal(window);
}

QList<GroupItem> DispatchCycle::readItems(const SqlPart& query) {
    SqlQuery q(sys_.acOkSys, query.text);
    query.bindTo(q);
    q.exec();
    QList<GroupItem> result;
    while (q.next()) result.append(GroupItem::fromRecord(q.record()));
    return result;
}

void DispatchCycle::refreshPrintedList() {
    const DispatchStatements statements(DispatchMode::fromSettings(sys_), PrinterNos,
                                        sys_.TransFoodLocate, sys_.acOkSys.dialect());
    refreshPrintedList(statements);
}

void DispatchCycle::refreshPrintedList(const DispatchStatements& statements) {
    const SqlPart list = statements.printedList();
    SqlQuery q(sys_.acOkSys, list.text);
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

void DispatchCycle::pauseFromConfirmation() {
    AutoPrintPaused = true;
    setPauseCaption(QString::fromUtf16(kPausedCaption));
}

void DispatchCycle::setPauseCaption(const QString& caption) {
    pauseCaption_ = caption;
    emit pauseCaptionChanged(caption);
}

}  // namespace servora
