#include "link/db/sqldialect.h"

#include <QByteArray>
#include <atomic>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Marks of a recorded fragment: "/*mssql[" + Base64 of the SQL Server text (or "-" for a
// statement only the embedded database runs) + "]*/", the embedded database's text, then
// "/*mssql.*/". Base64 holds neither '*' nor ']', so a mark never ends early.
std::atomic<bool> g_marking{false};
constexpr QStringView kOpen = u"/*mssql[";
constexpr QStringView kOpenEnd = u"]*/";
constexpr QStringView kClose = u"/*mssql.*/";
constexpr QStringView kNoSqlServerForm = u"-";

QString mark(const QString& payload, const QString& sqlite) {
    return kOpen + payload + kOpenEnd + sqlite + kClose;
}

struct Mark {
    qsizetype open = 0;
    qsizetype contentStart = 0;
    qsizetype contentEnd = 0;
    qsizetype end = 0;
    QString payload;
};

// The first whole mark at or after `from`, with its own closing mark (marks nest).
bool findMark(const QString& s, qsizetype from, Mark& m) {
    m.open = s.indexOf(kOpen, from);
    if (m.open < 0) return false;
    const qsizetype payloadStart = m.open + kOpen.size();
    const qsizetype payloadEnd = s.indexOf(kOpenEnd, payloadStart);
    if (payloadEnd < 0) return false;
    m.payload = s.mid(payloadStart, payloadEnd - payloadStart);
    m.contentStart = payloadEnd + kOpenEnd.size();
    int depth = 1;
    qsizetype pos = m.contentStart;
    for (;;) {
        const qsizetype nextOpen = s.indexOf(kOpen, pos);
        const qsizetype nextClose = s.indexOf(kClose, pos);
        if (nextClose < 0) return false;
        if (nextOpen >= 0 && nextOpen < nextClose) {
            ++depth;
            pos = nextOpen + kOpen.size();
            continue;
        }
        pos = nextClose + kClose.size();
        if (--depth == 0) {
            m.contentEnd = nextClose;
            m.end = pos;
            return true;
        }
    }
}

}  // namespace

QString SqlDialect::fragment(const QString& sqlServer, const QString& sqlite) const {
    if (isSqlServer()) return sqlServer;
    if (!g_marking.load(std::memory_order_relaxed)) return sqlite;
    return mark(QString::fromLatin1(sqlServer.toUtf8().toBase64()), sqlite);
}

QString SqlDialect::nolock() const { return fragment(u" WITH(NOLOCK)"_s, {}); }

QString SqlDialect::rowlock() const { return fragment(u" WITH(ROWLOCK)"_s, {}); }

QString SqlDialect::top(int rows) const {
    return fragment(u"TOP "_s + QString::number(rows) + u' ', {});
}

QString SqlDialect::limit(int rows) const {
    return fragment({}, u" LIMIT "_s + QString::number(rows));
}

QString SqlDialect::concat(const QStringList& expressions) const {
    return fragment(expressions.join(u" + "_s), expressions.join(u" || "_s));
}

QString SqlDialect::wholeNumberOrNull(const QString& expression) const {
    // CASE evaluates the cast only for rows that passed the test, on both databases. On SQL
    // Server the digit test runs on the Unicode text under a binary collation: a
    // width-insensitive column collation would take full-width digits for 0-9, and the
    // cast would then raise.
    const QString t = u"LTRIM(RTRIM("_s + expression + u"))"_s;
    const QString sqlServer = u"(CASE WHEN CAST("_s + t +
                              u" AS nvarchar(4000)) COLLATE Latin1_General_BIN NOT LIKE '%[^0-9]%'"
                              u" AND LEN("_s + t + u") BETWEEN 1 AND 18 THEN CAST("_s + t +
                              u" AS bigint) END)"_s;
    const QString s = u"trim("_s + expression + u")"_s;
    const QString sqlite = u"(CASE WHEN "_s + s + u" NOT GLOB '*[^0-9]*' AND length("_s + s +
                           u") BETWEEN 1 AND 18 THEN CAST("_s + s + u" AS INTEGER) END)"_s;
    return fragment(sqlServer, sqlite);
}

QString SqlDialect::pick(const QString& sqlServer, const QString& sqlite) const {
    return fragment(sqlServer, sqlite);
}

QString SqlDialect::sqliteOnly(const QString& statement) {
    if (!g_marking.load(std::memory_order_relaxed)) return statement;
    return mark(kNoSqlServerForm.toString(), statement);
}

std::optional<qint64> SqlDialect::wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toLongLong();
}

bool SqlDialect::isSafeIdentifier(const QString& text, bool allowEmpty) {
    if (text.isEmpty()) return allowEmpty;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok) return false;
    }
    return true;
}

void SqlDialect::setMarkingFragments(bool on) { g_marking.store(on, std::memory_order_relaxed); }

bool SqlDialect::markingFragments() { return g_marking.load(std::memory_order_relaxed); }

QString SqlDialect::unmarked(const QString& statement) {
    QString out;
    qsizetype pos = 0;
    Mark m;
    while (findMark(statement, pos, m)) {
        out += QStringView(statement).mid(pos, m.open - pos);
        out += unmarked(statement.mid(m.contentStart, m.contentEnd - m.contentStart));
        pos = m.end;
    }
    if (pos == 0) return statement;
    out += QStringView(statement).mid(pos);
    return out;
}

std::optional<QString> SqlDialect::sqlServerForm(const QString& statement) {
    QString out;
    qsizetype pos = 0;
    Mark m;
    while (findMark(statement, pos, m)) {
        if (m.payload == kNoSqlServerForm) return std::nullopt;
        out += QStringView(statement).mid(pos, m.open - pos);
        // The SQL Server text may hold marked fragments of its own (a concatenation of
        // whole-number tests).
        const std::optional<QString> inner =
            sqlServerForm(QString::fromUtf8(QByteArray::fromBase64(m.payload.toLatin1())));
        if (!inner) return std::nullopt;
        out += *inner;
        pos = m.end;
    }
    if (pos == 0) return statement;
    out += QStringView(statement).mid(pos);
    return out;
}

}  // namespace servora
