/*
 * Converts the [Station] Output setting between its text and StationOutput.
 */
#include "screen/screenoutput.h"

using namespace Qt::StringLiterals;

namespace servora {

// Case, outer blanks and inner spaces are ignored, so " Screen + Printer " reads as
// ScreenAndPrinter. An empty value gives the printer default.
std::optional<StationOutput> StationOutputFromText(const QString& text) {
    const QString value = text.trimmed().toLower().remove(u' ');
    if (value.isEmpty() || value == u"printer"_s) return StationOutput::Printer;
    if (value == u"screen"_s) return StationOutput::Screen;
    if (value == u"screen+printer"_s) return StationOutput::ScreenAndPrinter;
    return std::nullopt;
}

QString StationOutputText(StationOutput output) {
    switch (output) {
        case StationOutput::Printer: return u"printer"_s;
        case StationOutput::Screen: return u"screen"_s;
        case StationOutput::ScreenAndPrinter: return u"screen+printer"_s;
    }
    // Reached only for a value outside the enum.
    return {};
}

}  // namespace servora
