#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/cardreader/cardrouting.h"
#include "screen/screenboard.h"

namespace servora {

class AlarmSounder;
class DispatchRunner;
class ScreenWindow;
class TSysset;

// The screen of a print point put together: its board on the dispatch engine's thread
// (the engine's groups go to it; its record in the state folder; a look at the venue for
// returns and room changes every few seconds) and its window on the window thread, the
// taps going to the board and the board's cards to the window. A runner's card on the
// reader bumps the oldest card while the screen is shown. "主窗口" puts the screen aside
// for the main window; the next new card brings it back.
class ScreenStation final : public QObject, public CardSink {
    Q_OBJECT
public:
    static constexpr int kVenueLookMs = 2000;

    ScreenStation(TSysset& sys, DispatchRunner& runner, StationOutput output, QObject* parent = nullptr);
    ~ScreenStation() override;

    ScreenWindow* window() const { return window_.get(); }
    // Where "主窗口" goes (the station's main window).
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    // The chime of a new card (none: silent).
    void setSounder(std::unique_ptr<AlarmSounder> sounder);
    // Runners' cards reach the screen through `router` from now on.
    void takeCards(CardRouter& router);
    // The cards as last published (window thread).
    const ScreenState& state() const;

    bool isActiveCardWindow() const override;
    void cardRead(const QString& cardNumber) override;

signals:
    void stateChanged(const ScreenState& state);
    // A card was bumped (by a tap or a runner's card), at `at` on the station's clock.
    void cardBumped(const QString& printPoint, const QString& printGroup, const QDateTime& at);

private:
    // Runs `request` on the board's thread once the board is there.
    void toBoard(std::function<void(ScreenBoard&)> request);

    QPointer<DispatchRunner> runner_;
    std::unique_ptr<AlarmSounder> sounder_;
    std::unique_ptr<ScreenWindow> window_;
    std::unique_ptr<ScopedCardSink> cards_;
    QPointer<ScreenBoard> board_;
    QPointer<QWidget> mainWindow_;
    bool putAside_ = false;  // lives on the engine's thread, a child of the engine
};

}  // namespace servora
