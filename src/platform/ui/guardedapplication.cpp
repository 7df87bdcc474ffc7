#include "platform/ui/guardedapplication.h"

#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "platform/core/prompter.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/touchstyle.h"

using namespace Qt::StringLiterals;

namespace servora {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Every window of the program fits the counter's screen when it is shown.
    installEventFilter(new ScreenFit(this));
    // Scroll bars a finger can drag.
    setStyle(new TouchStyle);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(u"未知错误"_s);
    }
    return false;
}

void GuardedApplication::reportError(const QString& text) {
    std::fprintf(stderr, "servora: %s\n", text.toUtf8().constData());
    // An error raised while the box itself is open is only logged, not stacked.
    if (reporting_) return;
    reporting_ = true;
    if (prompter_) {
        prompter_->ShowPrompt(text);
    } else {
        QMessageBox::critical(activeWindow(), u"系统提示"_s, text);
    }
    reporting_ = false;
}

}  // namespace servora
