#pragma once

#include <QStringList>

namespace servora::sim {

// One simulator of servora-sim ("mainserver", ...), each in a file of its own.
struct SimCommand {
    const char* name;
    const char* usage;  // without the program name
    // `args` after the sub-command's name; runs until the simulator ends; the exit code.
    int (*run)(const QStringList& args);
};

QList<const SimCommand*> SimCommands();

}  // namespace servora::sim
