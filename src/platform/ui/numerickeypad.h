#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace servora {

// An on-screen keypad for a number or password box on a touch screen: "1" to "9" in three
// rows, then "0" (with "." for quantities) and "删 除". A key takes the place of the box's
// selected text (a value selected when the keypad opened is replaced by the first key),
// else goes in at the caret; "删 除" empties the box.
class NumericKeypad final : public QWidget {
    Q_OBJECT
public:
    enum class Keys { Digits, DigitsAndPoint };
    NumericKeypad(QLineEdit* target, QWidget* parent = nullptr, Keys keys = Keys::Digits);

    // The key with this caption ("0".."9", ".", "删 除"), for tests and styling.
    QPushButton* key(const QString& caption) const;

private:
    QLineEdit* target_;
};

}  // namespace servora
