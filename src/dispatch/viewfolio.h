#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/core/money.h"

namespace servora {

class TSysset;
struct TicketOutput;

// The header boxes of the consumption viewer, as they show.
struct ViewFolioHeader {
    QString RoomType;       // "房台类别:"
    QString RoomNo;         // "房台号:"
    QString SettleMode;     // "结算方式:" "先结账" / "后结帐"
    QString Mobile;         // "客人电话:" masked
    QString Note;           // "备注:"
    QString ReserveClerks;  // "订房经理:"
    QString CheckIn;        // "开台时间:" "HH:mm"
    QString LowLimit;       // "房台费:" whole
    QString OverLimit;      // "超房费:" whole, may be negative
    QString FoodMoney;      // "消费合计:" whole
    QString Unsettled;      // "未结金额:" whole
    QString VipType;        // "会员类别:"
    QString TransOut;       // "转出房台:" never filled
};

// "138****8001": the first 3 characters, "****" and the last 4; shorter numbers overlap.
// An empty number stays empty.
QString MaskMobile(const QString& mobile);

// The confirmed operator of a guarded command.
struct ConfirmedOperator {
    QString clerkNo;
    QString clerkName;
};
// Asks for an operator holding a right (condition text, refusal text); nothing on Cancel.
using OperatorConfirmation =
    std::function<std::optional<ConfirmedOperator>(const QString& condition, const QString& refusal)>;

// What the return window is opened for.
struct ReturnTarget {
    QString inputGroupId;
    QString foodNo;
    bool openRoomItem = false;
    Money canReturn;
    qint64 fId = 0;
};
// Opens the return window modally; true when it closed with OK.
using ReturnWindowOpener = std::function<bool(const ReturnTarget& target)>;

// What the consumption viewer "消费查询" does for one bill: its header, the summed or
// detailed items, the return and reprint buttons' states, the hand-over to the return
// window and reprints. The window only shows this state.
class ViewFolio {
public:
    ViewFolio(TSysset& sys, QStringList printerNos);

    // Reads the bill's header and items (throws DbError).
    void open(const QString& masterId);
    const QString& masterId() const { return masterId_; }
    const ViewFolioHeader& header() const { return header_; }

    // "汇总" (false) or "明细" (true); reloads the items.
    void setDetail(bool detail);
    bool detail() const { return detail_; }
    void reload();
    const QList<QSqlRecord>& rows() const { return rows_; }
    int currentRow = 0;

    bool returnEnabled() const;
    // "重打出品单": detail rows that were dispatched (an undispatched one is printed by the
    // dispatch cycle).
    bool reprintEnabled() const;

    // "退单": refuses a row with a pending return, asks for an operator with the return
    // right, makes them the current operator and opens the return window; reloads after
    // OK. True when a return was entered.
    bool startReturn(const OperatorConfirmation& confirm, const ReturnWindowOpener& openReturn);

    // "重打出品单" on the current row. False when nothing was printed.
    bool reprint(const TicketOutput& output);

private:
    TSysset& sys_;
    QStringList printerNos_;
    QString masterId_;
    ViewFolioHeader header_;
    bool detail_ = false;
    QList<QSqlRecord> rows_;
};

}  // namespace servora
