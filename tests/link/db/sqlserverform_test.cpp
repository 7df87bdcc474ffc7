/*
 * Tests the SQL Server and SQLite text that SqlDialect builds, the in-code whole-number reading,
 * StatementRecorder and SqliteOnlySyntax. While a recorder is active, dialect fragments come out
 * marked. SqlQuery still runs and reports the plain embedded text, and the recorder keeps each
 * executed statement with that text and, unless sqliteOnly wrapped it, the form SQL Server would
 * get. Only one recorder may be active at a time, and once it is gone fragments are plain again.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "link/db/query.h"
#include "link/db/sqldialect.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Sorting lets findings be compared whatever order they are reported in.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// A statement with every kind of fragment, nested ones included.
QString everyFragment(const SqlDialect& d) {
    // Nests a concat inside wholeNumberOrNull. Built by the SQLite dialect the text holds LIMIT,
    // || and GLOB; built by the SQL Server dialect it holds none of these.
    return u"select "_s + d.top(1) + d.concat({u"'a'"_s, u"F_FoodName"_s}) + u" as Named, "_s +
           d.wholeNumberOrNull(d.concat({u"'0'"_s, u"F_PrinterNo"_s})) + u" as Printer from Folio"_s +
           d.nolock() + u" where F_ID>?"_s + d.limit(1);
}

}  // namespace

TEST(SqlServerForm, WholeNumbersAreTestedUnderABinaryCollation) {
    const QString t = SqlDialect(DbBackend::SqlServer).wholeNumberOrNull(u"F_Code"_s);
    // A width-insensitive column collation would let full-width digits through the pattern
    // and the cast would then raise; the binary collation on the Unicode text does not.
    EXPECT_TRUE(t.contains(u"CAST(LTRIM(RTRIM(F_Code)) AS nvarchar(4000)) COLLATE Latin1_General_BIN "
                           u"NOT LIKE '%[^0-9]%'"_s))
        << t.toStdString();
    // The bigint cast appears once, after THEN, so only text that already passed the digit test
    // reaches it.
    EXPECT_EQ(t.count(u"AS bigint"_s), 1);
    EXPECT_GT(t.indexOf(u"AS bigint"_s), t.indexOf(u" THEN "_s));
    EXPECT_FALSE(t.contains(u"TRY_CAST"_s));  // SQL Server 2008 has none
}

TEST(SqlServerForm, WholeNumberInCodeReadsWhatTheDatabaseReads) {
    const struct {
        const char16_t* text;
        std::optional<qint64> number;
    } cases[] = {
        {u"7", 7},          {u" 007 ", 7},   {u"123456789012345678", 123456789012345678},
        {u"", {}},          {u"  ", {}},     {u"1234567890123456789", {}},
        {u"A7", {}},        {u"-1", {}},     {u"+1", {}},
        {u"1.0", {}},       {u"0 or 1=1", {}}, {u"\uFF17", {}},  // a full-width 7
    };
    // Only plain digits, with surrounding spaces trimmed and at most 18 of them, give a number. "
    // 007 " gives 7 and the 18-digit string is read whole. The 19-digit one gives nothing although
    // it fits in qint64, and so do signs, a decimal point, blanks and the full-width 7.
    for (const auto& c : cases)
        EXPECT_EQ(SqlDialect::wholeNumber(QString::fromUtf16(c.text)), c.number)
            << QString::fromUtf16(c.text).toStdString();
}

// With no recorder active each fragment is exactly its plain text, and pick gives its first choice
// on SQL Server and its second on SQLite.
TEST(SqlServerForm, FragmentsCarryNoMarksWhileNothingIsRecorded) {
    const SqlDialect sqlite(DbBackend::Sqlite);
    EXPECT_EQ(sqlite.limit(3), u" LIMIT 3"_s);
    EXPECT_EQ(sqlite.nolock(), QString());
    EXPECT_EQ(sqlite.concat({u"a"_s, u"b"_s}), u"a || b"_s);
    EXPECT_EQ(SqlDialect::sqliteOnly(u"pragma x"_s), u"pragma x"_s);
    EXPECT_EQ(SqlDialect(DbBackend::SqlServer).pick(u"A"_s, u"B"_s), u"A"_s);
    EXPECT_EQ(sqlite.pick(u"A"_s, u"B"_s), u"B"_s);
}

TEST(StatementRecorder, RunsTheEmbeddedTextAndShowsTheSqlServerForm) {
    TestStation st;
    st.insert(u"Folio"_s, {{"F_FoodName", u"可乐"_s}, {"F_PrinterNo", u"7"_s}});
    // Built before the recorder exists, so this is the unmarked text.
    const QString plain = everyFragment(st.db().dialect());
    StatementRecorder recorder;
    st.insert(u"Folio"_s, {{"F_FoodName", u"雪碧"_s}, {"F_PrinterNo", u"8"_s}});
    // Clears the insert made while recording, so the select below is the only statement kept.
    recorder.clear();

    const QString marked = everyFragment(st.db().dialect());
    EXPECT_NE(marked, plain);
    SqlQuery q(st.db(), marked);
    EXPECT_EQ(q.sql(), plain);  // what runs, and what a log or error shows
    q.bind(0).exec();
    // Both rows match F_ID>0, but the limit lets only one through.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"Named"_s), u"a可乐"_s);
    // '0' joined with F_PrinterNo '7' gives "07", which reads as the whole number 7.
    EXPECT_EQ(q.value(u"Printer"_s).toLongLong(), 7);
    EXPECT_FALSE(q.next());  // the limit held
    q.finish();

    ASSERT_EQ(recorder.statements().size(), 1);
    const StatementRecorder::Statement& s = recorder.statements().first();
    EXPECT_EQ(s.asRun, plain);
    ASSERT_TRUE(s.sqlServer.has_value());
    // The recorded SQL Server form equals what a SqlServer dialect builds directly.
    EXPECT_EQ(*s.sqlServer, everyFragment(SqlDialect(DbBackend::SqlServer)));
    EXPECT_TRUE(SqliteOnlySyntax(*s.sqlServer).isEmpty());
    EXPECT_EQ(sorted(SqliteOnlySyntax(s.asRun)), sorted({u"LIMIT"_s, u"GLOB"_s, u"||"_s}));
}

TEST(StatementRecorder, AnEmbeddedOnlyStatementHasNoSqlServerForm) {
    TestStation st;
    StatementRecorder recorder;
    SqlQuery q(st.db(), SqlDialect::sqliteOnly(u"select count(*) as n from sqlite_master where name=? collate nocase"_s));
    q.bind(u"folio"_s).exec();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.toInt(u"n"_s), 0);
    q.finish();
    ASSERT_EQ(recorder.statements().size(), 1);
    EXPECT_FALSE(recorder.statements().first().sqlServer.has_value());
    EXPECT_FALSE(recorder.statements().first().asRun.contains(u"/*"_s));
}

TEST(StatementRecorder, OneAtATimeAndOffAfterwards) {
    {
        StatementRecorder recorder;
        EXPECT_EQ(StatementRecorder::active(), &recorder);
        // Constructing a second recorder while one is active throws std::logic_error and leaves
        // the first one active.
        EXPECT_THROW(StatementRecorder(), std::logic_error);
        EXPECT_EQ(StatementRecorder::active(), &recorder);
    }
    EXPECT_EQ(StatementRecorder::active(), nullptr);
    // Once the recorder's scope ends, fragments are plain again.
    EXPECT_EQ(SqlDialect(DbBackend::Sqlite).limit(1), u" LIMIT 1"_s);
}

TEST(SqliteOnlySyntax, FindsEachConstructOutsideLiteralsCommentsAndNames) {
    const struct {
        const char16_t* statement;
        QStringList findings;
    } cases[] = {
        {u"select a from t LIMIT 1", {u"LIMIT"_s}},
        {u"select a from t order by a offset 5 rows", {u"OFFSET"_s}},
        {u"select a || b from t", {u"||"_s}},
        {u"select \"a\" from t", {u"double-quoted text"_s}},
        {u"select IFNULL(a,0), substr (b,1,2), instr(b,'x') from t", {u"IFNULL("_s, u"SUBSTR("_s, u"INSTR("_s}},
        {u"select group_concat(a), printf('%d',1), strftime('%Y','now'), datetime('now'), julianday('now')",
         {u"GROUP_CONCAT("_s, u"PRINTF("_s, u"STRFTIME("_s, u"DATETIME("_s, u"JULIANDAY("_s}},
        {u"select a from t where b glob '*x'", {u"GLOB"_s}},
        {u"INSERT OR REPLACE INTO t VALUES (1)", {u"INSERT OR"_s}},
        {u"insert into t values (1) on  conflict do nothing", {u"ON CONFLICT"_s}},
        {u"delete from t returning a", {u"RETURNING"_s}},
        {u"select a from t where f = TRUE or g = false", {u"TRUE"_s, u"FALSE"_s}},
        {u"select a from t where b = 'x' collate NoCase", {u"COLLATE NOCASE"_s}},
        // T-SQL that only looks alike
        {u"select 'a||b', N'it''s \"x\" LIMIT 1' from t", {}},
        {u"select [Limit], [a||b], F_True, @offset, Offset_No from t -- LIMIT 1\n/* a || b */", {}},
        {u"select SUBSTRING(b,1,2), CAST(x AS datetime), CONVERT(datetime, y), a + b from t", {}},
        {u"select a from t where b collate Chinese_PRC_CI_AS like 'x%'", {}},
        {u"insert into t (a) select a from u where a is not null or a=1", {}},
    };
    // Constructs count only outside quoted literals, N'' literals, bracketed names, comments and
    // longer identifiers such as F_True or Offset_No. T-SQL such as SUBSTRING, CAST, CONVERT,
    // other collations and a plain "or" are not findings.
    for (const auto& c : cases)
        EXPECT_EQ(sorted(SqliteOnlySyntax(QString::fromUtf16(c.statement))), sorted(c.findings))
            << QString::fromUtf16(c.statement).toStdString();
}
