/*
 * Entry point of servora-sim, which runs one simulator chosen by the first argument. Version and
 * help requests are answered first, and the help page is assembled from each registered
 * SimCommand's usage text. Otherwise the first argument is matched against the command names, and
 * the rest goes to that simulator's run, whose result becomes the exit status. No arguments or no
 * match prints the usage lines and exits with 2.
 */
#include <QCoreApplication>
#include <QTextStream>
#include <exception>

#include "sim/simcommand.h"
#include "startup/programhelp.h"
#include "startup/quietconsole.h"

using namespace Qt::StringLiterals;

namespace {

// `servora-sim --help`: the manual page, with each simulator's own usage lines.
QString manualPage() {
    QString page = u"NAME\n    servora-sim - the venue's other systems, simulated on 127.0.0.1 for tests and demos\n\n"
                   u"SYNOPSIS\n    servora-sim SIMULATOR [OPTIONS]\n    servora-sim --version | --help\n\n"
                   u"SIMULATORS\n"_s;
    for (const servora::sim::SimCommand* command : servora::sim::SimCommands())
        page += QString::fromUtf8(command->usage);
    page += u"\nEXIT STATUS\n    0 the simulator ended normally, 1 it failed, 2 bad command line\n\n"
            u"SEE ALSO\n    servora(1), servora-admin(1)\n"_s;
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    servora::PrepareQuietConsole();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Only before the simulator's name: after it, the words are the simulator's own.
    const QStringList own = args.isEmpty() ? QStringList{} : QStringList{app.arguments().first(), args.first()};
    if (const QString info = servora::ProgramInfoRequest(own, u"servora-sim"_s, manualPage()); !info.isEmpty()) {
        out << info;
        return 0;
    }
    if (!args.isEmpty()) {
        for (const servora::sim::SimCommand* command : servora::sim::SimCommands()) {
            if (args.first() != QString::fromUtf8(command->name)) continue;
            // Last resort: a simulator never ends on an exception; it says why and fails.
            try {
                return command->run(args.mid(1));
            } catch (const std::exception& e) {
                err << "servora-sim " << args.first() << ": " << QString::fromUtf8(e.what()) << "\n";
                return 1;
            }
        }
    }
    err << "usage: servora-sim SIMULATOR [OPTIONS]\n";
    for (const servora::sim::SimCommand* command : servora::sim::SimCommands())
        err << QString::fromUtf8(command->usage);
    return 2;
}
