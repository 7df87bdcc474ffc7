#pragma once

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include "platform/ui/screenfit.h"

// Checks of a window as staff use it: by finger, on the counter's 1024 x 768 screen.
namespace servora::testing {

inline constexpr int kSmallestTouchTarget = 40;
inline const QRect kCounterScreenRect(0, 0, 1024, 768);

namespace touchcheck_detail {

inline QString describe(const QWidget* w, const QString& what, int width, int height) {
    QString name = w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && name.isEmpty()) name = b->text();
    return QStringLiteral("%1 %2 %3 %4x%5")
        .arg(QString::fromLatin1(w->metaObject()->className()), name, what)
        .arg(width)
        .arg(height);
}

inline bool insideItemView(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

inline bool insideCalendar(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p)) return true;
    return false;
}

// Rows of a view shown now: each at least a finger high (tree children of open branches too).
inline void checkRows(const QAbstractItemView* view, QStringList& problems) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
        if (model->rowCount() == 0 && table->verticalHeader()->defaultSectionSize() < kSmallestTouchTarget)
            problems << describe(view, QStringLiteral("empty rows"), view->width(),
                                 table->verticalHeader()->defaultSectionSize());
        for (int r = 0; r < std::min(model->rowCount(), 30); ++r) {
            if (table->isRowHidden(r) || table->rowHeight(r) >= kSmallestTouchTarget) continue;
            problems << describe(view, QStringLiteral("row %1").arg(r), view->width(), table->rowHeight(r));
            return;
        }
        return;
    }
    std::function<void(const QModelIndex&, int&)> walk = [&](const QModelIndex& parent, int& budget) {
        for (int r = 0; r < model->rowCount(parent) && budget > 0; ++r, --budget) {
            const QModelIndex index = model->index(r, 0, parent);
            const QRect rect = view->visualRect(index);
            if (rect.isValid() && rect.height() < kSmallestTouchTarget) {
                problems << describe(view, QStringLiteral("item %1").arg(index.data().toString()), rect.width(),
                                     rect.height());
                budget = 0;
                return;
            }
            const auto* tree = qobject_cast<const QTreeView*>(view);
            if (tree && tree->isExpanded(index)) walk(index, budget);
        }
    };
    int budget = 60;
    walk(QModelIndex(), budget);
}

inline void checkScrollBars(const QAbstractScrollArea* area, QStringList& problems) {
    const bool vertical = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const bool horizontal = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int across = vertical ? area->verticalScrollBar()->sizeHint().width() : kSmallestTouchTarget;
    const int high = horizontal ? area->horizontalScrollBar()->sizeHint().height() : kSmallestTouchTarget;
    if (across < kSmallestTouchTarget || high < kSmallestTouchTarget)
        problems << describe(area, QStringLiteral("scroll bars"), across, high);
}

inline void checkCalendar(const QCalendarWidget* calendar, QStringList& problems) {
    const auto* days = calendar->findChild<QTableView*>();
    if (!days) return;
    const int wide = days->horizontalHeader()->minimumSectionSize();
    const int high = days->verticalHeader()->minimumSectionSize();
    if (wide < kSmallestTouchTarget || high < kSmallestTouchTarget) {
        problems << describe(calendar, QStringLiteral("day cells"), wide, high);
        return;
    }
    for (const QAbstractButton* arrow : calendar->findChildren<QAbstractButton*>())
        if (arrow->isVisibleTo(calendar) &&
            (arrow->minimumWidth() < kSmallestTouchTarget || arrow->minimumHeight() < kSmallestTouchTarget))
            problems << describe(arrow, QStringLiteral("calendar button"), arrow->minimumWidth(), arrow->minimumHeight());
}

}  // namespace touchcheck_detail

// Everything of `window` a finger cannot use, in words: buttons, boxes and drop-downs,
// rows of lists, trees and tables, drop-down items, tab headers, calendar day cells and
// scroll bars under 40 px wide or high. Empty when every one is big enough. The window is
// shown and laid out first; rows are checked as the models hold them, so a test fills them.
inline QStringList SmallTouchTargets(QWidget& window) {
    using namespace touchcheck_detail;
    window.ensurePolished();
    if (!window.isVisible()) window.show();
    QApplication::processEvents();
    QStringList small;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
            checkCalendar(calendar, small);
            continue;
        }
        if (auto* date = qobject_cast<QDateEdit*>(w); date && date->calendarPopup())
            checkCalendar(date->calendarWidget(), small);
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->count() > 0) {
            const int row = combo->view()->sizeHintForRow(0);
            if (row < kSmallestTouchTarget) small << describe(combo, QStringLiteral("drop-down items"), combo->width(), row);
            checkScrollBars(combo->view(), small);
        }
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->ensurePolished();
            menu->adjustSize();
            for (QAction* action : menu->actions()) {
                const QRect item = menu->actionGeometry(action);
                if (action->isVisible() && !action->isSeparator() && item.height() < kSmallestTouchTarget)
                    small << describe(menu, action->text(), item.width(), item.height());
            }
            continue;
        }
        if (!w->isVisibleTo(&window) || insideCalendar(w)) continue;
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                if (tab.width() < kSmallestTouchTarget || tab.height() < kSmallestTouchTarget)
                    small << describe(tabs, tabs->tabText(i), tab.width(), tab.height());
            }
            continue;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !insideItemView(w, &window)) {
            // A list only shown (nothing to choose or edit) has no targets in its rows.
            const bool shownOnly = view->selectionMode() == QAbstractItemView::NoSelection &&
                                   view->editTriggers().toInt() == 0;
            if (!shownOnly) checkRows(view, small);
            checkScrollBars(view, small);
            continue;
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            checkScrollBars(area, small);
            continue;
        }
        const auto* edit = qobject_cast<QLineEdit*>(w);
        const bool target = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                            qobject_cast<QAbstractSpinBox*>(w) ||
                            (edit && !edit->isReadOnly() && w->isEnabled() &&
                             !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                             !qobject_cast<QComboBox*>(w->parentWidget()));
        // Buttons of item views (the header corner, an open editor) and of tab bars are Qt's.
        if (!target || insideItemView(w, &window) || qobject_cast<QTabBar*>(w->parentWidget())) continue;
        if (w->height() < kSmallestTouchTarget || w->width() < kSmallestTouchTarget)
            small << describe(w, QString(), w->width(), w->height());
    }
    return small;
}

// A top-level window fits the counter's screen: no larger than it, and inside it.
inline bool FitsCounterScreen(const QWidget& window) {
    const QRect frame = window.frameGeometry().united(window.geometry());
    return frame.width() <= 1024 && frame.height() <= 768 && kCounterScreenRect.contains(frame);
}

// Shows `window` as the station does on the counter's screen (fitted into the screen as
// the application's ScreenFit does) and answers what a finger could not use, or where it
// does not fit the screen; empty when all is well.
inline QStringList CounterScreenProblems(QWidget& window) {
    window.show();
    if (window.isWindow()) FitWindowToArea(window, kCounterScreenRect);
    QApplication::processEvents();
    QStringList problems = SmallTouchTargets(window);
    if (!FitsCounterScreen(window)) {
        const QRect frame = window.frameGeometry();
        problems << QStringLiteral("window %1,%2 %3x%4 outside the 1024x768 screen")
                        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    }
    return problems;
}

// With SERVORA_SCREENSHOT_DIR set (e.g. to docs/screenshots), saves the window's picture
// there as NAME.png.
inline void SaveScreenshot(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("SERVORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    if (!window.isVisible()) window.show();
    QApplication::processEvents();
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace servora::testing
