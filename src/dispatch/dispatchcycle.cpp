#include "dispatch/dispatchcycle.h"

#include <QMetaMethod>
#include <stdexcept>

#include "dispatch/dispatchstatements.h"
#include "dispatch/dispatchtime.h"
#include "dispatch/groupamounts.h"
#include "dispatch/selectprint.h"
#include "link/connection.h"
#include "link/dberror.h"
#include "link/dbhelpers.h"
#include "link/query.h"
#include "link/sysset.h"
#include "platform/core/prompter.h"
#include "platform/core/waitms.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The pause before a found group is read, so that the rest of it can arrive.
constexpr int kGroupSettleMs = 800;
// Ticks an incomplete group waits for its missing items before it goes out as it is.
constexpr int kMaxGroupWaits = 10;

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
        }
    } endOfTick{this};
    try {
        runTick();
    } catch (const DbError& e) {
        // A lost link closes the shared connection, as every other query of the station
        // does; the error itself is still reported once.
        if (e.isGeneralFailure()) {
            WriteSqlErrorLog(sys_.LogDir, e.statement());
            sys_.acOkSys.close();
        }
        throw;
    }
}

void DispatchCycle::runTick() {
    const DispatchStatements statements(DispatchMode::fromSettings(sys_), PrinterNos,
                                        sys_.TransFoodLocate, sys_.acOkSys.dialect());
    DbConnection& db = sys_.acOkSys;

    // The oldest pending item of this print point.
    QSqlRecord oldest;
    {
        const SqlPart selection = statements.selection();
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

    wait_(kGroupSettleMs);
    const QVariant groupId = oldest.value(u"F_InputGroupID"_s);
    if (groupId.isNull())
        throw std::runtime_error(QString(u"点单项目 "_s + oldest.value(u"F_ID"_s).toString() +
                                         u" 没有点单组号(F_InputGroupID),无法出品,请检查点单终端"_s)
                                     .toStdString());
    const int expected = VariantToInt(oldest.value(u"F_InputGroupCount"_s), u"F_InputGroupCount"_s);

    // Wait for the rest of the group, but not for ever.
    int present = 0;
    {
        const SqlPart count = statements.groupCount(groupId);
        SqlQuery q(db, count.text);
        count.bindTo(q);
        q.exec();
        present = q.next() ? q.toInt(u"DetailCount"_s) : 0;
        q.finish();
    }
    if (expected > present) {
        ++GroupWaitCount;
        if (GroupWaitCount < kMaxGroupWaits) return;
        GroupWaitCount = 0;
    } else {
        GroupWaitCount = 0;
    }

    if (window_ != nullptr) return;

    DispatchGroup group;
    group.RoomNo = oldest.value(u"R_No"_s).toString();
    group.MasterID = oldest.value(u"MT_ID"_s).toString();
    group.ReserveClerk = oldest.value(u"MT_ReserveClerk"_s).toString();
    group.InputGroupID = groupId.toString();
    group.LowLimitMoney = static_cast<qint32>(
        WholeMoney(Money::fromVariant(oldest.value(u"MT_LowLimitMoney"_s))).units() / Money::kScale);
    group.SettleMode =
        static_cast<qint16>(VariantToInt(oldest.value(u"MT_SettleMode"_s), u"MT_SettleMode"_s));

    SelectPrint::Hooks hooks;
    hooks.reloadItems = [this, &statements, groupId](DispatchGroup& g) {
        g.Items = readGroupItems(statements, groupId);
    };
    hooks.pauseAutoPrint = [this] { pauseFromConfirmation(); };
    hooks.wait = wait_;
    SelectPrint window(sys_, group, output_, hooks);
    window_ = &window;
    window.reopen();

    // Items found pending a moment ago and gone now went out from another station: there
    // is nothing left to mark.
    if (group.Items.isEmpty()) {
        refreshPrintedList(statements);
        return;
    }
    switch (decide(window)) {
        case Decision::LeavePending:
            return;
        case Decision::NothingLeft:
            refreshPrintedList(statements);
            return;
        case Decision::WriteBack:
            break;
    }

    // Mark the group for this print point's mode, all or nothing.
    {
        const DispatchStatements::Runner runner{group.PrintGroupID, group.RunnerNo,
                                                group.RunnerName};
        const QList<SqlPart> writes = statements.writeBack(
            groupId, runner, sys_.PrintPointNo, [this] { return ServerNowText(sys_); });
        Transaction transaction(db);
        for (const SqlPart& write : writes) {
            SqlQuery q(db, write.text);
            write.bindTo(q);
            q.exec();
        }
        transaction.commit();
    }

    // Only an unattended station listens; the others spare the tick a server-clock read.
    if (isSignalConnected(QMetaMethod::fromSignal(&DispatchCycle::groupDispatched))) {
        DispatchedGroupInfo info;
        info.time = ServerNowText(sys_);
        info.RoomNo = group.RoomNo;
        info.PrintGroupID = group.PrintGroupID;
        info.InputGroupID = group.InputGroupID;
        info.ItemCount = static_cast<int>(group.Items.size());
        emit groupDispatched(info);
    }

    refreshPrintedList(statements);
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

QList<GroupItem> DispatchCycle::readGroupItems(const DispatchStatements& statements,
                                               const QVariant& inputGroupId) {
    const SqlPart items = statements.groupItems(inputGroupId);
    SqlQuery q(sys_.acOkSys, items.text);
    items.bindTo(q);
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
        setPauseCaption(QString::fromUtf16(kResumedCaption));
        return;
    }
    AutoPrintPaused = true;
    setPauseCaption(QString::fromUtf16(kPausedCaption));
    sys_.prompter().ShowPrompt(u"打印已被暂停!"_s);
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
