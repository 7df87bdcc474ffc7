#pragma once

#include <QString>

namespace servora {

// A quiet console for the programs: called before the application object is made.
//  - Qt wants a private runtime folder ($XDG_RUNTIME_DIR, mode 0700). Sessions without
//    one (a service, ssh, the offscreen demo) get one of this user's own in the temporary
//    folder instead of Qt's complaint on every start.
//  - Platforms without a window system (offscreen) say for each window that they cannot
//    size or raise it ("This plugin does not support ..."): those lines are dropped.
// Every other message, the station's own first of all, still reaches standard error.
void PrepareQuietConsole();

// The runtime folder made for a session without one; empty when none could be made
// (Qt then picks its own and says so).
QString EnsurePrivateRuntimeDir();

// Whether a Qt message is one of the known harmless platform notes dropped above.
bool IsHarmlessPlatformNote(const char* category, const QString& message);

}  // namespace servora
