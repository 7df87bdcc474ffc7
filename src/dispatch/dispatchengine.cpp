#include "dispatch/dispatchengine.h"

#include "dispatch/dispatchscheduler.h"
#include "dispatch/pendingwork.h"
#include "dispatch/ticketscreen.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/printing/ticketcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

DispatchEngine::DispatchEngine(TSysset& sys, QObject* parent)
    : QObject(parent), sys_(sys), cycle_(sys, this) {
    cycle_.setPresenter(this);
    cycle_.setErrorReport([this](const std::exception& e) { report(e); });
    connect(&cycle_, &DispatchCycle::printedListChanged, this, &DispatchEngine::printedListChanged);
    connect(&cycle_, &DispatchCycle::pauseCaptionChanged, this, [this] { publishStatus(false); });
    connect(&cycle_, &DispatchCycle::stallReasonChanged, this, [this] { publishStatus(false); });
    connect(&cycle_, &DispatchCycle::confirmationFinished, this, [this] { publishStatus(true); });

    tickTimer_.setInterval(kTickIntervalMs);
    DispatchScheduler::Hooks hooks;
    hooks.mayLook = [this] {
        return tickTimer_.isActive() && !cycle_.AutoPrintPaused && !cycle_.AutoPrintBusy &&
               sys_.venueDb.isOpen();
    };
    hooks.readMarker = [this]() -> std::optional<PendingMarker> {
        try {
            const DispatchStatements statements(DispatchMode::fromSettings(sys_), cycle_.PrinterNos,
                                                sys_.TransFoodLocate, sys_.venueDb.dialect());
            lastMarker_ = ReadPendingMarker(sys_, statements);
        } catch (const std::invalid_argument&) {
            lastMarker_.reset();  // a profile the tick refuses; the tick reports it
        }
        return lastMarker_;
    };
    hooks.runTick = [this] { runTick(); };
    hooks.workWaiting = [this] { return workWaiting(); };
    hooks.safetyNetMs = kSafetyNetMs;
    scheduler_ = new DispatchScheduler(&tickTimer_, std::move(hooks), this);
    scheduler_->lookTimer().stop();
    connect(&cycle_, &DispatchCycle::groupWentOut, scheduler_, &DispatchScheduler::nextTickNow);
}

DispatchEngine::~DispatchEngine() {
    stop();
    cycle_.setPresenter(nullptr);
}

void DispatchEngine::setPrinterNos(const QStringList& printerNos) { cycle_.PrinterNos = printerNos; }

void DispatchEngine::setTicketOutput(const TicketOutput& output) {
    output_ = output;
    output_.screen = screen_;
    cycle_.setTicketOutput(output_);
}

void DispatchEngine::setTicketScreen(TicketScreen* screen) {
    screen_ = screen;
    setTicketOutput(output_);
}

void DispatchEngine::makeTicketOutput(const CanvasMaker& makeCanvas, const QString& venueName,
                                      const TemplateTicketPrinter& templatePrinter) {
    ownCanvas_ = makeCanvas ? makeCanvas() : nullptr;
    setTicketOutput(TicketOutput{ownCanvas_.get(), venueName, templatePrinter});
}

void DispatchEngine::start() {
    // An unusable state folder or a journal kept aside is said before the first ticket.
    cycle_.openJournal();
    tickTimer_.start();
    scheduler_->lookTimer().start();
}

void DispatchEngine::stop() {
    tickTimer_.stop();
    scheduler_->lookTimer().stop();
}

void DispatchEngine::tickNow() { runTick(); }

void DispatchEngine::setPaused(bool paused) {
    if (cycle_.AutoPrintPaused == paused) return;
    cycle_.setPaused(paused);
    publishStatus(true);
}

void DispatchEngine::useConnection(const DbConnection::Target& target) {
    if (sys_.venueDb.target() == target) return;
    sys_.venueDb.useTarget(target);
    sys_.venueDb.open();
    publishStatus(false);
}

bool DispatchEngine::workWaiting() const {
    return status_.waitingGroups > 0 || cycle_.GroupWaitCount > 0 || !status_.databaseFault.isEmpty();
}

void DispatchEngine::runTick() {
    // A connection the engine lost is opened again on the safety net's pace: the window
    // thread's link healer says to staff why and when.
    if (!sys_.venueDb.isOpen() && !sys_.venueDb.target().driver.isEmpty() &&
        (!sinceReopen_.isValid() || sinceReopen_.elapsed() >= kSafetyNetMs)) {
        sinceReopen_.start();
        sys_.venueDb.open();
    }
    const bool wasPaused = cycle_.AutoPrintPaused;
    try {
        cycle_.tick();
    } catch (const std::exception& e) {
        report(e);
    }
    // A window the tick opened is still waiting: its group counts once it is done. A
    // paused tick did nothing: the count stands while it is fresh.
    publishStatus(!cycle_.AutoPrintBusy && (!wasPaused || !countIsFresh()));
}

bool DispatchEngine::countIsFresh() const {
    return sinceCount_.isValid() && sinceCount_.elapsed() < kSafetyNetMs && lastMarker_.has_value() &&
           lastMarker_ == markerAtCount_;
}

void DispatchEngine::refreshStatus() { publishStatus(!countIsFresh()); }

void DispatchEngine::publishStatus(bool count) {
    DispatchStatus status = status_;
    status.linkDown = !sys_.venueDb.isOpen();
    status.paused = cycle_.AutoPrintPaused;
    status.groupWaitCount = cycle_.GroupWaitCount;
    status.setAsideText = cycle_.setAsideText();
    status.databaseFault = cycle_.databaseFaultText();
    // Why the point is not dispatching now; the groups set aside have a cause of their own.
    status.troubles.clear();
    for (const QString& reason : cycle_.stallReasons())
        if (reason != status.setAsideText) status.troubles << reason;
    if (screen_) status.troubles << screen_->troubles();
    QStringList line;
    status.printerFault.clear();
    status.hasPrinter = output_.canvas != nullptr || screen_ != nullptr;
    if (const TicketCanvas* printer = output_.canvas) {
        if (printer->lastFault() != PrinterFault::None) {
            status.printerFault = printer->lastFaultText();
            line << status.printerFault;
        }
        if (!printer->statusNote().isEmpty()) line << printer->statusNote();
    }
    if (!cycle_.statusText().isEmpty()) line << cycle_.statusText();
    if (screen_ && !screen_->statusLine().isEmpty()) line << screen_->statusLine();
    status.statusText = line.join(u"  "_s);
    // While the link is down or the database fails, the last count stands: the orders are
    // still waiting.
    if (count && !status.linkDown && !cycle_.PrinterNos.isEmpty()) {
        try {
            const DispatchStatements statements(DispatchMode::fromSettings(sys_), cycle_.PrinterNos,
                                                sys_.TransFoodLocate, sys_.venueDb.dialect());
            const PendingWork work = ReadPendingWork(sys_.venueDb, statements);
            status.countKnown = true;
            status.waitingGroups = work.groups;
            status.oldestWaiting = work.oldestInput;
            // Entry times are the waiters' terminals', near the database's clock.
            status.countedAt = ServerNow(sys_);
            sinceCount_.start();
            markerAtCount_ = lastMarker_;
        } catch (const DbError& e) {
            // A lock or a full disk keeps the last count; a lost link closes the
            // connection for the healer, as every query of the station does.
            if (e.isGeneralFailure()) sys_.venueDb.close();
            status.linkDown = !sys_.venueDb.isOpen();
        } catch (const std::invalid_argument&) {
            // A profile the tick refuses: the tick reports it.
        }
    }
    status_ = status;
    emit statusChanged(status_);
}

void DispatchEngine::report(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        emit errorReported(db->text());
        return;
    }
    emit errorReported(QString::fromUtf8(e.what()));
}

ConfirmationState DispatchEngine::stateOf(const SelectPrint& window) const {
    ConfirmationState state;
    state.id = windowId_;
    state.group = window.group();
    state.runnerLabel = window.runnerLabelText();
    state.runnerLabelVisible = window.runnerLabelVisible();
    state.okEnabled = window.okEnabled();
    state.result = window.modalResult();
    return state;
}

void DispatchEngine::open(SelectPrint& window, std::function<void(ModalResult)> done) {
    window_ = &window;
    const quint64 id = ++windowId_;
    connect(&window, &SelectPrint::changed, this, [this, id] {
        if (window_ && id == windowId_) emit confirmationChanged(stateOf(*window_));
    });
    connect(&window, &SelectPrint::closeRequested, this, [this, id, done](ModalResult result) {
        if (id != windowId_ || !window_) return;
        window_ = nullptr;
        emit confirmationClosed(id, result);
        done(result);
    });
    emit confirmationOpened(stateOf(window));
}

void DispatchEngine::onWindow(quint64 id, const std::function<void(SelectPrint&)>& action) {
    // An answer to a window that closed meanwhile finds nothing to do.
    if (!window_ || id != windowId_) return;
    try {
        action(*window_);
    } catch (const std::exception& e) {
        // The window stays open for another card or a button.
        report(e);
    }
}

void DispatchEngine::confirmationCard(quint64 id, const QString& cardNumber) {
    onWindow(id, [&](SelectPrint& w) { w.CheckRunnerCard(cardNumber); });
}

void DispatchEngine::confirmationOk(quint64 id) {
    onWindow(id, [](SelectPrint& w) { w.btnOkClick(); });
}

void DispatchEngine::confirmationCancel(quint64 id) {
    onWindow(id, [](SelectPrint& w) { w.btnCancelClick(); });
}

void DispatchEngine::confirmationPause(quint64 id) {
    onWindow(id, [](SelectPrint& w) { w.btnPauseAutoPrintClick(); });
}

}  // namespace servora
