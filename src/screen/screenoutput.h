#pragma once

#include <QString>
#include <optional>

namespace servora {

// Where a print point's groups go ([Station] Output).
enum class StationOutput {
    Printer,          // "printer": a ticket per group (the default)
    Screen,           // "screen": a card per group, no paper
    ScreenAndPrinter  // "screen+printer": a card per group, its ticket printed when it is bumped
};

// The setting's value (case and blanks aside); nullopt for a value it does not know.
std::optional<StationOutput> StationOutputFromText(const QString& text);
QString StationOutputText(StationOutput output);
inline bool ShowsScreen(StationOutput output) { return output != StationOutput::Printer; }

}  // namespace servora
