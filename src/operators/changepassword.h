#pragma once

#include <QString>

namespace servora {

class TSysset;

// The venue suite's own words after a change, kept as they are.
inline constexpr char16_t kPasswordChangedText[] = u"更改秘密成功!";

// The change of the logged-in print point's own password (PrintFoodSet.PFS_PassWord),
// the one the print point login checks.
class ChangePassword {
public:
    enum class Outcome { Mismatch, WrongOldPassword, Changed };

    explicit ChangePassword(TSysset& sys) : sys_(sys) {}

    // Shows "两次输入的新密码不对,请重新输入!" or "输入的原密码不对!" when refused; the window
    // tells kPasswordChangedText once the cursor is back. A new password that is empty or only blanks stores NULL (no password);
    // any other is stored scrambled exactly as typed. Throws DbError.
    Outcome change(const QString& oldPassword, const QString& newPassword, const QString& repeated);

private:
    TSysset& sys_;
};

}  // namespace servora
