/*
 * Answers the two requests a program meets before anything else: --help and --version.
 * ProgramInfoRequest looks for them among the words and gives the text to print, which is either
 * the manual page the caller passes in or a version line. StationManualPage supplies the station's
 * page.
 */
#include "startup/programhelp.h"

#include "servora_version.h"

using namespace Qt::StringLiterals;

namespace servora {

// kServoraVersion comes from servora_version.h and is read as Latin-1 text.
QString ServoraVersion() { return QString::fromLatin1(kServoraVersion); }

QString ProgramInfoRequest(const QStringList& arguments, const QString& programName,
                           const QString& manualPage) {
    // mid(1) drops the program name, which QCoreApplication::arguments() puts first.
    const QStringList words = arguments.mid(1);
    // The words are searched anywhere on the line, so "servora --config f --help" answers the
    // page, and help wins when --version is there too.
    if (words.contains(u"--help"_s) || words.contains(u"-h"_s)) return manualPage;
    // The version line is programName, a space, the version and a newline, ready to print as it
    // is.
    if (words.contains(u"--version"_s)) return programName + u' ' + ServoraVersion() + u'\n';
    // Empty means neither request is present.
    return {};
}

// The page states behaviour decided elsewhere in code: the options of ParseStationArguments, the
// search order of ConfigSearch::candidates, the log folder of ChooseLogDir and the exit codes of
// arguments.h. A change to any of them leaves this text wrong until it is changed too.
QString StationManualPage() {
    // This is a raw literal, so quotes, brackets and the Chinese name are kept as typed and its
    // indentation is printed as it stands. It ends in a newline before the closing delimiter.
    return uR"(NAME
    servora - the dispatch station of a karaoke venue (出品管理)

SYNOPSIS
    servora [--config FILE] [--print-point NO] [--password-file FILE]
            [--database sqlite:PATH] [--ticket-dir DIR] [--quit-after N]
            [--screenshot-every N]
    servora --version | --help

DESCRIPTION
    Runs one print point (a bar, a kitchen, a fruit station) of the venue: watches the
    venue database for new orders, prints their dispatch tickets, shows the room board,
    returns and the bar inventory. One copy runs per user; a second copy brings the first
    one forward and ends.

OPTIONS
    --config FILE         read FILE as the station configuration (see FILES)
    --print-point NO      log in as print point NO; its password comes from the
                          --password-file, else the environment (SERVORA_PASSWORD), for
                          stations that start alone
    --password-file FILE  read the print point's password from FILE: the rest of its
                          line SERVORA_PASSWORD=, exactly as written (no shell reads it)
    --database sqlite:PATH
                          run stand-alone on an embedded venue database
    --ticket-dir DIR      write tickets as files into DIR instead of printing them
    --quit-after N        end after N seconds (checks, demos)
    --screenshot-every N  save a picture of the main window every N seconds beside the
                          tickets (stations without a screen)
    --version             print the version and end
    --help, -h            print this page and end
    Options take their value as the next word or after "=" (--print-point=01).

ENVIRONMENT
    SERVORA_PASSWORD      the print point's password for --print-point, when no
                          --password-file is given
    XDG_CONFIG_HOME       where the user's configuration is looked for (~/.config)
    XDG_STATE_HOME        where logs go when no other place is writable (~/.local/state)
    QT_QPA_PLATFORM       "offscreen" runs the station without a screen

FILES
    The configuration is the first of:
        the --config FILE
        Sysconf.ini beside the program (the venue suite's layout)
        $XDG_CONFIG_HOME/servora/Sysconf.ini
        /etc/servora/Sysconf.ini
    The file found is named on standard error at start; without one every setting keeps
    its default. The file is GBK text: one that cannot be read ends the start ("cannot
    read FILE"), one saved as UTF-8 is read as UTF-8 and named with the command that
    converts it. Error logs (SQLError.log, err_yyyy-MM-dd.txt) go to [Station] LogDir,
    else beside the configuration file when writable and not under /etc, else
    $XDG_STATE_HOME/servora.
    Error files older than [Station] LogKeepDays days (default 60) are removed at start.
    /usr/share/servora holds the demo venue and the report designs.

EXIT STATUS
    0  closed normally, or the login was cancelled
    1  start-up failed (the database, the main server, the network)
    2  bad command line, or a configuration or password file that does not exist or
       cannot be read
    3  another copy already runs
    4  the venue refused the login: no such print point, a wrong password, or a print
       point bound to another computer (starting again will not help)

SEE ALSO
    servora-admin(1): servora-admin doctor checks a station's set-up.
)"_s;
}

}  // namespace servora
