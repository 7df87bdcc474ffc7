#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace servora {

// Number entry by finger: a tap on the box opens the station's keypad (digits) with the
// box's value selected, so that the first key replaces it; "确定" closes it. Quantities, passwords and
// search boxes at the counter get it with one call; the box keeps its keyboard as well.

// Where the keypad opens: under the box (above it when the screen ends first), or beside
// the box's window, so that a small dialog keeps its own buttons in sight.
enum class KeypadPlace { BelowBox, BesideWindow };

// Makes `edit` at least a finger high and opens the keypad when it is tapped.
void AttachTouchKeypad(QLineEdit* edit, KeypadPlace place = KeypadPlace::BelowBox);

// Opens the keypad for `edit` now (one at a time), with its text selected. The keypad is a
// popup: a tap outside closes it too. `done` runs when "确定" closed it.
void ShowTouchKeypad(QLineEdit* edit, const std::function<void()>& done = {},
                     KeypadPlace place = KeypadPlace::BelowBox);

// A grid cell delegate whose editor is a number box that opens with the keypad (with a
// decimal point) and the old value selected; the keypad's "确定" commits the value and ends the edit. For quantity
// columns of document grids, with EditColumnOnTap.
class TouchNumberDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

// One tap on an editable cell of `column` opens its editor: a grid's own triggers want a
// tap to choose the row and another to edit.
void EditColumnOnTap(QAbstractItemView* view, int column);

}  // namespace servora
