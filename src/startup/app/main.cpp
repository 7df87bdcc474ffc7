#include "platform/ui/chineseui.h"
#include "platform/ui/guardedapplication.h"
#include "station.h"

int main(int argc, char** argv) {
    servora::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servora"));
    // Bar staff read Chinese whatever the machine was installed with.
    servora::UseChineseInterface(app);
    return servora::RunStation(app);
}
