#pragma once

#include <QList>
#include <QString>

namespace servora::admin {

// One line of `servora-admin doctor`: what was checked, what was found, and on a failure
// what to do about it.
struct DoctorLine {
    bool ok = false;
    QString check;   // "configuration", "database", "printer", ...
    QString detail;  // what was found
    QString fix;     // what to do; failures only
};

struct DoctorOptions {
    QString configFile;    // the configuration found; empty when none was
    QString printPoint;    // the print point to look for; empty: any
    int networkTimeoutMs = 3000;  // each printer, wine service and main server contact
};

// Checks a station's set-up the way the station would use it: configuration, database,
// print point, printer (and backup printer), card reader, Chinese fonts, clock, wine
// service. Never changes anything.
QList<DoctorLine> RunDoctorChecks(const DoctorOptions& options);

// "OK   check: detail" or "FAIL check: detail -- fix: what to do".
QString FormatDoctorLine(const DoctorLine& line);

}  // namespace servora::admin
