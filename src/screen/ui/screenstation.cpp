/*
 * Wires a print point's screen: a ScreenWindow on the window thread and a ScreenBoard created on
 * the dispatch engine's thread through runner.post. Board signals cross to this object and reach
 * the window as stateChanged. Taps and runner cards go back as closures posted to the engine's
 * thread via toBoard, which drops them until board_ is set by the post's callback. QPointers on
 * both sides let either side be gone when a call arrives.
 */
#include "screen/ui/screenstation.h"

#include <QTimer>

#include "dispatch/dispatchengine.h"
#include "dispatch/dispatchrunner.h"
#include "link/db/sysset.h"
#include "alarm/alarmsounder.h"
#include "platform/core/clock.h"
#include "screen/screenrecord.h"
#include "screen/ui/screenwindow.h"

using namespace Qt::StringLiterals;

namespace servora {

ScreenStation::ScreenStation(TSysset& sys, DispatchRunner& runner, StationOutput output, QObject* parent)
    : QObject(parent), runner_(&runner), window_(std::make_unique<ScreenWindow>(sys.clock(), sys.PrintPointNo)) {
    ScreenBoardSettings settings;
    // The record lives in the state folder, or in the log folder when no state folder is set.
    settings.path = ScreenRecord::pathFor(sys.StateDir.isEmpty() ? sys.LogDir : sys.StateDir, sys.PrintPointNo);
    settings.output = output;
    settings.times = {sys.ScreenWarnAfterMinutes, sys.ScreenLateAfterMinutes, sys.ScreenRecallMinutes};
    settings.errorDir = sys.LogDir;
    connect(this, &ScreenStation::stateChanged, window_.get(), [this](const ScreenState& state) {
        // Compares against the window's previous state before showState replaces it; a rise in
        // shownCount means a new card came up.
        const bool newCard = state.shownCount > window_->state().shownCount;
        window_->showState(state);
        // A screen put aside comes back full screen only on a new card, not on every state change.
        if (putAside_ && newCard) {
            putAside_ = false;
            window_->showFullScreen();
            window_->raise();
            window_->activateWindow();
        }
    });
    connect(window_.get(), &ScreenWindow::mainWindowRequested, this, [this] {
        // Without a main window set, the 主窗口 button does nothing.
        if (!mainWindow_) return;
        putAside_ = true;
        window_->hide();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    });
    connect(window_.get(), &ScreenWindow::bumpRequested, this,
            [this](qint64 id) { toBoard([id](ScreenBoard& b) { b.bump(id); }); });
    connect(window_.get(), &ScreenWindow::strikeRequested, this,
            [this](qint64 card, qint64 item) { toBoard([card, item](ScreenBoard& b) { b.strike(card, item); }); });
    connect(window_.get(), &ScreenWindow::recallRequested, this,
            [this](qint64 id) { toBoard([id](ScreenBoard& b) { b.recall(id); }); });
    // The posted work runs later on the engine's thread, so the station may be gone by then;
    // `self` is checked there.
    const QPointer<ScreenStation> self(this);
    runner.post([self, settings](DispatchEngine& engine) {
        // The board is parented to the engine, so it is deleted along with the engine.
        auto* board = new ScreenBoard(engine.sys(), settings, &engine);
        board->setPaperSource([&engine] { return engine.cycle().ticketOutput(); });
        engine.setTicketScreen(board);
        connect(&engine.cycle(), &DispatchCycle::groupDispatched, board, &ScreenBoard::groupWritten);
        auto* look = new QTimer(board);
        connect(look, &QTimer::timeout, board, &ScreenBoard::refreshFromVenue);
        look->start(kVenueLookMs);
        // The cards go to the window thread as values.
        if (self) {
            connect(board, &ScreenBoard::changed, self.data(), &ScreenStation::stateChanged);
            connect(board, &ScreenBoard::cardBumped, self.data(), &ScreenStation::cardBumped);
            // board_ is assigned by a call queued to this object's thread, not written from the
            // engine's thread.
            QMetaObject::invokeMethod(self.data(), [self, board] {
                if (self) self->board_ = board;
            });
        }
        // Publishes once so the window gets its first state as soon as the connections exist.
        board->publish();
    });
}

ScreenStation::~ScreenStation() {
    cards_.reset();
    // The engine takes groups on paper again; the board goes with the engine.
    if (runner_) runner_->post([](DispatchEngine& engine) { engine.setTicketScreen(nullptr); });
}

void ScreenStation::setSounder(std::unique_ptr<AlarmSounder> sounder) {
    sounder_ = std::move(sounder);
    window_->setSounder(sounder_.get());
}

void ScreenStation::takeCards(CardRouter& router) {
    // The old sink is released before the new one is made, so two sinks for this station never
    // exist at once.
    cards_.reset();
    cards_ = std::make_unique<ScopedCardSink>(router, ScopedCardSink::Role::Runner, *this);
}

const ScreenState& ScreenStation::state() const { return window_->state(); }

void ScreenStation::toBoard(std::function<void(ScreenBoard&)> request) {
    // Requests made before the board exists, or after the runner is gone, are dropped.
    if (!runner_ || !board_) return;
    const QPointer<ScreenBoard> board = board_;
    runner_->post([board, request = std::move(request)](DispatchEngine&) {
        // The board may be deleted with the engine between the post and the run.
        if (board) request(*board);
    });
}

bool ScreenStation::isActiveCardWindow() const { return window_->isVisible(); }

void ScreenStation::cardRead(const QString& cardNumber) {
    toBoard([cardNumber](ScreenBoard& b) { b.runnerCard(cardNumber); });
}

}  // namespace servora
