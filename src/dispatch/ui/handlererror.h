#pragma once

#include <QString>

#include <exception>

namespace servora {

class Prompter;

// An error that ends an event handler (a timer tick, a card swipe) goes to the program's
// general error report, which shows it and lets the program go on; outside the station's
// application object the prompter shows it.
void ReportHandlerError(Prompter& prompter, const std::exception& error);
// The same for an error whose text came from another thread (the dispatch engine's).
void ReportHandlerErrorText(Prompter& prompter, const QString& text);

}  // namespace servora
