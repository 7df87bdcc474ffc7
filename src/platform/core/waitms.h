#pragma once

namespace servora {

// Waits while the event loop keeps running: timers, sockets and datagrams are served during
// the wait, so callers must tolerate re-entry. Never spins.
void WaitMs(int milliseconds);

}  // namespace servora
