/*
 * Reads the station's [Station] Output setting and, when it asks for a screen, builds a
 * ScreenStation owned by the main window. The screen gets an alarm sounder that writes its
 * messages to the error log, and it gets the router's cards. When asked to, it is shown full
 * screen. A setting that cannot be read is logged and prompted, and the caller gets no screen.
 */
#include "shell/stationscreen.h"

#include <QGuiApplication>
#include <QScreen>

#include "alarm/soundeffectsounder.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "platform/core/prompter.h"
#include "screen/ui/screenstation.h"
#include "screen/ui/screenwindow.h"
#include "shell/mainwindow.h"

using namespace Qt::StringLiterals;

namespace servora {

ScreenStation* StartStationScreen(TSysset& sys, TfrmMain& window, CardRouter* router, bool show) {
    const std::optional<StationOutput> output = StationOutputFromText(sys.Output);
    if (!output) {
        const QString text = u"[Station] Output=%1 无法识别 (printer, screen, screen+printer), 出品单照常打印"_s.arg(sys.Output);
        AppendErrorLine(sys.LogDir, sys.clock().now(), u"Screen:"_s, text);
        sys.prompter().ShowPrompt(text);
        // The caller gets null here, just as for a printer-only setting.
        return nullptr;
    }
    if (!ShowsScreen(*output)) return nullptr;
    auto* screen = new ScreenStation(sys, window.dispatch(), *output, &window);
    // The lambda holds sys by reference, so sys must outlive the sounder.
    screen->setSounder(MakeAlarmSounder(sys, [&sys](const QString& text) {
        AppendErrorLine(sys.LogDir, sys.clock().now(), u"Screen:"_s, text);
    }));
    if (router) screen->takeCards(*router);
    screen->setMainWindow(&window);
    if (show) {
        // A second monitor, where there is one, keeps the main window in view.
        const QList<QScreen*> screens = QGuiApplication::screens();
        // Qt lists screens with the primary first. The geometry is set before showFullScreen so
        // that the window goes full screen on the second monitor.
        if (screens.size() > 1) screen->window()->setGeometry(screens.at(1)->geometry());
        screen->window()->showFullScreen();
    }
    return screen;
}

}  // namespace servora
