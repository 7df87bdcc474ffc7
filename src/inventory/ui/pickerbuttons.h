#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace servora {

// The pickers' large buttons and labelled search fields, sized for touch screens.
QPushButton* PickerButton(const QString& caption, QWidget* parent);
QLineEdit* SearchField(QWidget* parent, int width = 130);

}  // namespace servora
