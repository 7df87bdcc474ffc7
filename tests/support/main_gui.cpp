#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/touchstyle.h"

int main(int argc, char** argv) {
    // Windows are tested on a screen of the counter's size, 1024 x 768, without a window
    // manager (the offscreen platform), unless a display is asked for.
    QTemporaryDir screenDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = QDir(screenDir.path()).filePath(QStringLiteral("counter-screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens":[{"name":"counter","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new servora::TouchStyle);  // as the station's application sets it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
