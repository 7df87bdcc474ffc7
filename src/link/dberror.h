#pragma once

#include <QString>
#include <stdexcept>

namespace servora {

// A failed database statement. `isGeneralFailure` marks what the venue suite calls the
// general provider failure: the link to the server is gone or the server itself failed
// (SQLSTATE 08xxx over ODBC; an I/O, open or corruption error on the embedded database).
// Such a failure closes the shared connection; any other error (syntax, constraint,
// conversion) leaves it open.
class DbError : public std::runtime_error {
public:
    DbError(const QString& text, bool generalFailure, const QString& statement = {});

    const QString& text() const { return text_; }
    bool isGeneralFailure() const { return general_; }
    const QString& statement() const { return statement_; }

private:
    QString text_;
    bool general_;
    QString statement_;
};

}  // namespace servora
