#pragma once

#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

#include "dispatch/groupprint.h"
#include "dispatch/selectprint.h"

namespace servora {

class TSysset;
class DispatchStatements;

// One group that went out: what an unattended station reports per line.
struct DispatchedGroupInfo {
    QString time;          // "yyyy-MM-dd hh:mm" from the server clock
    QString RoomNo;
    QString PrintGroupID;
    QString InputGroupID;
    int ItemCount = 0;
};

// The line an unattended station writes for a dispatched group: time, room, print group
// number and item count, separated by tabs ("2026-03-14 20:30\tV01\t17\t3").
QString DispatchedGroupLine(const DispatchedGroupInfo& info);

// The pause button's captions.
inline constexpr char16_t kPauseCaption[] = u"暂停打单";
inline constexpr char16_t kPausedCaption[] = u"继续打印";
inline constexpr char16_t kResumedCaption[] = u"暂停打印";

// The dispatch cycle of a print point. Each tick (the main window's 800 ms timer) takes the
// oldest pending item for the print point's printers, waits for the rest of its input
// group (at most ten ticks), reads the group, has its ticket printed at once, after the
// confirmation window or on a runner's card as the print point's profile says, and marks
// the group dispatched in one transaction. The list of recently dispatched items is
// refreshed after every tick that found work or found nothing.
//
// Everything runs on the UI thread. The 800 ms wait and the confirmation window serve
// events, so ticks can arrive inside a tick: AutoPrintBusy makes them return at once.
class DispatchCycle final : public QObject {
    Q_OBJECT
public:
    explicit DispatchCycle(TSysset& sys, QObject* parent = nullptr);
    ~DispatchCycle() override;

    // The print point's printer numbers (filled after the login).
    QStringList PrinterNos;
    bool AutoPrintPaused = false;
    bool AutoPrintBusy = false;
    // Consecutive ticks that found the oldest pending group incomplete.
    qint16 GroupWaitCount = 0;

    void setTicketOutput(TicketOutput output) { output_ = std::move(output); }
    const TicketOutput& ticketOutput() const { return output_; }
    // Shows the confirmation window; without one a window that would be shown counts as
    // cancelled and the group stays pending.
    void setPresenter(ConfirmationPresenter* presenter) { presenter_ = presenter; }
    // The waits of a tick (800 ms before the group is read, the printer's busy polls);
    // WaitMs unless replaced.
    void setWait(std::function<void(int)> wait);

    // One tick. A database error ends it (AutoPrintBusy cleared, the window released) and
    // propagates to the caller's general error report.
    void AutoPrintTimer();

    // The main window's pause button: pauses with "打印已被暂停!", or resumes.
    void btnPauseAutoPrintClick();
    // The confirmation window's pause button: pauses without a message.
    void pauseFromConfirmation();
    QString pauseCaption() const { return pauseCaption_; }

    // The confirmation window of the group being dispatched, while one exists.
    SelectPrint* confirmationWindow() const { return window_; }

    // Reads the recently dispatched items again (at most 26).
    void refreshPrintedList();
    const QList<QSqlRecord>& printedRows() const { return printedRows_; }

signals:
    void printedListChanged(const QList<QSqlRecord>& rows);
    void pauseCaptionChanged(const QString& caption);
    // Once for every group whose ticket went out and whose items were marked.
    void groupDispatched(const DispatchedGroupInfo& info);

private:
    enum class Decision { WriteBack, LeavePending, NothingLeft };
    void runTick();
    void refreshPrintedList(const DispatchStatements& statements);
    QList<GroupItem> readGroupItems(const DispatchStatements& statements,
                                    const QVariant& inputGroupId);
    Decision decide(SelectPrint& window);
    ModalResult show(SelectPrint& window);
    void setPauseCaption(const QString& caption);

    TSysset& sys_;
    TicketOutput output_;
    ConfirmationPresenter* presenter_ = nullptr;
    std::function<void(int)> wait_;
    SelectPrint* window_ = nullptr;
    QString pauseCaption_ = QString::fromUtf16(kPauseCaption);
    QList<QSqlRecord> printedRows_;
};

}  // namespace servora
