#include "inventory/ui/pickerbuttons.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "inventory/ui/categorytreewidget.h"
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

QGroupBox* CategoryGroup(const QString& title, QWidget* parent, CategoryTreeWidget** tree) {
    auto* group = new QGroupBox(title, parent);
    auto* box = new QVBoxLayout(group);
    *tree = new CategoryTreeWidget(group);
    box->addWidget(*tree);
    return group;
}

}  // namespace servora
