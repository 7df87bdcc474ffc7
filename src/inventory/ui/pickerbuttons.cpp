/*
 * Creates two standard inventory controls: a push button with a minimum touch size that never acts
 * as a dialog's default button, and a fixed-width search field.
 */
#include "inventory/ui/pickerbuttons.h"

#include <QLineEdit>
#include <QPushButton>

namespace servora {

QPushButton* PickerButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(96, 40);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* SearchField(QWidget* parent, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setMinimumHeight(30);
    edit->setFixedWidth(width);
    return edit;
}

}  // namespace servora
