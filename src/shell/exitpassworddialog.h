#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace servora {

// "退出出品系统": the print point's password, typed on the keypad, before a kiosk station
// ends.
class ExitPasswordDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ExitPasswordDialog(QWidget* parent = nullptr);
    QLineEdit* passwordBox() const { return edtPassword_; }

    // Shows the dialog modally; the typed password, or none when cancelled.
    static std::optional<QString> ask(QWidget* parent);

private:
    QLineEdit* edtPassword_ = nullptr;
};

}  // namespace servora
