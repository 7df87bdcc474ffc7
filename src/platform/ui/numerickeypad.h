#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace servora {

// An on-screen keypad for a password box on a touch screen: "1" to "9" in three rows,
// then "0" and "删 除". A digit goes to the end of the box's text with the caret after it;
// "删 除" empties the box.
class NumericKeypad final : public QWidget {
    Q_OBJECT
public:
    NumericKeypad(QLineEdit* target, QWidget* parent = nullptr);

    // The key with this caption ("0".."9", "删 除"), for tests and styling.
    QPushButton* key(const QString& caption) const;

private:
    QLineEdit* target_;
};

}  // namespace servora
