#pragma once

#include <QObject>
#include <memory>

#include "../dispatch/dispatchvenue_fixture.h"
#include "screen/screenboard.h"
#include "screen/screenrecord.h"

namespace servora::testing {

// The print point "01" of DispatchVenue with a screen: its cycle shows groups on a board
// whose record lives in the station's state folder; with screen+printer the board prints
// on the fixture's recording canvas when a card is bumped.
class ScreenVenue : public DispatchVenue {
public:
    explicit ScreenVenue(StationOutput stationOutput = StationOutput::Screen,
                         TestStation::Storage storage = TestStation::Storage::Memory)
        : DispatchVenue(storage), mode(stationOutput) {
        st.sys().StateDir = st.dir() + QStringLiteral("/state");
        startBoard();
    }

    QString recordPath() { return ScreenRecord::pathFor(st.sys().StateDir, st.sys().PrintPointNo); }

    // The station starts again: a new board on the same record.
    void startBoard() {
        board = std::make_unique<ScreenBoard>(st.sys(), ScreenBoardSettings{recordPath(), mode, times, st.dir()});
        board->setPaperOutput(output);
        TicketOutput withScreen = output;
        withScreen.screen = board.get();
        cycle.setTicketOutput(withScreen);
        QObject::connect(&cycle, &DispatchCycle::groupDispatched, board.get(), &ScreenBoard::groupWritten);
        board->publish();
    }
    void restart() {
        board.reset();
        startBoard();
    }

    // Paper tickets the printer took whole.
    int ticketsTaken() const {
        int taken = 0;
        for (const RecordingCanvas::Document& d : canvas.documents) taken += d.state == RecordingCanvas::DocState::Ended;
        return taken;
    }

    const QList<ScreenCard>& up() const { return board->state().cards; }
    const QList<ScreenCard>& recent() const { return board->state().recent; }

    StationOutput mode;
    ScreenTimes times;
    std::unique_ptr<ScreenBoard> board;
};

}  // namespace servora::testing
