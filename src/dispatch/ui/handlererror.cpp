/*
 * Sends an error text to the application's error report when the application is a
 * GuardedApplication, and to the prompter otherwise; a database error uses its own text instead of
 * what().
 */
#include "dispatch/ui/handlererror.h"

#include <QCoreApplication>
#include <QString>

#include "link/db/dberror.h"
#include "platform/core/prompter.h"
#include "platform/ui/guardedapplication.h"

namespace servora {

void ReportHandlerError(Prompter& prompter, const std::exception& error) {
    const auto* dbError = dynamic_cast<const DbError*>(&error);
    ReportHandlerErrorText(prompter, dbError ? dbError->text() : QString::fromUtf8(error.what()));
}

void ReportHandlerErrorText(Prompter& prompter, const QString& text) {
    if (auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance())) {
        app->reportError(text);
        return;
    }
    prompter.ShowPrompt(text);
}

}  // namespace servora
