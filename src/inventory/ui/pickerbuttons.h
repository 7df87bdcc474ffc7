#pragma once

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace servora {

class CategoryTreeWidget;

// The pickers' large buttons and labelled search fields, sized for touch screens.
QPushButton* PickerButton(const QString& caption, QWidget* parent);
QLineEdit* SearchField(QWidget* parent, int width = 130);

// The group box titled `title` holding the category tree; *tree receives the tree.
QGroupBox* CategoryGroup(const QString& title, QWidget* parent, CategoryTreeWidget** tree);

}  // namespace servora
