#include <QStringList>
#include <cstdio>

#include "platform/ui/chineseui.h"
#include "platform/ui/guardedapplication.h"
#include "startup/programhelp.h"
#include "startup/quietconsole.h"
#include "station.h"

int main(int argc, char** argv) {
    // --version and --help need no screen: answered before the application is made.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QString info = servora::ProgramInfoRequest(arguments, QStringLiteral("servora"),
                                                     servora::StationManualPage());
    if (!info.isEmpty()) {
        std::fputs(info.toUtf8().constData(), stdout);
        return 0;
    }
    servora::PrepareQuietConsole();
    servora::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servora"));
    // Bar staff read Chinese whatever the machine was installed with.
    servora::UseChineseInterface(app);
    return servora::RunStation(app);
}
