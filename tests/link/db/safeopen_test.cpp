/*
 * Exercises SafeOpen and SafePost on a TestStation. SafeOpen answers true for a statement that
 * runs. For an ordinary statement error it answers false with no prompt and no log, and the
 * connection stays open. For a general failure, provoked through AddFailingFunction, it writes the
 * statement to SQLError.log in the station's directory, closes the connection and answers false at
 * once afterwards. SafePost runs a callback and turns any failure into one prompt text.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QSqlDriver>

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "support/failio.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::AddFailingFunction;
using servora::testing::TestStation;

namespace {

// A missing or unreadable file reads as an empty string, so a log that was never written fails the
// comparison without stopping the test.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(SafeOpen, OpensGoodStatements) {
    TestStation station;
    SqlQuery q(station.db(), u"select 1 as one"_s);
    ASSERT_TRUE(SafeOpen(station.sys(), q));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(u"one"_s), 1);
}

TEST(SafeOpen, OtherErrorsAnswerFalseSilentlyAndKeepTheConnection) {
    TestStation station;
    SqlQuery q(station.db(), u"select * from NoSuchTable"_s);
    EXPECT_FALSE(SafeOpen(station.sys(), q));
    EXPECT_TRUE(station.db().isOpen());
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    EXPECT_FALSE(QFile::exists(station.dir() + u"/SQLError.log"_s));
}

TEST(SafeOpen, GeneralFailureLogsTheStatementAndClosesTheConnection) {
    TestStation station(TestStation::Storage::File);
    AddFailingFunction(station.db());

    SqlQuery first(station.db(), u"select FailIo(),\n1 as y"_s);
    EXPECT_FALSE(SafeOpen(station.sys(), first));
    EXPECT_FALSE(station.db().isOpen());
    // The newline inside the statement is written as CRLF, and the entry also ends with CRLF.
    EXPECT_EQ(readFile(station.dir() + u"/SQLError.log"_s), u"select FailIo(),\r\n1 as y\r\n"_s);
    EXPECT_TRUE(station.prompter().texts.isEmpty());

    // Closed now: every later open answers false at once, without touching the log.
    SqlQuery later(station.db(), u"select 1"_s);
    EXPECT_FALSE(SafeOpen(station.sys(), later));

    // The log holds only the last failing statement.
    ASSERT_TRUE(station.db().open());
    AddFailingFunction(station.db());
    SqlQuery second(station.db(), u"select FailIo() as x"_s);
    EXPECT_FALSE(SafeOpen(station.sys(), second));
    // The second failure replaces the earlier entry rather than appending to it.
    EXPECT_EQ(readFile(station.dir() + u"/SQLError.log"_s), u"select FailIo() as x\r\n"_s);
}

TEST(SafePost, ReportsSaveFailuresInPlainWords) {
    TestStation station;
    EXPECT_TRUE(SafePost(station.sys(), [&] {
        SqlQuery(station.db(), u"insert into AutoSerialNo (ASN_TYPE, ASN_NO) values ('x', 1)"_s).exec();
    }));
    EXPECT_FALSE(SafePost(station.sys(), [&] {
        SqlQuery(station.db(), u"insert into NoSuchTable values (1)"_s).exec();
    }));
    EXPECT_FALSE(SafePost(station.sys(), [] { throw std::runtime_error("打印机缺纸"); }));
    // The successful post prompts nothing. The database error gives the fixed network-check
    // message and the other exception gives its own text, in that order.
    EXPECT_EQ(station.prompter().texts,
              (QStringList{u"数据保存失败,请检查网络连接是否正常"_s, u"打印机缺纸"_s}));
}
