#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// Checks of a window as staff use it: by finger, on the counter's 1024 x 768 screen.
namespace servora::testing {

inline constexpr int kSmallestTouchTarget = 40;

// The visible buttons, boxes and drop-downs of `window` smaller than a finger, by object
// name (or text) and size; empty when every one is big enough. The window is laid out first.
inline QStringList SmallTouchTargets(QWidget& window) {
    window.ensurePolished();
    if (!window.isVisible()) window.show();
    QStringList small;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        const bool target = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                            qobject_cast<QAbstractSpinBox*>(w) ||
                            (qobject_cast<QLineEdit*>(w) && !qobject_cast<QLineEdit*>(w)->isReadOnly() &&
                             w->isEnabled() &&
                             !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                             !qobject_cast<QComboBox*>(w->parentWidget()));
        if (!target) continue;
        // Buttons of item views (the header corner) are not the staff's.
        bool inView = false;
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            inView = inView || qobject_cast<QAbstractItemView*>(p);
        if (inView || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (w->height() < kSmallestTouchTarget || w->width() < kSmallestTouchTarget) {
            QString name = w->objectName();
            if (const auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty()) name = b->text();
            small << QStringLiteral("%1 %2 %3x%4").arg(QString::fromLatin1(w->metaObject()->className()), name)
                         .arg(w->width()).arg(w->height());
        }
    }
    return small;
}

// A top-level window fits the counter's screen.
inline bool FitsCounterScreen(const QWidget& window) {
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    return size.width() <= 1024 && size.height() <= 768;
}

// With SERVORA_SCREENSHOT_DIR set (e.g. to docs/screenshots), saves the window's picture
// there as NAME.png.
inline void SaveScreenshot(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("SERVORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    if (!window.isVisible()) window.show();
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace servora::testing
