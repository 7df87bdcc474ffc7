#pragma once

#include <QByteArray>

#include "dispatch/dispatchgroup.h"

namespace servora {

// The group as its ticket needs it, kept with its card so that a screen that prints when a
// card is bumped prints the ticket the group had when it came up, even after a restart.
// The item rows keep every column (stored designs may print any), as text.
QByteArray TicketGroupToJson(const DispatchGroup& group);
// An empty or unreadable text gives an empty group.
DispatchGroup TicketGroupFromJson(const QByteArray& json);

}  // namespace servora
