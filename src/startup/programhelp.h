#pragma once

#include <QString>
#include <QStringList>

namespace servora {

// The version the programs print (from git describe or the project version at build time).
QString ServoraVersion();

// "--version" or "--help" (-h) anywhere on a command line: the text to print instead of
// running, "NAME VERSION" or the manual page. Empty when neither is asked for.
// `arguments` start with the program, as QCoreApplication::arguments() gives them.
QString ProgramInfoRequest(const QStringList& arguments, const QString& programName,
                           const QString& manualPage);

// The station program's manual page, printed by `servora --help`.
QString StationManualPage();

}  // namespace servora
