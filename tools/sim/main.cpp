#include <QCoreApplication>
#include <QTextStream>

#include "sim/simcommand.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        for (const servora::sim::SimCommand* command : servora::sim::SimCommands())
            if (args.first() == QString::fromUtf8(command->name)) return command->run(args.mid(1));
    }
    err << "usage: servora-sim SIMULATOR [OPTIONS]\n";
    for (const servora::sim::SimCommand* command : servora::sim::SimCommands())
        err << QString::fromUtf8(command->usage);
    return !args.isEmpty() && args.first() == u"--help"_s ? 0 : 2;
}
