#pragma once

#include <optional>

#include "dispatch/dispatchstatements.h"

namespace servora {

class TSysset;

// A cheap sign of the print point's pending work: the highest pending item and how many
// items are pending. A new order raises the first; items dispatched, returned or taken
// back change the second. Payment rows count too: they never change once written, so they
// cannot move the marker, and leaving them in keeps the statement inside its index.
struct PendingMarker {
    qint64 highestId = 0;
    qint64 pendingRows = 0;
    friend bool operator==(const PendingMarker&, const PendingMarker&) = default;
};

// The marker of the print point's mode: the pending column of the mode (printed,
// transferred or mix-printed) and the printer numbers, read from Folio alone through the
// index that leads with them. The room and bill conditions of the tick (hall dispatch,
// runner location) are left out: the marker covers at least every item the tick could
// take, and a move that turns out to be someone else's costs one full tick.
SqlPart PendingMarkerStatement(const DispatchStatements& statements);

// Reads the marker; nothing when the connection is closed or the read failed (a lost link
// closes the shared connection, as every query of the station does).
std::optional<PendingMarker> ReadPendingMarker(TSysset& sys, const DispatchStatements& statements);

}  // namespace servora
