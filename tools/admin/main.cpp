/*
 * Starts servora-admin. It chooses between a console and a GUI application, runs RunAdmin with the
 * arguments after the program name, and returns its exit code after flushing both streams.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "admin/admincommand.h"
#include "startup/quietconsole.h"

int main(int argc, char** argv) {
    // Rendering a report design needs fonts, so a GUI application (offscreen unless told).
    bool rendering = false;
    // Scans adjacent pairs of words, so `design render` anywhere on the line, such as after
    // --config FILE, turns rendering on.
    for (int i = 1; i + 1 < argc; ++i)
        rendering |= qstrcmp(argv[i], "design") == 0 && qstrcmp(argv[i + 1], "render") == 0;
    if (rendering && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    servora::PrepareQuietConsole();
    std::unique_ptr<QCoreApplication> application =
        rendering ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = servora::admin::RunAdmin(app.arguments().mid(1),
                                              QCoreApplication::applicationDirPath(), out, err);
    out.flush();
    err.flush();
    return code;
}
