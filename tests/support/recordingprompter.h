/*
 * Prompter for tests: each ShowPrompt appends its text and button code, then returns the next
 * queued answer, or PromptYes for the yes/no button sets and PromptOk otherwise. clear() keeps the
 * queued answers.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/core/prompter.h"

namespace servora::testing {

// Records every prompt and answers from a queue (OK / Yes by default).
class RecordingPrompter final : public Prompter {
public:
    int ShowPrompt(const QString& text, int buttons = PromptOkButton) override {
        texts.append(text);
        buttonCodes.append(buttons);
        if (!answers.isEmpty()) return answers.takeFirst();
        return buttons == PromptYesNoButtons || buttons == PromptYesNoCancelButtons ? PromptYes : PromptOk;
    }
    void answerNext(int answer) { answers.append(answer); }
    void clear() {
        texts.clear();
        buttonCodes.clear();
    }

    QStringList texts;
    QList<int> buttonCodes;
    QList<int> answers;
};

}  // namespace servora::testing
