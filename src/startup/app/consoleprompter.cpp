/*
 * Writes each prompt to standard error on one line with carriage returns blanked; yes/no questions
 * get PromptNo, all others PromptOk.
 */
#include "consoleprompter.h"

#include <cstdio>

namespace servora {

int ConsolePrompter::ShowPrompt(const QString& text, int buttons) {
    QString line = text;
    line.replace(u'\r', u' ');
    std::fprintf(stderr, "servora: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
    return buttons == PromptYesNoButtons || buttons == PromptYesNoCancelButtons ? PromptNo : PromptOk;
}

}  // namespace servora
