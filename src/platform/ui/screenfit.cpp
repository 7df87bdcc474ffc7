#include "platform/ui/screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace servora {

QRect FitRectToArea(const QRect& window, const QRect& area) {
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()));
    if (fitted.right() > area.right()) fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left()) fitted.moveLeft(area.left());
    if (fitted.top() < area.top()) fitted.moveTop(area.top());
    return fitted;
}

void FitWindowToArea(QWidget& window, const QRect& area) {
    if (!area.isValid()) return;
    // The frame a window manager adds (none without one) comes out of the area too.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect fitted = FitRectToArea(frame, area);
    const QRect target = fitted.marginsRemoved(margins);
    if (target.size() != inner.size()) window.resize(target.size());
    if (fitted.topLeft() != frame.topLeft()) window.move(fitted.topLeft());
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) && widget->screen()) {
            // Without a window manager a maximised or full-screen window keeps the size it
            // had: it is fitted like any other (a full-screen one to the whole screen).
            QScreen* screen = widget->screen();
            FitWindowToArea(*widget, widget->isFullScreen() ? screen->geometry() : screen->availableGeometry());
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace servora
