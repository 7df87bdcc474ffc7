#pragma once

#include <functional>

class QAbstractButton;

namespace servora {

class TapGuard;

// Runs a command that prints or writes behind `guard`, its button greyed while it works,
// so a double tap or a tap during one of its modal loops does not run it twice. True when
// the command ran. An exception passes on with the button enabled again.
bool RunTapCommand(TapGuard& guard, QAbstractButton* button, const std::function<void()>& command);

}  // namespace servora
