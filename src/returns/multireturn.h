#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "platform/core/money.h"

namespace servora {

class TSysset;
struct MemberGifts;

// The item (and, for a package or the items that came with the room, its companions)
// the return window offers for one Folio row.
struct ReturnListRow {
    qint64 F_ID = 0;
    QString F_FoodName;  // package children, auto-freed and free room items come indented
    QString F_InputGroupID;
    QString F_Note;
    int F_SettleFlag = 0;
    Money F_Quantity;    // what is left to return
    Money F_Price;
    Money F_DisRate;
    QString F_Monad;
    int MT_CancelCheckOutTimes = 0;
};

// What the return window "消费退单" does: its list, the quantity rules and the
// confirmation. The window only shows this state and forwards the operator's input.
class MultiReturnFolio {
public:
    enum class Result {
        Nothing,   // nothing to do (empty list, quantity out of range)
        StayOpen,  // the operator said No, or nothing could be returned: the window stays
        Ok,        // the return was entered: the window closes with OK
    };

    MultiReturnFolio(TSysset& sys, MemberGifts& gifts);

    // Set up for the viewer's selected row; reads the list (throws DbError).
    void setup(const QString& inputGroupId, const QString& foodNo, bool openRoomItem,
               Money canReturn, qint64 fId);
    void reload();

    const QList<ReturnListRow>& rows() const { return rows_; }
    // The rows for a grid, each with the quantity (F_Quantity) and amount (F_Money) this
    // return takes back: a single item the quantity typed, a package's rows all that is left.
    QList<QSqlRecord> records() const;
    // The quantity this return takes back from a row, and what that is worth at its price
    // and discount.
    Money quantityReturned(const ReturnListRow& row) const;
    static Money amountOf(const ReturnListRow& row, Money quantity);
    // The question before the return is written: "退 1 瓶 科罗娜, 金额 25?"; a package
    // names each of its rows.
    QString confirmationText() const;
    Money canReturn() const { return canReturn_; }
    Money returnQuantity() const { return returnQuantity_; }
    void setReturnQuantity(Money quantity) { returnQuantity_ = quantity; }
    // Reads the quantity as typed: a whole number from 1 to what can be returned. Answers
    // the refusal to show, empty when it is taken (and then set as the return quantity).
    QString takeTypedQuantity(const QString& typed);
    // The quantity can be changed only for a single item.
    bool quantityEditable() const { return rows_.size() < 2; }

    static QStringList reasons();
    QString reason;
    int currentRow = 0;

    // "&O.确定": asks, writes the return record and the return rows. Database errors are
    // shown to the operator.
    Result confirm();

private:
    TSysset& sys_;
    MemberGifts& gifts_;
    QString inputGroupId_;
    QString foodNo_;
    bool openRoomItem_ = false;
    Money canReturn_;
    Money returnQuantity_;
    qint64 fId_ = 0;
    QList<ReturnListRow> rows_;
};

// A value for an input group or Folio id column: a number when it reads as one.
QVariant IdValue(const QString& text);

}  // namespace servora
