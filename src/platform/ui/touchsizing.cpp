/*
 * Raises touch targets to at least kFingerSize. Table rows grow through their vertical header.
 * Other item views grow through a delegate whose size hint has a finger-high floor. Combos,
 * calendars, date boxes, buttons and inputs grow through minimum sizes, and menus through a style
 * sheet. TickOnTap is a viewport event filter: it remembers a row's tick cell and state on press,
 * and on a release over the same row it toggles the tick later, unless the view has already done
 * so.
 */
#include "platform/ui/touchsizing.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QMenu>
#include <QCheckBox>
#include <QRadioButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace servora {

namespace {

// The view's own delegate with rows grown to a finger.
class FingerRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height gets a floor: a base hint 22 high becomes 40, one 50 high stays 50, and the
    // width is untouched.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), kFingerSize));
        return size;
    }
};

class TickOnTap final : public QObject {
public:
    explicit TickOnTap(QAbstractItemView* view) : QObject(view), view_(view) {}

    // Always returns false, so the view still gets its presses and releases for selection and for
    // its own tick handling.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A press on a row without an enabled tickable cell stores an invalid index, so the
            // release that follows does nothing.
            pressed_ = tickIndex(view_->indexAt(at));
            before_ = pressed_.isValid() ? pressed_.data(Qt::CheckStateRole) : QVariant();
        } else if (event->type() == QEvent::MouseButtonRelease && pressed_.isValid()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A release over another row, or over no row, cancels the tap, so dragging off a row
            // toggles nothing.
            if (tickIndex(view_->indexAt(at)) != pressed_) {
                pressed_ = QPersistentModelIndex();
                return false;
            }
            // The view handles the release first: a tap on the box itself already toggled it.
            QPersistentModelIndex index = pressed_;
            const QVariant before = before_;
            pressed_ = QPersistentModelIndex();
            // Runs after the view has handled the release. If the tick state already differs from
            // the state at press, the view toggled it itself, and a second toggle would undo that.
            // The persistent index turns invalid if the row was removed meanwhile.
            QTimer::singleShot(0, this, [index, before] {
                if (!index.isValid() || index.data(Qt::CheckStateRole) != before) return;
                // Only Checked becomes Unchecked; any other state, partly checked included,
                // becomes Checked.
                const bool ticked = before.toInt() == Qt::Checked;
                const_cast<QAbstractItemModel*>(index.model())
                    ->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            });
        }
        return false;
    }

private:
    // The row's tick box: the first cell of the row that can be ticked.
    QPersistentModelIndex tickIndex(const QModelIndex& at) const {
        if (!at.isValid()) return {};
        const QAbstractItemModel* model = at.model();
        // Scans the row from its first column and stops at the first cell that is both
        // user-checkable and enabled, under the same parent, so tree rows work too.
        for (int column = 0; column < model->columnCount(at.parent()); ++column) {
            const QModelIndex cell = model->index(at.row(), column, at.parent());
            const Qt::ItemFlags flags = cell.flags();
            if (flags.testFlag(Qt::ItemIsUserCheckable) && flags.testFlag(Qt::ItemIsEnabled)) return cell;
        }
        return {};
    }

    QAbstractItemView* view_;
    QPersistentModelIndex pressed_;
    QVariant before_;
};

}  // namespace

void MakeRowsFingerSized(QAbstractItemView* view) {
    if (!view) return;
    // A table's row heights come from its vertical header and not from the delegate; the default
    // grows only when it is below a finger.
    if (auto* table = qobject_cast<QTableView*>(view)) {
        table->verticalHeader()->setMinimumSectionSize(kFingerSize);
        table->verticalHeader()->setDefaultSectionSize(std::max(kFingerSize, table->verticalHeader()->defaultSectionSize()));
        return;
    }
    // Only a view on the plain delegate: a view with a delegate of its own sizes its rows.
    QAbstractItemDelegate* current = view->itemDelegate();
    // The exact meta-object comparison leaves any subclass delegate in place; a view with no
    // delegate at all gets one as well.
    if (!current || current->metaObject() == &QStyledItemDelegate::staticMetaObject)
        view->setItemDelegate(new FingerRowDelegate(view));
}

void MakeComboFingerSized(QComboBox* combo) {
    if (!combo) return;
    combo->setMinimumHeight(std::max(kFingerSize, combo->minimumHeight()));
    // The list is drawn by the combo's own delegate; rows of a plain one grow to a finger.
    combo->setItemDelegate(new FingerRowDelegate(combo));
    MakeRowsFingerSized(combo->view());
}

void MakeCalendarFingerSized(QCalendarWidget* calendar) {
    if (!calendar) return;
    // Worked numbers: a width of 7 x 48 + 40 = 376 and a height of 7 x 40 + 48 = 328 pixels.
    calendar->setMinimumSize(7 * 48 + 40, 7 * kFingerSize + 48);
    for (QToolButton* button : calendar->findChildren<QToolButton*>()) MakeButtonFingerSized(button);
    // The month button's list of months.
    for (QMenu* menu : calendar->findChildren<QMenu*>()) MakeMenuFingerSized(menu);
    // The days grid is a table inside the calendar; both of its headers get a finger-sized floor.
    if (auto* days = calendar->findChild<QTableView*>()) {
        days->verticalHeader()->setMinimumSectionSize(kFingerSize);
        days->horizontalHeader()->setMinimumSectionSize(kFingerSize);
    }
}

void MakeDateEditFingerSized(QDateEdit* edit) {
    if (!edit) return;
    edit->setMinimumHeight(std::max(kFingerSize, edit->minimumHeight()));
    edit->setMinimumWidth(std::max(150, edit->minimumWidth()));
    // Only a date box with a drop-down calendar has one to size.
    if (edit->calendarPopup()) MakeCalendarFingerSized(edit->calendarWidget());
}

void MakeMenuFingerSized(QMenu* menu) {
    if (!menu) return;
    // setStyleSheet replaces any sheet that was set on the menu before.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: 0px 28px 0px 20px; }").arg(kFingerSize));
}

void MakeButtonFingerSized(QAbstractButton* button) {
    if (!button) return;
    button->setMinimumSize(std::max(kFingerSize, button->minimumWidth()), std::max(kFingerSize, button->minimumHeight()));
}

void MakeInputsFingerSized(QWidget* window) {
    if (!window) return;
    // findChildren searches all descendants, so inputs inside nested containers count as well.
    for (QWidget* input : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(input) || qobject_cast<QAbstractSpinBox*>(input) ||
            qobject_cast<QRadioButton*>(input) || qobject_cast<QCheckBox*>(input))
            input->setMinimumHeight(std::max(kFingerSize, input->minimumHeight()));
    }
}

void TapAnywhereTogglesTick(QAbstractItemView* view) {
    if (!view) return;
    // Mouse events of an item view arrive at its viewport, so the filter goes there; the view is
    // the filter's parent and owns it.
    view->viewport()->installEventFilter(new TickOnTap(view));
}

}  // namespace servora
