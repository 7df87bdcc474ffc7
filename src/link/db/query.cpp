/*
 * Runs SQL statements on a DbConnection through a forward-only QSqlQuery, binds values, reads
 * rows, and turns every failure into DbError. exec() rebuilds the QSqlQuery on the connection's
 * current database each time it runs. Before that it checks that the connection is open and its
 * transaction intact, and it passes the text to any active StatementRecorder. Process-wide atomics
 * count the statements run and hold a test delay. The one global recorder turns on SqlDialect
 * fragment marking, so takeText keeps marked text only while a recorder exists. SqliteOnlySyntax
 * scans a statement, with literals and comments blanked, for SQLite-only constructs, and
 * VariantToInt converts database values to int.
 */
#include "link/db/query.h"

#include <QThread>
#include <atomic>

#include <QRegularExpression>
#include <QSqlError>
#include <stdexcept>

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbfault.h"

using namespace Qt::StringLiterals;

namespace servora {

// Only the IoError and LinkLost classes count as the general failure; every other fault class
// answers false.
bool IsGeneralFailure(const QSqlError& error, DbBackend backend) {
    const DbFault fault = ClassifyDbFault(error, backend);
    return fault == DbFault::IoError || fault == DbFault::LinkLost;
}

// This QSqlQuery is only a placeholder until exec(), which replaces it with one on the
// connection's current database.
SqlQuery::SqlQuery(DbConnection& db, const QString& sql) : db_(db), query_(db.database()) {
    takeText(sql);
    query_.setForwardOnly(true);
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

SqlQuery::~SqlQuery() { query_.finish(); }

// Finishing first drops any open result of the old text; the bindings are kept, so call
// clearBindings() when the new text has different placeholders.
void SqlQuery::setSql(const QString& sql) {
    finish();
    takeText(sql);
}

// Marking is read when the text is taken, not at exec(): text taken before a recorder existed is
// recorded unmarked.
void SqlQuery::takeText(const QString& sql) {
    if (SqlDialect::markingFragments()) {
        marked_ = sql;
        sql_ = SqlDialect::unmarked(sql);
    } else {
        marked_.clear();
        sql_ = sql;
    }
}

// Positional values come first, then named ones with their colon. For example, bind(5) and
// bind("b", "x") append " -- [5, :b=x]".
QString SqlQuery::describe() const {
    QString text = sql_;
    QStringList values;
    for (const QVariant& v : positional_) values << v.toString();
    for (const auto& [name, v] : named_) values << name + u'=' + v.toString();
    if (!values.isEmpty()) text += u" -- ["_s + values.join(u", "_s) + u']';
    return text;
}

SqlQuery& SqlQuery::bind(const QVariant& value) {
    positional_.append(value);
    return *this;
}

// "id" and ":id" name the same placeholder; a name bound twice stays twice in the list and is
// bound twice, in order.
SqlQuery& SqlQuery::bind(const QString& name, const QVariant& value) {
    named_.append({name.startsWith(u':') ? name : u':' + name, value});
    return *this;
}

void SqlQuery::clearBindings() {
    positional_.clear();
    named_.clear();
}

namespace {
std::atomic<int> g_statementDelayMs{0};
}  // namespace

// Negative values clamp to 0, so SetStatementDelayForTests(-5) means no delay.
void SetStatementDelayForTests(int milliseconds) { g_statementDelayMs.store(std::max(0, milliseconds)); }

namespace {
std::atomic<quint64> g_statementsRun{0};
}  // namespace

quint64 StatementsRun() { return g_statementsRun.load(std::memory_order_relaxed); }

SqlQuery& SqlQuery::exec() {
    // The count rises before any check, so statements refused on a closed connection or that fail
    // still count.
    g_statementsRun.fetch_add(1, std::memory_order_relaxed);
    // A slow link to the venue server, in tests: every statement answers this much later.
    if (const int delay = g_statementDelayMs.load(std::memory_order_relaxed); delay > 0)
        QThread::msleep(static_cast<unsigned long>(delay));
    // The previous result is closed before the checks, so a refused exec() still leaves this
    // object inactive.
    finish();
    if (!db_.isOpen()) throw DbError(u"数据库连接已关闭"_s, true, sql_);
    if (db_.transactionLost()) throw DbError(LostTransactionText(), false, sql_);
    // Recording happens before the statement runs, so a statement that then fails is recorded as
    // well.
    if (StatementRecorder* recorder = StatementRecorder::active())
        recorder->record(marked_.isEmpty() ? sql_ : marked_);
    // A connection reopened since this object was made has a new driver underneath.
    query_ = QSqlQuery(db_.database());
    // A new QSqlQuery starts with Qt's defaults, so forward-only reading and exact decimals must
    // be set again each time.
    query_.setForwardOnly(true);
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    // Without bindings the text goes to the driver unprepared; with any, it is prepared, then
    // positional values are added in bind order and named ones after.
    if (positional_.isEmpty() && named_.isEmpty()) {
        ok = query_.exec(sql_);
    } else {
        ok = query_.prepare(sql_);
        if (ok) {
            for (const QVariant& v : positional_) query_.addBindValue(v);
            for (const auto& [name, v] : named_) query_.bindValue(name, v);
            ok = query_.exec();
        }
    }
    // active_ is still false from finish(), so a failed statement reads no rows.
    if (!ok) throw DbError(query_.lastError().text(), FaultOfFailedStatement(db_, query_), sql_);
    active_ = true;
    return *this;
}

// Both flags are needed: active_ turns false after finish() or a failed read, even when Qt's query
// still reports active.
bool SqlQuery::isActive() const { return active_ && query_.isActive(); }

bool SqlQuery::next() {
    // Also covers a query never run, or one whose earlier read threw.
    if (!active_) return false;
    if (query_.next()) return true;
    // A reply cut short ends the rows as the last row does; only the error tells them apart.
    if (query_.lastError().type() != QSqlError::NoError) {
        active_ = false;
        throw DbError(query_.lastError().text(), FaultOfFailedStatement(db_, query_), sql_);
    }
    return false;
}

// A missing column throws rather than returning Qt's invalid QVariant.
int SqlQuery::columnIndex(const QString& column) const {
    const int index = query_.record().indexOf(column);
    if (index < 0) throw DbError(u"结果中没有字段 "_s + column, false, sql_);
    return index;
}

QVariant SqlQuery::value(const QString& column) const { return query_.value(columnIndex(column)); }

// The index is not checked here; an out-of-range index gives an invalid QVariant.
QVariant SqlQuery::value(int index) const { return query_.value(index); }

QString SqlQuery::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

// The column name is passed along so a conversion error names it.
int SqlQuery::toInt(const QString& column) const { return VariantToInt(value(column), column); }

Money SqlQuery::money(const QString& column) const { return Money::fromVariant(value(column)); }

bool SqlQuery::isNull(const QString& column) const { return value(column).isNull(); }

QSqlRecord SqlQuery::record() const { return query_.record(); }

int SqlQuery::numRowsAffected() const { return query_.numRowsAffected(); }

// Rows already consumed by next() are not included; the loop reads from the current position to
// the end.
QList<QSqlRecord> SqlQuery::fetchAll() {
    QList<QSqlRecord> rows;
    while (next()) rows.append(query_.record());
    finish();
    return rows;
}

void SqlQuery::finish() {
    // The active_ flag is cleared even when Qt's query was already inactive.
    if (query_.isActive()) query_.finish();
    active_ = false;
}

namespace {
// A plain pointer: the recorder is used only on one thread.
StatementRecorder* g_recorder = nullptr;
}  // namespace

StatementRecorder::StatementRecorder() {
    // A second recorder fails at construction, so the first one's marking state is not disturbed.
    if (g_recorder) throw std::logic_error("one statement recorder at a time");
    g_recorder = this;
    SqlDialect::setMarkingFragments(true);
}

StatementRecorder::~StatementRecorder() {
    // Marking stops before the pointer is cleared; text taken while marking was on still carries
    // marks when run later.
    SqlDialect::setMarkingFragments(false);
    g_recorder = nullptr;
}

StatementRecorder* StatementRecorder::active() { return g_recorder; }

void StatementRecorder::record(const QString& markedSql) {
    // sqlServerForm gives nothing for text marked with sqliteOnly, so such statements are recorded
    // without a SQL Server form.
    statements_.append({SqlDialect::unmarked(markedSql), SqlDialect::sqlServerForm(markedSql)});
}

namespace {

// The statement with the inside of string literals ('..', N'..'), comments and [names]
// blanked out, so that only the statement's own words are left to read. Double quotes
// stay: T-SQL has no double-quoted strings.
QString wordsOnly(const QString& sql) {
    // The copy keeps the input's length so that positions match; only the characters inside are
    // overwritten with blanks.
    QString out = sql;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k) out[k] = u' ';
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == u'\'') {
                    // A doubled quote is an escaped quote inside the literal. For example, in
                    // 'a''b' the scan skips past '' and stops at the final quote.
                    if (j + 1 < n && sql.at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The quotes themselves stay. An unclosed literal blanks to the end, and i becomes n +
            // 1, which ends the loop.
            blank(i + 1, j);
            i = j + 1;
        } else if (c == u'[') {
            const qsizetype j = sql.indexOf(u']', i + 1);
            const qsizetype end = j < 0 ? n : j;
            // Brackets stay and only the name is blanked, so a name such as [Limit] reads as no
            // word.
            blank(i + 1, end);
            i = end + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            const qsizetype end = j < 0 ? n : j;
            // Line and block comments are blanked whole, markers included; an unclosed block
            // comment blanks to the end.
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype j = sql.indexOf(u"*/"_s, i + 2);
            const qsizetype end = j < 0 ? n : j + 2;
            blank(i, end);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

QStringList SqliteOnlySyntax(const QString& statement) {
    // A word is bounded by anything but [A-Za-z0-9_@#$], so that F_True or @Limit are names;
    // a function is its name followed by "(" (DATETIME alone is a T-SQL type).
    struct Rule {
        QString finding;
        QRegularExpression pattern;
    };
    // Built once on first call and shared by later calls.
    static const QList<Rule> kRules = [] {
        const QString before = uR"((?<![\w@#$]))"_s;
        const QString after = uR"((?![\w@#$]))"_s;
        auto rule = [](const QString& finding, const QString& pattern) {
            return Rule{finding, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption)};
        };
        QList<Rule> rules;
        for (const char16_t* word : {u"LIMIT", u"OFFSET", u"GLOB", u"RETURNING", u"TRUE", u"FALSE"}) {
            const QString w = QString::fromUtf16(word);
            rules << rule(w, before + w + after);
        }
        for (const char16_t* function : {u"IFNULL", u"SUBSTR", u"INSTR", u"GROUP_CONCAT", u"PRINTF",
                                         u"STRFTIME", u"DATETIME", u"JULIANDAY"}) {
            const QString f = QString::fromUtf16(function);
            rules << rule(f + u'(', before + f + uR"(\s*\()"_s);
        }
        rules << rule(u"INSERT OR"_s, before + uR"(INSERT\s+OR)"_s + after)
              << rule(u"ON CONFLICT"_s, before + uR"(ON\s+CONFLICT)"_s + after)
              << rule(u"COLLATE NOCASE"_s, before + uR"(COLLATE\s+NOCASE)"_s + after)
              << rule(u"||"_s, uR"(\|\|)"_s)
              << rule(u"double-quoted text"_s, uR"(")"_s);
        return rules;
    }();
    // Matching runs on the blanked text, so 'a||b' yields nothing while a || b yields "||".
    const QString words = wordsOnly(statement);
    QStringList findings;
    // Each rule reports at most once, in rule order; for example, LIMIT 5 OFFSET 10 gives "LIMIT",
    // "OFFSET".
    for (const Rule& r : kRules)
        if (r.pattern.match(words).hasMatch()) findings << r.finding;
    return findings;
}

int VariantToInt(const QVariant& value, const QString& what) {
    // An invalid or NULL value is 0, never an error.
    if (!value.isValid() || value.isNull()) return 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return static_cast<int>(value.toLongLong());
        default:
            break;
    }
    // Other types, doubles included, go through their text: " 42 " gives 42, and 3.0 reads as "3".
    const QString text = value.toString().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok) return n;
    // Whole numbers that come back as decimal text ("12.0000").
    const Money m = Money::fromText(text, &ok);
    if (ok && m.units() % Money::kScale == 0) return static_cast<int>(m.units() / Money::kScale);
    // The trailing part names the value's source only when `what` is given.
    throw DbError(u"'"_s + value.toString() + u"' 不是有效的整数"_s +
                      (what.isEmpty() ? QString() : u" ("_s + what + u')'),
                  false);
}

}  // namespace servora
