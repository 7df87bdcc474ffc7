#pragma once

#include "platform/core/prompter.h"

namespace servora {

// Messages of a station that runs unattended (no one at the screen): written to standard
// error. A question is answered No, so nothing is done that a person did not agree to.
class ConsolePrompter final : public Prompter {
public:
    int ShowPrompt(const QString& text, int buttons = PromptOkButton) override;
};

}  // namespace servora
