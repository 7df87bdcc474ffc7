#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace servora {

// Number entry by finger: a tap on the box opens the station's keypad under it, with
// "确定" to close it. Quantities, passwords and search boxes at the counter get it with one
// call; the box keeps its keyboard as well.
//
// Makes `edit` at least a finger high and opens the keypad when it is tapped.
void AttachTouchKeypad(QLineEdit* edit);

// Opens the keypad for `edit` now, below it (above it when the screen ends first). The
// keypad is a popup: a tap outside closes it too.
void ShowTouchKeypad(QLineEdit* edit);

// A grid cell delegate whose editor is a number box with the touch keypad: for quantity
// columns of document grids.
class TouchNumberDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

}  // namespace servora
