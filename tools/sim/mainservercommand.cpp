/*
 * Implements the `mainserver` simulator. It builds a MainServerSim from the parsed arguments,
 * echoes its log lines to standard output and drives it from standard input inside the Qt event
 * loop. A socket notifier reads standard input in chunks and splits them on newlines, so several
 * commands arriving together act in order. The run ends through QCoreApplication::quit, either
 * from a typed quit or from the --quit-after timer.
 */
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <unistd.h>

#include "sim/mainserversetup.h"
#include "sim/simcommand.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

namespace {

// Runs the simulated main server until "quit" or --quit-after (a closed input, as in the
// background, leaves it running). Lines on
// standard input: "202" or "131" announce to the stations, "quit" ends.
int runMainServer(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const MainServerSetup setup = ParseMainServerArguments(args);
    if (!setup.error.isEmpty()) {
        err << "servora-sim mainserver: " << setup.error << "\n";
        return 2;
    }
    MainServerSim server(setup.config);
    // Each line is flushed so that a program reading the output sees it at once.
    QObject::connect(&server, &MainServerSim::logged, &server, [&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    QString error;
    if (!server.start(&error)) {
        err << "servora-sim mainserver: " << error << "\n";
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &server, [&server, &input] {
        char buffer[256];
        // Reads whatever is available, up to 256 bytes at a time.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A result of 0 means end of input and a negative one an error; both stop the notifier.
        if (n <= 0) {
            input.setEnabled(false);  // input closed: keep serving until told otherwise
            return;
        }
        for (const QByteArray& line : QByteArray(buffer, n).split('\n')) {
            const QByteArray command = line.trimmed();
            // Only the exact words 202, 131 and quit act; every other line is ignored.
            if (command == "202" || command == "131") server.announce(command);
            else if (command == "quit") QCoreApplication::quit();
        }
    });
    if (setup.quitAfterSeconds > 0)
        QTimer::singleShot(setup.quitAfterSeconds * 1000, &server, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

}  // namespace

extern const SimCommand kMainServerCommand{
    "mainserver",
    "  mainserver [--config FILE] [--listen ADDR] [--udp-port N] [--tcp-port N]\n"
    "             [--station HOST:PORT]... [--no-answer] [--quit-after N]\n"
    "      a main server on 127.0.0.1 by default: answers \"901\" with \"910\", serves the\n"
    "      client-information record and pictures; type 202 or 131 to announce, quit to end\n",
    runMainServer};

}  // namespace servora::sim
