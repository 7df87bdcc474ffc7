#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "dispatch/dispatchcycle.h"
#include "dispatch/groupprint.h"
#include "dispatch/ticketscreen.h"
#include "screen/screencard.h"
#include "screen/screenoutput.h"

namespace servora {

class ScreenRecord;
class TSysset;

// What the screen window shows, as the board last published it.
struct ScreenState {
    QList<ScreenCard> cards;   // up, oldest first
    QList<ScreenCard> recent;  // bumped within the recall time, the latest first
    // Why the last action did not happen or the record fails, in plain words; empty when
    // all is well.
    QString problem;
    // A word on the last action that is no fault ("屏上没有等待出品的单子"); empty otherwise.
    QString notice;
    // Cards that came up since the board started: the window chimes when it grows.
    quint64 shownCount = 0;
    ScreenTimes times;
};

struct ScreenBoardSettings {
    QString path;  // the record file
    StationOutput output = StationOutput::Screen;
    ScreenTimes times;
    QString errorDir;  // where the day's error file goes
};

// The screen of a print point on the dispatch engine's thread: it takes the groups as the
// printer would (TicketScreen), keeps its cards in its record, and does what the window
// asks (bump, strike, recall) and what a runner's card asks, publishing the cards after
// every change. With screen+printer a bump prints the card's ticket first and counts only
// when the printer took it whole; otherwise the card stays up and says why. It also looks
// at the venue for items taken back and bills moved to another room while cards are up.
class ScreenBoard final : public QObject, public TicketScreen {
    Q_OBJECT
public:
    ScreenBoard(TSysset& sys, ScreenBoardSettings settings, QObject* parent = nullptr);
    ~ScreenBoard() override;

    // Where the ticket goes when a card is bumped (screen+printer): a fixed output, or the
    // engine's output as it is at the bump.
    void setPaperOutput(const TicketOutput& output);
    void setPaperSource(std::function<TicketOutput()> source) { paper_ = std::move(source); }

    // TicketScreen: the group comes up as a card (throws PrinterError when the record
    // cannot keep it; the group then stays pending).
    void show(const DispatchGroup& group) override;
    // The cards waiting twice the late time or more, and the record's or the printer's
    // trouble, for the station's alarm.
    QStringList troubles() const override;
    QString statusLine() const override;

    // Requests from the window (queued onto the board's thread).
    void bump(qint64 cardId);
    void strike(qint64 cardId, qint64 itemId);
    void recall(qint64 cardId);
    // A runner's card on the reader bumps the oldest card and names the runner, once the
    // runner checks pass.
    void runnerCard(const QString& cardNumber);
    // The venue has the group marked (the cycle's groupDispatched).
    void groupWritten(const DispatchedGroupInfo& info);
    // Looks at the venue for returns and room changes of the cards up.
    void refreshFromVenue();
    // Reads the record again and publishes it.
    void publish();

    const ScreenState& state() const { return state_; }

signals:
    void changed(const ScreenState& state);
    // A card went down (for the service-speed log).
    void cardBumped(const QString& printPoint, const QString& printGroup, const QDateTime& at);

private:
    ScreenRecord* record();
    void noteProblem(const QString& text);
    // Writes the runner to the venue's rows of the card (throws DbError).
    void nameRunner(const ScreenCard& card, const QString& runnerNo, const QString& runnerName);
    void bumpCard(const ScreenCard& card, const QString& runnerNo, const QString& runnerName);
    // Prints the card's ticket; answers the failure in words, or empty when it printed.
    QString printTicket(const ScreenCard& card, const QString& runnerNo, const QString& runnerName);

    TSysset& sys_;
    ScreenBoardSettings settings_;
    std::function<TicketOutput()> paper_;
    std::unique_ptr<ScreenRecord> record_;
    ScreenState state_;
};

}  // namespace servora
