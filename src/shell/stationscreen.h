#pragma once

class QObject;

namespace servora {

class CardRouter;
class ScreenStation;
class TfrmMain;
class TSysset;

// Opens the print point's screen when [Station] Output asks for one ("screen",
// "screen+printer"): its window full screen, its chime on the alarm's sound path, runners'
// cards to it. Nothing for "printer"; a value it does not know is said once and the
// station prints on paper. The screen belongs to the main window.
ScreenStation* StartStationScreen(TSysset& sys, TfrmMain& window, CardRouter* router, bool show);

}  // namespace servora
