#pragma once

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

#include "link/db/sqldialect.h"

#include "platform/core/money.h"

namespace servora {

class DbConnection;

// A short-lived statement on the shared connection, owned by the block that creates it.
// Values are always bound ("?" or ":name"), never pasted into the text. Results are read
// forward only, with decimals kept exact. A failure throws DbError.
class SqlQuery {
public:
    explicit SqlQuery(DbConnection& db, const QString& sql = {});
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // The statement as run, with its bound values, for logs.
    QString describe() const;

    SqlQuery& bind(const QVariant& value);                      // next "?"
    SqlQuery& bind(const QString& name, const QVariant& value);  // ":name"
    void clearBindings();

    // Runs the statement; throws DbError. Answers *this for chaining.
    SqlQuery& exec();
    // Runs and answers whether it opened; never throws for database errors. The shared
    // helper SafeOpen adds the station's failure rules on top of this.
    bool isActive() const;

    bool next();
    // Reads the current row. A column that the result does not have is an error.
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    QString text(const QString& column) const;  // NULL gives ""
    int toInt(const QString& column) const;     // NULL gives 0; non-numbers are an error
    Money money(const QString& column) const;
    bool isNull(const QString& column) const;
    QSqlRecord record() const;
    int numRowsAffected() const;

    // Reads every remaining row (frees the connection for the next statement).
    QList<QSqlRecord> fetchAll();
    // Closes the result early.
    void finish();

    DbConnection& connection() const { return db_; }

private:
    int columnIndex(const QString& column) const;

    // Takes a new statement text; keeps the marked text while statements are recorded.
    void takeText(const QString& sql);

    DbConnection& db_;
    QString sql_;
    QString marked_;  // sql_ with its fragment marks, while statements are recorded
    QSqlQuery query_;
    QList<QVariant> positional_;
    QList<std::pair<QString, QVariant>> named_;
    bool active_ = false;
};

// Records every statement the station's queries run, for tests: the text the embedded
// database ran and the same statement as the venue's SQL Server would get it (the dialect's
// fragments for SQL Server in place of the embedded database's). One recorder at a time, on
// the one thread; without one, a query pays a single pointer test. Recording changes no
// statement: the marks that carry the SQL Server fragments are taken out before it runs.
class StatementRecorder {
public:
    struct Statement {
        QString asRun;
        std::optional<QString> sqlServer;  // nothing for a branch only the embedded database runs
    };

    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    static StatementRecorder* active();
    void record(const QString& markedSql);
    const QList<Statement>& statements() const { return statements_; }
    void clear() { statements_.clear(); }

private:
    QList<Statement> statements_;
};

// Tests only: every statement of every connection, on any thread, answers this many
// milliseconds late (0: at once), standing in for a slow link to the venue server.
void SetStatementDelayForTests(int milliseconds);
// How many statements the station's queries have run in this process, on every connection
// and thread (for the benchmarks).
quint64 StatementsRun();

// The SQLite-only constructs in a statement meant for SQL Server, one text per finding
// ("LIMIT", "||", "double-quoted text", "IFNULL(", "INSERT OR", "COLLATE NOCASE", ...).
// String literals, comments and bracketed names are not read: a '||' inside quotes is text.
QStringList SqliteOnlySyntax(const QString& statement);

// Whether a database error is the general failure that closes the shared connection.
bool IsGeneralFailure(const QSqlError& error, DbBackend backend);

// Converts a database value to an integer the way the venue database layer does: integers
// and numeric text convert, NULL is 0; anything else throws DbError (a conversion error).
int VariantToInt(const QVariant& value, const QString& what = {});

}  // namespace servora
