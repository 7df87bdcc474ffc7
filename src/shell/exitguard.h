#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace servora {

class TSysset;

inline constexpr char16_t kExitQuestion[] = u"确定要退出出品系统吗?";

// The password typed to let a kiosk station end; none when the operator cancelled.
using ExitPasswordAsker = std::function<std::optional<QString>()>;
// Stored (scrambled) print point passwords in plain.
using ExitPasswordDecoder = std::function<QString(const QString&)>;

// Whether the station may end now: ending stops all printing at this print point, so a
// stray tap must not do it. Asks kExitQuestion first; a kiosk station (logged in by
// --print-point, with nobody watching over it) also needs the print point's password,
// the one its login checks. A wrong password says "密码错误!"; a password that cannot be
// checked because the database is out of reach says so and keeps the station running.
bool ConfirmExit(TSysset& sys, bool kiosk, const ExitPasswordAsker& askPassword,
                 const ExitPasswordDecoder& decodePassword);

}  // namespace servora
