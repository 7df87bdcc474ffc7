#pragma once

#include <QWidget>

#include "screen/screenboard.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace servora {

class AlarmSounder;
class CardsView;
class Clock;

// The screen print point's full-screen window: the cards up (CardsView) in pages, the
// waiting count and the oldest age, what went wrong in words, the all-day counts, and a
// strip of the cards bumped lately, a tap on one of which calls it back. It shows what the
// board publishes and sends the taps to it: it never waits on the record, the venue or
// a printer. A new card chimes through the alarm's sounder (none: silent).
class ScreenWindow final : public QWidget {
    Q_OBJECT
public:
    ScreenWindow(const Clock& clock, const QString& printPoint, QWidget* parent = nullptr);

    void setSounder(AlarmSounder* sounder) { sounder_ = sounder; }
    void showState(const ScreenState& state);

    CardsView* cards() const { return cards_; }
    const ScreenState& state() const { return state_; }
    // "5 单等待, 最久 12:03"
    QString waitingText() const;

signals:
    void bumpRequested(qint64 cardId);
    void strikeRequested(qint64 cardId, qint64 itemId);
    void recallRequested(qint64 cardId);
    // "主窗口": the staff want the station's main window for a moment.
    void mainWindowRequested();

private:
    void showPages();
    void showCounts();
    void showRecent();
    void showWaiting();

    const Clock& clock_;
    AlarmSounder* sounder_ = nullptr;
    ScreenState state_;
    bool stateSeen_ = false;
    CardsView* cards_;
    QLabel* waiting_;
    QLabel* problem_;
    QLabel* pageText_;
    QPushButton* previous_;
    QPushButton* next_;
    QLabel* counts_;
    QWidget* recentStrip_;
    QHBoxLayout* recentLayout_;
};

}  // namespace servora
