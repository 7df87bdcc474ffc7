#pragma once

namespace servora {

class GuardedApplication;

// Runs the station from its command line to the end of the message loop: single instance,
// start-up, printer and card reader, login, main window. Answers the exit code.
int RunStation(GuardedApplication& app);

}  // namespace servora
