#pragma once

#include <QString>
#include <QStringList>

namespace servora {

struct DispatchGroup;

// A screen that takes a print point's groups in place of paper: a group it shows counts as
// a printed one (the same print group number, journal and write-back).
class TicketScreen {
public:
    virtual ~TicketScreen() = default;
    // Puts the group up as a card and returns once the card is on record, so that a
    // restart shows it again. Throws (PrinterError) when it could not be kept.
    virtual void show(const DispatchGroup& group) = 0;
    // Why the screen wants staff now (a card waiting far too long, a record it cannot
    // write), in plain words for the alarm; empty while all is well.
    virtual QStringList troubles() const { return {}; }
    // What the status bar says of the screen ("出品屏: 5 单等待, 最久 12:03").
    virtual QString statusLine() const { return {}; }
};

}  // namespace servora
