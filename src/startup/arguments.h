#pragma once

#include <QString>
#include <QStringList>

namespace servora {

// What the station's command line can say:
//   --database sqlite:PATH   run stand-alone on an embedded venue database
//   --print-point NO         the print point to log in as
//   --ticket-dir DIR         tickets go to files in DIR instead of a printer
//   --quit-after N           end the program after N seconds (demos, checks)
//   --config FILE            read FILE instead of the Sysconf.ini beside the program
//   --screenshot-every N     save a picture of the main window every N seconds beside the
//                            tickets (demos without a screen)
//   --password-file FILE     the print point's password from FILE (passwordfile.h) instead
//                            of the environment
// Each option takes its value as the next argument or after "=" ("--print-point=01").
struct StationArguments {
    QString database;          // the PATH of "sqlite:PATH"
    QString printPoint;
    QString ticketDir;
    int quitAfterSeconds = 0;  // 0: run until closed
    int screenshotEverySeconds = 0;  // 0: no pictures
    QString configFile;
    QString passwordFile;
    QString error;             // why the command line was refused; empty when it is good
    bool ok() const { return error.isEmpty(); }
};

// `arguments` as QCoreApplication::arguments() gives them: the first one, the program,
// is skipped.
StationArguments ParseStationArguments(const QStringList& arguments);

// The folder of a "folder:DIR[:png|pdf|both]" printer setting (from Sysconf.ini or
// --ticket-dir); empty for any other printer. Screenshots and reports go beside the tickets.
QString TicketFolderOf(const QString& printerTarget);

// Exit codes of the station program (README): 0 closed normally or login cancelled, 1 start-up
// failed, 2 bad command line or a configuration or password file that is missing or cannot
// be read, 3 another copy runs, 4 the venue refused the print point's login (no such print
// point, wrong password, another computer's print point). Starting again helps only after 1.
inline constexpr int kExitStartupFailed = 1;
inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitAnotherCopyRuns = 3;
inline constexpr int kExitLoginRefused = 4;

}  // namespace servora
