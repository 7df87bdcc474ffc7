#pragma once

#include <QString>

namespace servora {

// Button codes and answers of the "系统提示" box, as the rest of the venue suite uses them.
enum PromptButtons : int { PromptOkButton = 0, PromptYesNoCancelButtons = 3, PromptYesNoButtons = 4 };
enum PromptAnswer : int { PromptOk = 1, PromptCancel = 2, PromptYes = 6, PromptNo = 7 };

// Every operator-facing message goes through this seam: a modal box in the program, a
// recorder in tests.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int ShowPrompt(const QString& text, int buttons = PromptOkButton) = 0;
};

}  // namespace servora
