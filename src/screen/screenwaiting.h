#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace servora {

// What waits on one print point's screen, as its record has it.
struct ScreenWaiting {
    QString printPoint;
    int cards = 0;
    QDateTime oldest;  // the start of the oldest card up; invalid when none is
    QString problem;   // the record could not be read, in words; empty when it could
};

// The screens whose records are in `stateDir`, by print point.
QList<ScreenWaiting> ReadScreenWaiting(const QString& stateDir);

}  // namespace servora
