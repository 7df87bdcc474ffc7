#include "platform/ui/guardedapplication.h"
#include "station.h"

int main(int argc, char** argv) {
    servora::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("servora"));
    return servora::RunStation(app);
}
