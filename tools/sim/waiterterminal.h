#pragma once

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/core/money.h"

namespace servora {
class SqlQuery;
class TSysset;
}

namespace servora::sim {

// One Folio row as the terminal entered it.
struct WaiterRow {
    QString foodNo;
    QString foodName;
    QString monad;
    QString flag;       // 'N' charged, 'F' given free, 'P' payment
    QString printerNo;  // the item's print class + the room's print location
    Money price;
    int quantity = 0;
    bool pack = false;       // a set menu
    bool packChild = false;  // a component of the set menu entered just before it
    QString parentFoodNo;
    QString note;
};

// What one step of the terminal did.
struct WaiterEvent {
    enum class Kind { Order, Payment, Return, Idle };
    Kind kind = Kind::Idle;
    QDateTime at;
    QString roomNo;
    QString masterId;
    int inputGroupId = 0;
    QList<WaiterRow> rows;
    Money amount;    // order total (charged items), payment, or returned value
    QString detail;  // pay way, return reason and source row, or why nothing was entered
    // One line for the console.
    QString describe() const;
};

// A simulated waiters' terminal: enters orders into the venue database the way the real
// terminals do. Every order goes against an open bill (Master 'I' of the business date)
// in one transaction: its rows share an input group number drawn from the venue counter
// "INPUTGROUPID" (the one the station's returns use, so numbers never collide), carry the
// number of item rows in F_InputGroupCount, and take their printer number from the menu:
// Food.FD_PrintClass followed by the room's R_PrintLocate. A set menu is entered as its
// row followed by its components (FoodPackage) as package children. Now and then the
// cashier takes a payment for a pay-first room ('P' row) or enters a return (a negative
// row and a Folio_ReturnList record for the print point to sign off).
//
// The same seed and the same database give the same entries.
class WaiterTerminal {
public:
    WaiterTerminal(TSysset& sys, quint32 seed);

    // Mostly an order; about one step in eight a payment, one in twelve a return (an
    // order when there is nothing to pay or return). Throws DbError.
    WaiterEvent step();
    WaiterEvent enterOrder();
    WaiterEvent enterPayment();
    WaiterEvent enterReturn();

    static QString inputGroupCounter();

    // The rows left out since the last call because a figure is beyond range, one line
    // each naming the row, the column and the value ("菜品 101 百威啤酒, FD_Price1:
    // 数量超出范围: 1e+300"); each row is named once. The terminal goes on with the rest.
    QStringList takeRefusals();
    bool refusedAny() const { return !refused_.isEmpty(); }

private:
    struct Room;
    struct Food;
    struct Clerk {
        QString no;
        QString name;
    };

    QList<Room> openRooms(const QString& businessDate);
    // Reads a money column of a row the terminal may choose from; answers false (and notes
    // the row once) when the value is beyond range.
    bool readMoney(const SqlQuery& q, const QString& column, const QString& row, Money& into);
    // Floor staff in service; the print points' own operators do not take orders.
    Clerk pickClerk();
    int pick(qsizetype count) { return int(random_.bounded(quint32(count))); }
    bool chance(int percent) { return int(random_.bounded(100U)) < percent; }

    TSysset& sys_;
    QRandomGenerator random_;
    QSet<QString> refused_;
    QStringList freshRefusals_;
};

}  // namespace servora::sim
