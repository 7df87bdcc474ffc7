#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

namespace servora::sim {

// How the simulated wine service answers a recalculation request (998).
struct WineServiceConfig {
    QHostAddress listen = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8765;
    bool fail = false;          // answer a failure instead of success
    QString failureReason;      // sent as the second line of a failure when not empty
    bool split = false;         // the answer in two writes, 50 ms apart
    bool twice = false;         // the answer twice in one write
    bool badCheck = false;      // a wrong check byte
    int delayMs = 0;            // wait before answering
    bool closeInstead = false;  // close the connection instead of answering
    // Embedded venue whose CKY_ZuiXinBaTaiKuCun is recomputed before a success answer;
    // empty: answer without touching any database.
    QString databasePath;
};

// A wine service for tests, demos and IT checks: reads framed requests, recomputes when it
// has a venue, and answers as configured. Logs each request and answer.
class WineServiceSim : public QObject {
    Q_OBJECT
public:
    explicit WineServiceSim(WineServiceConfig config, QObject* parent = nullptr);
    ~WineServiceSim() override;

    bool start(QString* error = nullptr);
    quint16 port() const { return server_.serverPort(); }
    int requests() const { return requests_; }

signals:
    void logged(const QString& line);

private:
    void onConnection();
    void onRequest(QTcpSocket* peer, int command);
    void answer(QTcpSocket* peer);

    WineServiceConfig config_;
    QTcpServer server_;
    int requests_ = 0;
};

// Recomputes the stock at the start of business of every bar in real-time stock as the bar
// stock ledger figures it for the business day (RecomputeRealtimeStock); the borrowable
// counts stay. Rows are filed under the bar's PFS_CangKuID. Answers the error text, empty on
// success.
QString RecomputeBarStock(const QString& databasePath);

}  // namespace servora::sim
