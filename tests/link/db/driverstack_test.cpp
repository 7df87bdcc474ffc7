// The station's database layer through the real driver stack (Qt's ODBC driver, unixODBC,
// FreeTDS, TCP) against the TDS stand-in on 127.0.0.1: the login, the session settings, each
// server error and broken link sorted as the station must sort it, the link healed.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbfault.h"
#include "link/db/dbhelpers.h"
#include "link/db/linkhealer.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "support/recordingprompter.h"
#include "support/tdsstandin.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

class DriverStack : public ::testing::Test {
protected:
    void SetUp() override {
        sys_.LogDir = logs_.path();
        sys_.venueDb.useSqlServer(oleDb(u"sa"_s, u"pw"_s), odbc());
        QString error;
        ASSERT_TRUE(sys_.venueDb.open(&error)) << error.toStdString();
    }

    OdbcSettings odbc() const {
        OdbcSettings o;
        o.loginTimeoutSeconds = 5;
        o.queryTimeoutSeconds = 2;
        return o;
    }
    QString oleDb(const QString& user, const QString& password) const {
        return u"Provider=SQLOLEDB;Password=%1;Persist Security Info=True;User ID=%2;"
               u"Initial Catalog=oksys;Data Source=127.0.0.1,%3"_s.arg(password, user).arg(server_.port());
    }
    DbConnection& db() { return sys_.venueDb; }

    // Runs a statement and reads all of it; the fault it met, or nothing.
    std::optional<DbFault> run(const QString& sql) {
        try {
            SqlQuery q(db(), sql);
            q.bind(1);
            q.exec();
            q.fetchAll();
            return std::nullopt;
        } catch (const DbError& e) {
            return e.fault();
        }
    }

    TdsStandIn server_;
    QTemporaryDir logs_;
    SystemClock clock_;
    RecordingPrompter prompter_;
    TSysset sys_{clock_, prompter_};
};

TdsResult manyRows(int n) {
    TdsResult r{{{u"F_ID"_s, TdsType::Int}, {u"FD_Name"_s, TdsType::NVarChar}}, {}};
    for (int i = 0; i < n; ++i) r.rows.append({i, u"青岛啤酒"_s});
    return r;
}

}  // namespace

// The login carries the venue's user, password and database over TDS 7.4, and the lock wait
// goes as a batch of its own: a SET inside the cursor procedure Qt uses for scrollable queries
// would end with that procedure and leave the session waiting on locks for ever.
TEST_F(DriverStack, LogsInAndSetsTheLockWaitForTheSession) {
    ASSERT_FALSE(server_.logins().isEmpty());
    const TdsLogin login = server_.logins().last();
    EXPECT_EQ(login.user, u"sa"_s);
    EXPECT_EQ(login.password, u"pw"_s);
    EXPECT_EQ(login.database, u"oksys"_s);
    EXPECT_EQ(login.tdsVersion, 0x74000004u);
    const QList<TdsRequest> sets = server_.requestsWith(u"SET LOCK_TIMEOUT"_s);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].kind, TdsRequest::Batch);
    EXPECT_EQ(sets[0].sql, u"SET LOCK_TIMEOUT 1000"_s);

    // A transaction's statements go as batches of their own too.
    {
        Transaction tx(db());
        SqlQuery(db(), u"update Folio set F_IfPrinted=1 where F_ID=?"_s).bind(7).exec();
        tx.commit();
    }
    for (const char16_t* statement : {u"BEGIN TRAN", u"COMMIT TRAN"}) {
        const QList<TdsRequest> sent = server_.requestsWith(QString::fromUtf16(statement));
        ASSERT_EQ(sent.size(), 1) << QString::fromUtf16(statement).toStdString();
        EXPECT_EQ(sent[0].kind, TdsRequest::Batch) << QString::fromUtf16(statement).toStdString();
    }
}

// Each server error and each way the link can break, as the real driver reports it, lands in
// the station's fault kinds: a lock or a deadlock passes, the statement's own fault stays with
// its rows, a broken link goes to the healer. Words in a message never decide: the conversion
// error's value reads like a deadlock and a lost link.
TEST_F(DriverStack, ErrorsAreSortedByTheDriversCodes) {
    struct Case {
        const char* name;
        TdsFault fault;
        DbFault expected;
    };
    const Case cases[] = {
        {"1222 lock request time out", {TdsFaultKind::Error, {1222, 56, 16, u"Lock request time out period exceeded."_s}}, DbFault::Busy},
        {"1205 deadlock victim", {TdsFaultKind::Error, {1205, 13, 13, u"Transaction (Process ID 57) was deadlocked on lock resources with another process and has been chosen as the deadlock victim. Rerun the transaction."_s}}, DbFault::Busy},
        {"2627 duplicate key", {TdsFaultKind::Error, {2627, 1, 14, u"Violation of PRIMARY KEY constraint 'PK_Folio'. Cannot insert duplicate key in object 'dbo.Folio'."_s}}, DbFault::Statement},
        {"8115 overflow", {TdsFaultKind::Error, {8115, 2, 16, u"Arithmetic overflow error converting expression to data type int."_s}}, DbFault::Statement},
        {"245 conversion, words of other faults", {TdsFaultKind::Error, {245, 1, 16, u"Conversion failed when converting the varchar value 'deadlocked 08S01 Lock request time out' to data type int."_s}}, DbFault::Statement},
        {"9002 log full", {TdsFaultKind::Error, {9002, 2, 17, u"The transaction log for database 'oksys' is full due to 'LOG_BACKUP'."_s}}, DbFault::DiskFull},
        {"cut before the reply", {TdsFaultKind::CutBefore, {}}, DbFault::LinkLost},
        {"cut in the middle of the rows", {TdsFaultKind::CutMidReply, {}}, DbFault::LinkLost},
        {"no reply: cancelled after the time-out", {TdsFaultKind::NoReply, {}}, DbFault::Busy},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = u"Case"_s + QString::number(++n);
        server_.answer(table, manyRows(3000));
        server_.failNext(table, c.fault);
        if (!db().isOpen()) {
            ASSERT_TRUE(db().open());
        }
        EXPECT_EQ(run(u"select F_ID, FD_Name from "_s + table + u" where F_ID > ?"_s), c.expected);
        // The connection stays usable after everything but a broken link.
        if (c.expected != DbFault::LinkLost) {
            EXPECT_EQ(run(u"select F_ID, FD_Name from "_s + table + u" where F_ID > ?"_s), std::nullopt);
        } else {
            db().close();
        }
    }
    EXPECT_GE(server_.attentions(), 1);  // the time-out cancelled the statement
}

// A link that broke while the station was idle: FreeTDS's first answer names no cause
// ("Unknown error", no server number); the probe on the same connection finds the link gone.
TEST_F(DriverStack, AnIdleLinkCutIsFoundByTheProbe) {
    server_.cutConnections();
    EXPECT_EQ(run(u"select F_ID from Folio where F_ID > ?"_s), DbFault::LinkLost);
    db().close();
    ASSERT_TRUE(db().open());
    EXPECT_EQ(run(u"select F_ID from Folio where F_ID > ?"_s), std::nullopt);
}

// A refused login and a server that is not there are told apart, in plain words.
TEST_F(DriverStack, ARefusedLoginSaysSoPlainly) {
    db().close();
    server_.refuseLoginsOf(u"waiter"_s);
    db().useSqlServer(oleDb(u"waiter"_s, u"wrong"_s), odbc());
    QString error;
    EXPECT_FALSE(db().open(&error));
    EXPECT_TRUE(error.startsWith(u"数据库服务器拒绝登录"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"18456"_s) || error.contains(u"Login failed"_s)) << error.toStdString();

    server_.setRefusing(true);
    db().useSqlServer(oleDb(u"sa"_s, u"pw"_s), odbc());
    EXPECT_FALSE(db().open(&error));
    EXPECT_TRUE(error.startsWith(u"连不上数据库服务器"_s)) << error.toStdString();
    server_.setRefusing(false);
    EXPECT_TRUE(db().open(&error)) << error.toStdString();
}

// A statement that meets a cut link closes the shared connection; the healer opens it again
// and the next statement runs.
TEST_F(DriverStack, TheHealerOpensACutLinkAgain) {
    server_.answer(u"from OK_SysPara"_s, {{{u"SP_Value"_s, TdsType::VarChar936}}, {{u"640"_s}}});
    LinkHealer healer(sys_);
    server_.failNext(u"from OK_SysPara"_s, {TdsFaultKind::CutBefore, {}});
    SqlQuery q(db(), u"Select SP_Value from OK_SysPara Where SP_Name=?"_s);
    q.bind(u"收银系统版本号"_s);
    EXPECT_FALSE(SafeOpen(sys_, q));
    EXPECT_FALSE(db().isOpen());
    EXPECT_TRUE(healer.attempt());
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(DbVersion(sys_), 640);
    EXPECT_EQ(server_.connectionsAccepted(), 2);
}

// The counter's batch reaches the server with its name as a character parameter, and whole
// numbers come back whole. The values a statement binds have the type of the column they meet.
TEST_F(DriverStack, BoundParametersKeepTheirTypes) {
    server_.answer(u"update AutoSerialNo"_s, {{{u"ASN_NO"_s, TdsType::Int}}, {{41}}});
    EXPECT_EQ(NextSerialNo(sys_, u"出品组"_s), 41);
    const QList<TdsRequest> calls = server_.requestsWith(u"update AutoSerialNo"_s);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].params.size(), 1);
    EXPECT_TRUE(calls[0].params[0].type.contains(u"char"_s)) << calls[0].params[0].type.toStdString();
    EXPECT_EQ(calls[0].params[0].value.toString(), u"出品组"_s);

    server_.clearRequests();
    SqlQuery typed(db(), u"select F_ID from Folio where F_ID=? and F_MTID=? and F_IfPrinted=?"_s);
    typed.bind(qint64(7)).bind(12).bind(true).exec();
    typed.fetchAll();
    const QList<TdsRequest> sent = server_.requestsWith(u"from Folio"_s);
    ASSERT_EQ(sent.size(), 1);
    QStringList types;
    for (const tds::WireParam& p : sent[0].params) types << p.type;
    EXPECT_EQ(types, (QStringList{u"bigint"_s, u"int"_s, u"bit"_s}));
}
