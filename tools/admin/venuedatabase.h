#pragma once

#include <QString>
#include <QTextStream>
#include <QVariantList>

#include "platform/core/prompter.h"

namespace servora {
class DbConnection;
class TSysset;
}

namespace servora::admin {

// Nobody answers questions in the tool: messages go to standard error, prefixed with the
// command, and a question is answered No.
class ErrorStreamPrompter final : public Prompter {
public:
    ErrorStreamPrompter(QTextStream& err, QString command) : err_(err), command_(std::move(command)) {}
    int ShowPrompt(const QString& text, int buttons) override;

private:
    QTextStream& err_;
    QString command_;
};

// Opens the venue database named on the command line (an embedded venue file, or an ODBC
// string "DRIVER=FreeTDS;...") on `sys` and reads the system parameters. On failure writes
// the reason to `err` and answers false.
// `readOnly`: an embedded venue file is opened for reading only (a report works on a full
// disk and never changes the venue).
bool OpenVenueDatabase(TSysset& sys, const QString& venue, const QString& command, QTextStream& err,
                       bool readOnly = false);

// The number in column "n" of a one-row count statement with its bound values.
int CountOf(DbConnection& db, const QString& sql, const QVariantList& values = {});

}  // namespace servora::admin
