#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace servora {

// The window rectangle `window` moved and shrunk so that it lies inside `area` (a window
// larger than the area gets the area's size; one that fits keeps its size and is only
// moved back inside).
QRect FitRectToArea(const QRect& window, const QRect& area);

// Fits a top-level window, its frame included, into `area`; its minimum size still wins.
// A maximised window is fitted too: without a window manager nobody else resizes it.
void FitWindowToArea(QWidget& window, const QRect& area);

// Keeps every top-level window of the program on its screen: when one is shown, it is
// fitted into the screen's available area (the screen without panels and docks). Counter
// screens are small (1024 x 768) and may have no window manager to do it, so the windows'
// own sizes cannot be trusted to fit. Installed on the application once.
class ScreenFit final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace servora
