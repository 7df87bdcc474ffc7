#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "dispatch/dispatchcycle.h"
#include "dispatch/groupprint.h"
#include "dispatch/pendingmarker.h"
#include "dispatch/selectprint.h"
#include "link/db/connection.h"

namespace servora {

class DispatchScheduler;
class TicketCanvas;
class TicketScreen;

// What the windows show of the dispatch, as the engine last found it.
struct DispatchStatus {
    // The status bar's line: why the last ticket did not come out, the backup printer's
    // note, the database fault and the groups set aside.
    QString statusText;
    bool hasPrinter = false;  // the engine has a printer to report on
    QString printerFault;   // the printer's last failure in plain words, or empty
    QString setAsideText;
    QString databaseFault;
    // Why the point is not dispatching now, in plain words (a lock or a full disk, a refused
    // runner's card, a bad row, a journal kept aside, an unusable state folder).
    QStringList troubles;
    bool linkDown = false;  // the engine's connection is closed
    bool paused = false;
    qint16 groupWaitCount = 0;
    // The pending work, as last counted (countKnown false until the first count).
    bool countKnown = false;
    int waitingGroups = 0;
    QDateTime oldestWaiting;
    // The database's clock at the count: the ages of the waiting orders are measured by it.
    QDateTime countedAt;
};

// The confirmation window's state as the engine has it, for the window thread to show.
struct ConfirmationState {
    quint64 id = 0;
    DispatchGroup group;
    QString runnerLabel;
    bool runnerLabelVisible = false;
    bool okEnabled = true;
    ModalResult result = ModalResult::None;
};

// The dispatch of a print point as one object on one thread: the cycle with its printer
// and journal, its timers (the 800 ms tick and the 150 ms look at the pending marker, with
// a safety net of a full tick every few seconds), the count of pending work for the alarm,
// and the confirmation window, which it asks the window thread to show and whose answer it
// waits for as a state. It talks to the windows only through its signals and the requests
// below (queued when the engine has a thread of its own). Its context `sys` belongs to
// its thread.
class DispatchEngine final : public QObject, private ConfirmationPresenter {
    Q_OBJECT
public:
    static constexpr int kTickIntervalMs = 800;
    // The full tick an idle station runs at least this often, as a safety net.
    static constexpr int kSafetyNetMs = 5000;

    explicit DispatchEngine(TSysset& sys, QObject* parent = nullptr);
    ~DispatchEngine() override;

    TSysset& sys() const { return sys_; }
    DispatchCycle& cycle() { return cycle_; }

    // Requests (the window thread invokes them through DispatchRunner).
    void setPrinterNos(const QStringList& printerNos);
    void setTicketOutput(const TicketOutput& output);
    // A screen that takes the groups instead of the printer (kept across new outputs);
    // nullptr: paper only. The screen lives on the engine's thread.
    void setTicketScreen(TicketScreen* screen);
    // Builds the printer on the engine's thread (a printer link belongs to one thread).
    using CanvasMaker = std::function<std::unique_ptr<TicketCanvas>()>;
    void makeTicketOutput(const CanvasMaker& makeCanvas, const QString& venueName,
                          const TemplateTicketPrinter& templatePrinter);
    // Starts the timers (after the print point's login) or stops them.
    void start();
    void stop();
    bool running() const { return tickTimer_.isActive(); }
    // One full tick now (the tick timer's work).
    void tickNow();
    void setPaused(bool paused);
    // Counts the pending work again unless the last count is fresh and the marker has not
    // moved since; publishes the status either way.
    void refreshStatus();
    // Points the engine's connection where the window thread's points (a new server).
    void useConnection(const DbConnection::Target& target);
    // The person's answers to the confirmation window `id`.
    void confirmationCard(quint64 id, const QString& cardNumber);
    void confirmationOk(quint64 id);
    void confirmationCancel(quint64 id);
    void confirmationPause(quint64 id);

    const DispatchStatus& status() const { return status_; }

signals:
    void statusChanged(const DispatchStatus& status);
    void printedListChanged(const QList<QSqlRecord>& rows);
    void confirmationOpened(const ConfirmationState& state);
    void confirmationChanged(const ConfirmationState& state);
    void confirmationClosed(quint64 id, ModalResult result);
    // A failure for the station's general error report.
    void errorReported(const QString& text);

private:
    void open(SelectPrint& window, std::function<void(ModalResult)> done) override;
    ConfirmationState stateOf(const SelectPrint& window) const;
    // Runs a click or card on the open window, errors to the report.
    void onWindow(quint64 id, const std::function<void(SelectPrint&)>& action);
    void runTick();
    void publishStatus(bool count);
    void report(const std::exception& e);
    bool workWaiting() const;
    // The last count still holds: taken a moment ago, and the marker has not moved since.
    bool countIsFresh() const;

    TSysset& sys_;
    DispatchCycle cycle_;
    TicketOutput output_;
    TicketScreen* screen_ = nullptr;
    std::unique_ptr<TicketCanvas> ownCanvas_;
    QTimer tickTimer_;
    DispatchScheduler* scheduler_ = nullptr;
    DispatchStatus status_;
    QElapsedTimer sinceCount_;
    QElapsedTimer sinceReopen_;
    std::optional<PendingMarker> markerAtCount_;
    std::optional<PendingMarker> lastMarker_;
    // The open confirmation window.
    SelectPrint* window_ = nullptr;
    quint64 windowId_ = 0;
};

}  // namespace servora
