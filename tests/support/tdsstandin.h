#pragma once

// A stand-in for the venue's SQL Server in tests: a small TDS 7.4 server on 127.0.0.1 that
// the real driver stack (Qt's ODBC driver, unixODBC, FreeTDS) logs in to. It answers the
// result sets a test gives it, records every batch and remote procedure call with the
// parameter types and values the driver sent, and injects the faults a test asks for.
// It serves each connection on a thread of its own; everything here may be called from the
// test's thread while the driver talks to it.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "support/tdswire.h"

namespace servora::testing {

// Column types as SQL Server sends them.
enum class TdsType { Int, BigInt, Money, Decimal, NVarChar, VarChar936, DateTime, Bit };

struct TdsColumn {
    QString name;
    TdsType type;
    int precision = 18;  // Decimal
    int scale = 4;       // Decimal
};

// A canned answer: a result set (columns and rows), or only a count of rows affected.
struct TdsResult {
    QList<TdsColumn> columns;
    QList<QVariantList> rows;  // values: integers, texts (money/decimal as exact text), QDateTime, bool; a null QVariant is NULL
    int rowsAffected = -1;     // for statements without a result set; -1: no count
};

// An error token, as the server raises it.
struct TdsError {
    int number = 0;
    int state = 1;
    int severity = 16;
    QString message;
};

enum class TdsFaultKind {
    Error,        // the reply is the error token
    CutBefore,    // the connection is closed before any byte of the reply
    CutMidReply,  // half the reply, then the connection is closed
    NoReply,      // nothing comes back until the client cancels (attention)
};

struct TdsFault {
    TdsFaultKind kind = TdsFaultKind::Error;
    TdsError error{};
};

// One request the driver sent.
struct TdsRequest {
    enum Kind { Batch, Rpc } kind = Batch;
    QString procedure;  // for an RPC: "sp_executesql", "sp_prepexec", "sp_execute", ...
    QString sql;        // the statement text (for sp_execute: the prepared one)
    QString declared;   // the parameter declarations the driver sent ("@P1 int,@P2 nvarchar(4000)")
    QList<tds::WireParam> params;  // the statement's own parameters (the procedure's bookkeeping left out)
    int connection = 0;            // which accepted connection, counting from 1
};

// What a login carried.
struct TdsLogin {
    QString user, password, database, appName;
    quint32 tdsVersion = 0;
};

class TdsStandIn {
public:
    TdsStandIn();
    ~TdsStandIn();
    TdsStandIn(const TdsStandIn&) = delete;
    TdsStandIn& operator=(const TdsStandIn&) = delete;

    quint16 port() const { return port_; }
    // The ODBC string the station opens for this server.
    QString odbcString(const QString& database = QStringLiteral("oksys"),
                       const QString& user = QStringLiteral("sa"),
                       const QString& password = QStringLiteral("pw")) const;

    // Statements containing `fragment` get `result` (the latest rule that matches wins).
    void answer(const QString& fragment, const TdsResult& result);
    // The next `times` statements containing `fragment` meet `fault` (before any answer).
    void failNext(const QString& fragment, const TdsFault& fault, int times = 1);
    // Logins with this user are refused with error 18456.
    void refuseLoginsOf(const QString& user);
    // Closes the listening socket (connections are refused) or listens again on the same port.
    void setRefusing(bool refusing);
    // Closes every open connection at once, as a broken network would.
    void cutConnections();

    QList<TdsRequest> requests() const;
    // The requests whose statement contains `fragment`.
    QList<TdsRequest> requestsWith(const QString& fragment) const;
    QList<TdsLogin> logins() const;
    void clearRequests();
    int attentions() const { return attentions_.load(); }
    int connectionsAccepted() const { return accepted_.load(); }

private:
    struct Rule {
        QString fragment;
        TdsResult result;
        std::optional<TdsFault> fault;
        int times = 0;
    };
    struct Connection;

    void listen();
    void acceptLoop();
    void serve(std::shared_ptr<Connection> c);
    bool serveRpc(Connection& c, TdsRequest request, int procId, QList<tds::WireParam> params);
    bool serveStatement(Connection& c, TdsRequest request, bool bookkeeping, const QByteArray& rpcTail);
    std::optional<TdsFault> takeFault(const QString& sql);
    TdsResult resultFor(const QString& sql) const;

    quint16 port_ = 0;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> listening_{true};
    std::atomic<int> attentions_{0};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;

    mutable std::mutex mutex_;
    QList<Rule> rules_;
    QList<TdsRequest> requests_;
    QList<TdsLogin> logins_;
    QStringList refusedUsers_;
    QList<std::shared_ptr<Connection>> connections_;
    std::vector<std::thread> workers_;
    QHash<int, QString> prepared_;
    int nextHandle_ = 1;
};

}  // namespace servora::testing
