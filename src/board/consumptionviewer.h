#pragma once

#include <QString>

#include "board/roomstate.h"

namespace servora {

// Opens a bill's consumption ("消费查询") for the room board's double-click. The window
// that shows it lives with the dispatched-items subsystem; the board only knows this seam.
class ConsumptionViewer {
public:
    virtual ~ConsumptionViewer() = default;
    // Shows the consumption of the bill modally and returns when it is closed.
    virtual void ShowConsumption(const QString& masterId) = 0;
};

// Only open rooms and rooms being settled have a consumption worth looking at.
inline bool OpensConsumption(const TRoomState* room) {
    return room && (room->MasterState == QStringLiteral("I") || room->MasterState == QStringLiteral("S"));
}

}  // namespace servora
