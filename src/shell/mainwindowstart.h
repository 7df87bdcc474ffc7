#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "speed/speedsettings.h"

namespace servora {

class CardRouter;
class ReportPrinter;
class TSysset;
class TfrmMain;

struct MainWindowStartOptions {
    // Scrambled texts (print point passwords, the venue name) in plain.
    std::function<QString(const QString&)> decodePassword;
    // This computer's network name, for print points bound to one computer.
    QString hostName;
    // Kiosk stations log in as this print point without showing the login window.
    QString unattendedPrintPoint;
    QString unattendedPassword;
    // Where "报表打印" prints its reports; none: the command stays disabled.
    ReportPrinter* reportPrinter = nullptr;
    // Staff cards for the operator confirmation of guarded commands (none: no reader).
    CardRouter* cardRouter = nullptr;
    // The station's executable file name, handed to the updater by "检测更新".
    QString executableName;
    // Show the window (false for offscreen runs that only want it built).
    bool show = true;
    // The dispatch log's keeping and the service-speed target ([Station] SpeedKeepDays, SpeedTarget).
    SpeedSettings speed;
};

// Outcome of the main window start; on refusal `error` says why in plain words, and
// `errorShown` tells whether the prompter already showed it (the caller must not repeat it).
struct MainWindowStart {
    std::unique_ptr<TfrmMain> window;
    QString error;
    bool errorShown = false;
};

// Creates the main window hidden, runs the print point login and, after a successful one,
// fills the printer lists and the status bar, starts the refresh timer and shows the
// window. A cancelled login answers no window: the program ends.
MainWindowStart StartMainWindow(TSysset& sys, const MainWindowStartOptions& options);

}  // namespace servora
