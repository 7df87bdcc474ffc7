#pragma once

#include <QString>
#include <QStringList>

namespace servora::sim {

// The waiter simulator's command line:
//   --database DB       the venue database: an embedded file, as PATH or sqlite:PATH
//   --rate SECONDS      time between two entries (default 5; fractions allowed)
//   --duration SECONDS  stop after this long (default 0: until interrupted)
//   --seed N            the random sequence, for repeatable runs (default: from the clock)
// Each option takes its value as the next argument or after "=" ("--rate=2").
struct WaiterOptions {
    QString database;
    double rateSeconds = 5;
    double durationSeconds = 0;
    quint32 seed = 0;
    bool seedGiven = false;
    bool help = false;
    QString error;  // why the command line was refused; empty when it is good
    bool ok() const { return error.isEmpty(); }
};

WaiterOptions ParseWaiterOptions(const QStringList& args);

}  // namespace servora::sim
