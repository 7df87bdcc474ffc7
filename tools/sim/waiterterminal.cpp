/*
 * Simulates the handheld ordering terminal against the venue database. step picks a return, a
 * payment or an order; each enter method opens a Transaction, reads its candidates, chooses among
 * them with the seeded generator, writes Folio rows and adjusts the Master totals, commits, and
 * returns a WaiterEvent for the console. When there is nothing to choose from, the event stays
 * Idle with the reason in detail and nothing is committed. Rows whose money columns are out of
 * range are skipped through readMoney and queued for takeRefusals.
 */
#include "sim/waiterterminal.h"

#include <QMap>
#include <utility>

#include "link/db/connection.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sqldialect.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora::sim {

// One open bill as openRooms reads it; a positive lowLimit marks a room whose charged items also
// count toward its minimum charge.
struct WaiterTerminal::Room {
    QString masterId;
    QString roomNo;
    QString printLocate;
    int settleMode = 0;
    Money lowLimit;
};

// A menu item as enterOrder loads it. parts is filled only for set menus, and only with components
// that are themselves loaded and have a print class.
struct WaiterTerminal::Food {
    QString no;
    QString name;
    QString monad;
    QString printClass;
    Money price;
    bool available = false;
    QList<std::pair<QString, int>> parts;  // set menu components and their quantities
};

namespace {

// Used for F_InputTime on every inserted row and for the Folio_ReturnList times.
constexpr char16_t kTimeFormat[] = u"yyyy-MM-dd hh:mm:ss";
constexpr char16_t kEnteredAt[] = u"无线点单";  // F_InputLocate of the handheld terminals
// Input location for payments and returns, and the entry location written in Folio_ReturnList.
constexpr char16_t kCashierAt[] = u"收银";

Money times(Money price, int quantity) { return price.times(quantity); }

// Both parts are trimmed before joining, e.g. class "A " and location " 2" give "A2".
QString printerNo(const QString& printClass, const QString& printLocate) {
    return printClass.trimmed() + printLocate.trimmed();
}

QString money(Money amount) { return amount.toText(); }

// Leaves pack, packChild, parentFoodNo and note at their defaults; callers set them where needed.
WaiterRow makeRow(const QString& foodNo, const QString& name, const QString& monad,
                  const QString& flag, const QString& printer, Money price, int quantity) {
    WaiterRow row;
    row.foodNo = foodNo;
    row.foodName = name;
    row.monad = monad;
    row.flag = flag;
    row.printerNo = printer;
    row.price = price;
    row.quantity = quantity;
    return row;
}

// Binding is positional, so the chain must follow the column list exactly: 25 placeholders, with
// F_DisRate fixed at 1 in the SQL. The input clerk is also written as the sale clerk. Free rows
// ('F') also name that clerk as the one who gave them, and payment rows ('P') carry their name as
// the pay way. A row counts toward the low limit only when the room has one and the row is neither
// a package child nor a payment.
void insertRow(DbConnection& db, const QString& masterId, const WaiterRow& row, int group,
               int groupCount, const QString& at, const QString& locate, bool lowLimit,
               const QString& clerkNo, const QString& clerk, bool settled) {
    SqlQuery insert(
        db,
        u"Insert Into Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, F_Quantity, "
        u"F_DisRate, F_InputGroupID, F_InputGroupCount, F_InputTime, F_InputClerkNo, F_InputClerk, "
        u"F_InputLocate, F_SaleClerkNo, F_SaleClerk, F_Note, F_PrinterNo, F_IfPack, F_IfPackChild, "
        u"F_ParentFoodNo, F_IfLowLimitRoomPrice, F_FreeClerkNo, F_FreeClerkName, F_PayWayName, "
        u"F_SettleFlag) "
        u"Values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const bool free = row.flag == u"F"_s;
    const bool payment = row.flag == u"P"_s;
    insert.bind(masterId)
        .bind(row.foodNo)
        .bind(row.foodName)
        .bind(row.monad)
        .bind(row.flag)
        .bind(money(row.price))
        .bind(row.quantity)
        .bind(group)
        .bind(groupCount)
        .bind(at)
        .bind(clerkNo)
        .bind(clerk)
        .bind(locate)
        .bind(clerkNo)
        .bind(clerk)
        .bind(row.note)
        .bind(row.printerNo)
        .bind(row.pack ? 1 : 0)
        .bind(row.packChild ? 1 : 0)
        .bind(row.parentFoodNo)
        .bind(lowLimit && !row.packChild && !payment ? 1 : 0)
        .bind(free ? clerkNo : QString())
        .bind(free ? clerk : QString())
        .bind(payment ? row.foodName : QString())
        .bind(settled ? 1 : 0)
        .exec();
}

}  // namespace

// enterOrder, enterPayment and enterReturn each draw one number from this counter through
// NextSerialNo, after their choices are made.
QString WaiterTerminal::inputGroupCounter() { return u"INPUTGROUPID"_s; }

// The generator is seeded once; every pick and chance draws from it in call order, so the sequence
// of choices depends on which queries returned rows.
WaiterTerminal::WaiterTerminal(TSysset& sys, quint32 seed) : sys_(sys), random_(seed) {}

// Only bills in state 'I' for the given business date. The ordering fixes the list order, so the
// same database and the same draw pick the same room.
QList<WaiterTerminal::Room> WaiterTerminal::openRooms(const QString& businessDate) {
    QList<Room> rooms;
    SqlQuery q(sys_.venueDb,
               u"Select MT.MT_ID, MT.R_No, MT.MT_SettleMode, MT.MT_LowLimitMoney, R.R_PrintLocate "
               u"From Master MT INNER JOIN OK_Room R ON R.R_No=MT.R_No "
               u"Where MT.MT_State='I' And MT.MT_Date=? Order By MT.R_No, MT.MT_ID"_s);
    q.bind(businessDate).exec();
    while (q.next()) {
        Room room;
        room.masterId = q.text(u"MT_ID"_s);
        room.roomNo = q.text(u"R_No"_s).trimmed();
        room.settleMode = q.toInt(u"MT_SettleMode"_s);
        room.printLocate = q.text(u"R_PrintLocate"_s);
        // A bill whose low limit is out of range is left out rather than entered against.
        if (readMoney(q, u"MT_LowLimitMoney"_s, u"房台 %1 (%2)"_s.arg(room.roomNo, room.masterId), room.lowLimit))
            rooms.append(room);
    }
    return rooms;
}

// Active staff (DA_RenShiZhuangTai=0) who are not print-point operators, in DA_ID order. With
// none, the clerk has an empty number and the terminal's location as name, and no random number is
// drawn.
WaiterTerminal::Clerk WaiterTerminal::pickClerk() {
    QList<Clerk> clerks;
    SqlQuery q(sys_.venueDb,
               u"Select DA_ID, DA_XingMing From RS_DangAn Where DA_RenShiZhuangTai=0 "
               u"And DA_ID Not In (Select PFO_ClerkNo From PrintFoodOperater) Order By DA_ID"_s);
    q.exec();
    while (q.next()) clerks.append({q.text(u"DA_ID"_s).trimmed(), q.text(u"DA_XingMing"_s).trimmed()});
    if (clerks.isEmpty()) return {QString(), QString::fromUtf16(kEnteredAt)};
    return clerks.at(pick(clerks.size()));
}

// Catches MoneyRangeError from q.money. refused_ keeps every note ever made, so a row and column
// is reported only once. freshRefusals_ keeps only the notes not yet taken.
bool WaiterTerminal::readMoney(const SqlQuery& q, const QString& column, const QString& row, Money& into) {
    try {
        into = q.money(column);
        return true;
    } catch (const MoneyRangeError& e) {
        const QString note = row + u", "_s + column + u": "_s + e.text();
        if (!refused_.contains(note)) {
            refused_.insert(note);
            freshRefusals_ << note;
        }
        return false;
    }
}

// Empties the fresh list while refused_ stays, so repeated refusals remain silent.
QStringList WaiterTerminal::takeRefusals() { return std::exchange(freshRefusals_, {}); }

// The roll is 0 to 23: 0–1 try a return, 2–4 try a payment, and the rest go straight to an order.
// For example, a roll of 3 with no dues yields an Idle payment, and an order is entered in the
// same step.
WaiterEvent WaiterTerminal::step() {
    const int roll = pick(24);
    WaiterEvent event;
    if (roll < 2) event = enterReturn();
    else if (roll < 5) event = enterPayment();
    if (event.kind != WaiterEvent::Kind::Idle) return event;
    return enterOrder();
}

WaiterEvent WaiterTerminal::enterOrder() {
    DbConnection& db = sys_.venueDb;
    WaiterEvent event;
    event.at = sys_.clock().now();
    Transaction tx(db);
    // With no open bill the event stays Idle and no counter number is drawn.
    const QList<Room> rooms = openRooms(BusinessDate(sys_));
    if (rooms.isEmpty()) {
        event.detail = u"没有开台的房台"_s;
        return event;
    }

    // The menu: available items with a print class; set menus with their components.
    QMap<QString, Food> foods;
    {
        // All foods are loaded, including unavailable ones, so that set menu components can be
        // found. A food with an out-of-range price is dropped entirely, and so is any set menu
        // that uses it.
        SqlQuery q(db, u"Select FD_No, FD_Name, FD_Monad, FD_Price1, FD_IfUsed, FD_PrintClass "
                       u"From Food Order By FD_No"_s);
        q.exec();
        while (q.next()) {
            Food food;
            food.no = q.text(u"FD_No"_s).trimmed();
            food.name = q.text(u"FD_Name"_s).trimmed();
            food.monad = q.text(u"FD_Monad"_s).trimmed();
            food.available = q.toInt(u"FD_IfUsed"_s) == 1;
            food.printClass = q.text(u"FD_PrintClass"_s).trimmed();
            if (!readMoney(q, u"FD_Price1"_s, u"菜品 %1 %2"_s.arg(food.no, food.name), food.price)) continue;
            foods.insert(food.no, food);
        }
        SqlQuery parts(db, u"Select FP_PackNo, FP_FoodNo, FP_Quantity From FoodPackage "
                           u"Order By FP_PackNo, FP_FoodNo"_s);
        parts.exec();
        while (parts.next()) {
            const QString pack = parts.text(u"FP_PackNo"_s).trimmed();
            const QString part = parts.text(u"FP_FoodNo"_s).trimmed();
            // A missing or zero quantity is raised to 1, e.g. FP_Quantity 0 enters as one portion.
            if (foods.contains(pack) && foods.contains(part) && !foods[part].printClass.isEmpty())
                foods[pack].parts.append({part, qMax(1, parts.toInt(u"FP_Quantity"_s))});
        }
    }
    QList<Food> dishes;
    QList<Food> packages;
    // foods is a QMap, so this runs in FD_No order. An item whose components were all filtered out
    // is treated as a plain dish.
    for (const Food& food : std::as_const(foods)) {
        if (!food.available || food.printClass.isEmpty()) continue;
        (food.parts.isEmpty() ? dishes : packages).append(food);
    }
    if (dishes.isEmpty() && packages.isEmpty()) {
        event.detail = u"菜单中没有可点的项目"_s;
        return event;
    }

    const Room room = rooms.at(pick(rooms.size()));
    const Clerk clerk = pickClerk();
    static const QStringList notes = {u"尽快上"_s, u"分开装"_s, u"生日用"_s};
    // One to three lines; the package counts as one line whatever its component count.
    const int lines = 1 + pick(3);
    bool packageTaken = false;
    QStringList taken;
    for (int line = 0; line < lines; ++line) {
        // At most one set menu per order. It is taken at once when there are no dishes, otherwise
        // with an 8 % chance per line.
        if (!packageTaken && !packages.isEmpty() && (dishes.isEmpty() || chance(8))) {
            packageTaken = true;
            const Food& pack = packages.at(pick(packages.size()));
            WaiterRow parent = makeRow(pack.no, pack.name, pack.monad, u"N"_s,
                             printerNo(pack.printClass, room.printLocate), pack.price, 1);
            parent.pack = true;
            event.rows.append(parent);
            // Components follow their package directly with price zero and the FoodPackage
            // quantity; describe relies on this order to group them.
            for (const auto& [partNo, quantity] : pack.parts) {
                const Food& part = foods[partNo];
                WaiterRow child = makeRow(part.no, part.name, part.monad, u"N"_s,
                                printerNo(part.printClass, room.printLocate), Money(), quantity);
                child.packChild = true;
                child.parentFoodNo = pack.no;
                event.rows.append(child);
            }
            continue;
        }
        if (dishes.isEmpty()) continue;
        const Food& dish = dishes.at(pick(dishes.size()));
        // A repeated dish drops that line, so an order can have fewer lines than drawn. The first
        // line always adds a row because either a dish or a package is available.
        if (taken.contains(dish.no)) continue;  // one line per item
        taken << dish.no;
        WaiterRow row = makeRow(dish.no, dish.name, dish.monad, u"N"_s,
                      printerNo(dish.printClass, room.printLocate), dish.price, 1 + pick(3));
        // 5 % of dish lines are given free with a note; the 10 % note roll is drawn only for lines
        // that are not free.
        if (chance(5)) {
            row.flag = u"F"_s;
            row.note = u"赠送"_s;
        } else if (chance(10)) {
            row.note = notes.at(pick(notes.size()));
        }
        event.rows.append(row);
    }

    event.kind = WaiterEvent::Kind::Order;
    event.roomNo = room.roomNo;
    event.masterId = room.masterId;
    // Every row of the order shares this number, and F_InputGroupCount is the row count including
    // package children.
    event.inputGroupId = NextSerialNo(sys_, inputGroupCounter());
    const QString at = event.at.toString(QString::fromUtf16(kTimeFormat));
    // Decides both the per-row low-limit mark and whether the charged total also goes to the
    // low-limit column.
    const bool lowLimit = room.lowLimit > Money();
    Money charged;
    Money given;
    // Children add nothing (their price is zero); 'N' rows go to charged and 'F' rows to given.
    // E.g. 12.50×2 charged plus a free 10.00×1 gives charged 25.00 and given 10.00.
    for (const WaiterRow& row : std::as_const(event.rows)) {
        insertRow(db, room.masterId, row, event.inputGroupId, int(event.rows.size()), at,
                  QString::fromUtf16(kEnteredAt), lowLimit, clerk.no, clerk.name, false);
        if (row.packChild) continue;
        (row.flag == u"N"_s ? charged : given) += times(row.price, row.quantity);
    }
    // The charged total goes into food money and both unsettled totals, and into the low-limit
    // total only for a low-limit room; free items go only to MT_FreeMoney.
    SqlQuery bill(db, u"Update Master Set MT_FoodMoney=MT_FoodMoney+?, "
                      u"MT_FoodMoneyNoSettle=MT_FoodMoneyNoSettle+?, "
                      u"MT_FoodMoneyNoSettleAfterDis=MT_FoodMoneyNoSettleAfterDis+?, "
                      u"MT_FoodMoneyInLowlimitAfterDis=MT_FoodMoneyInLowlimitAfterDis+?, "
                      u"MT_FreeMoney=MT_FreeMoney+? Where MT_ID=?"_s);
    bill.bind(money(charged))
        .bind(money(charged))
        .bind(money(charged))
        .bind(money(lowLimit ? charged : Money()))
        .bind(money(given))
        .bind(room.masterId)
        .exec();
    tx.commit();
    // Only charged items count toward the event amount; free items do not.
    event.amount = charged;
    return event;
}

WaiterEvent WaiterTerminal::enterPayment() {
    DbConnection& db = sys_.venueDb;
    WaiterEvent event;
    event.at = sys_.clock().now();
    Transaction tx(db);
    struct Due {
        QString masterId;
        QString roomNo;
        Money amount;
    };
    QList<Due> dues;
    {
        // Dues are summed only for pay-first bills (MT_SettleMode=1) over unsettled charged rows.
        // Return rows carry flag 'N' and a negative quantity, so they lower the sum.
        SqlQuery q(db, u"Select MT.MT_ID, MT.R_No, Sum(F.F_Price * F.F_Quantity * F.F_DisRate) Due "
                       u"From Master MT INNER JOIN Folio F ON F.MT_ID=MT.MT_ID "
                       u"Where MT.MT_State='I' And MT.MT_Date=? And MT.MT_SettleMode=1 "
                       u"And F.F_Flag='N' And F.F_IfPackChild=0 And F.F_SettleFlag=0 "
                       u"Group By MT.MT_ID, MT.R_No Order By MT.MT_ID"_s);
        q.bind(BusinessDate(sys_)).exec();
        while (q.next()) {
            const QString roomNo = q.text(u"R_No"_s).trimmed();
            Money due;
            if (!readMoney(q, u"Due"_s, u"房台 %1 (%2) 应收"_s.arg(roomNo, q.text(u"MT_ID"_s)), due)) continue;
            // Reduced to two decimal places by a round trip through text. Bills that come to zero
            // or less, e.g. after returns, are not offered.
            due = Money::fromText(due.toText(2));
            if (due > Money()) dues.append({q.text(u"MT_ID"_s), roomNo, due});
        }
    }
    if (dues.isEmpty()) {
        event.detail = u"没有待收款的先结房台"_s;
        return event;
    }
    QList<std::pair<QString, QString>> payWays;
    {
        // Only pay ways with PW_NotSum=0 are offered, in PW_No order.
        SqlQuery q(db, u"Select PW_No, PW_Name From PayWay Where PW_NotSum=0 Order By PW_No"_s);
        q.exec();
        while (q.next()) payWays.append({q.text(u"PW_No"_s).trimmed(), q.text(u"PW_Name"_s).trimmed()});
    }
    if (payWays.isEmpty()) {
        event.detail = u"没有可用的支付方式"_s;
        return event;
    }
    // Draws run in a fixed order: bill, then pay way, then clerk.
    const Due due = dues.at(pick(dues.size()));
    const auto& [payWayNo, payWayName] = payWays.at(pick(payWays.size()));
    const Clerk clerk = pickClerk();

    event.kind = WaiterEvent::Kind::Payment;
    event.roomNo = due.roomNo;
    event.masterId = due.masterId;
    event.amount = due.amount;
    event.detail = payWayName.isEmpty() ? payWayNo : payWayName;
    event.inputGroupId = NextSerialNo(sys_, inputGroupCounter());
    // The payment is a 'P' row: the pay way number as item, its name, the due amount at quantity
    // 1, no printer. It is inserted already settled with group count 0 and no low-limit mark.
    WaiterRow payment = makeRow(payWayNo, event.detail, QString(), u"P"_s, QString(), due.amount, 1);
    event.rows.append(payment);
    insertRow(db, due.masterId, payment, event.inputGroupId, 0,
              event.at.toString(QString::fromUtf16(kTimeFormat)), QString::fromUtf16(kCashierAt),
              false, clerk.no, clerk.name, true);

    // Settles every unsettled 'N' row of the bill, including package children and return rows.
    SqlQuery settle(db, u"Update Folio Set F_SettleFlag=1 Where MT_ID=? And F_Flag='N' And F_SettleFlag=0"_s);
    settle.bind(due.masterId).exec();
    // Payments per pay way go to MT_PayMoney1..9 as well.
    QString perWay;
    bool isNumber = false;
    // A per-way column is added only for numeric pay way numbers 1 to 9, e.g. "3" → MT_PayMoney3.
    // "12" or a non-numeric number adds none. The column name is spliced into the SQL, hence the
    // identifier check.
    const int wayNumber = payWayNo.toInt(&isNumber);
    const QString column = u"MT_PayMoney"_s + QString::number(wayNumber);
    if (isNumber && wayNumber >= 1 && wayNumber <= 9 && SqlDialect::isSafeIdentifier(column))
        perWay = u", "_s + column + u"="_s + column + u"+?"_s;
    SqlQuery bill(db, u"Update Master Set MT_PayedMoney=MT_PayedMoney+?, "
                      u"MT_FoodMoneyNoSettle=MT_FoodMoneyNoSettle-?, "
                      u"MT_FoodMoneyNoSettleAfterDis=MT_FoodMoneyNoSettleAfterDis-?, "
                      u"MT_FoodMoneySettled=MT_FoodMoneySettled+?, "
                      u"MT_FoodMoneySettledAfterDis=MT_FoodMoneySettledAfterDis+?"_s +
                          perWay + u" Where MT_ID=?"_s);
    // The five totals take the same amount. The per-way placeholder comes before Where, so it is
    // bound before the bill id, as text with no decimals.
    for (int i = 0; i < 5; ++i) bill.bind(money(due.amount));
    if (!perWay.isEmpty()) bill.bind(due.amount.toText(0));
    bill.bind(due.masterId).exec();
    tx.commit();
    return event;
}

// Returns one portion of a printed, unpaid, charged item on an open bill of the business date.
// Each return writes a Folio_ReturnList record, a negative Folio row linked to the source, raises
// the source's returned quantity and lowers the bill's totals.
WaiterEvent WaiterTerminal::enterReturn() {
    DbConnection& db = sys_.venueDb;
    WaiterEvent event;
    event.at = sys_.clock().now();
    Transaction tx(db);
    const QString businessDate = BusinessDate(sys_);
    // Items already carried out to an open room, unpaid, not returned before.
    struct Source {
        int id = 0;
        QString masterId, roomNo, foodNo, name, monad, flag, printerNo, locate, note;
        Money price, disRate;
        int lowLimit = 0;
    };
    QList<Source> sources;
    {
        // Package rows and their children are excluded. The Is Not Null filter keeps the Not In
        // from matching nothing when Folio_ReturnList holds rows without F_ID, and it makes each
        // source row returnable only once.
        SqlQuery q(db, u"Select F.F_ID, F.MT_ID, MT.R_No, F.FD_No, F.F_FoodName, F.F_Monad, F.F_Flag, "
                       u"F.F_PrinterNo, F.F_Note, F.F_Price, F.F_DisRate, F.F_IfLowLimitRoomPrice, "
                       u"R.R_PrintLocate "
                       u"From Folio F INNER JOIN Master MT ON MT.MT_ID=F.MT_ID "
                       u"INNER JOIN OK_Room R ON R.R_No=MT.R_No "
                       u"Where MT.MT_State='I' And MT.MT_Date=? And F.F_Flag='N' And F.F_IfPrinted=1 "
                       u"And F.F_IfPack=0 And F.F_IfPackChild=0 And F.F_SettleFlag=0 "
                       u"And F.F_Quantity > 0 And F.F_Quantity > F.F_ReturnedQuantity "
                       u"And F.F_ID Not In (Select F_ID From Folio_ReturnList Where F_ID Is Not Null) "
                       u"Order By F.F_ID"_s);
        q.bind(businessDate).exec();
        while (q.next()) {
            Source s;
            s.id = q.toInt(u"F_ID"_s);
            s.masterId = q.text(u"MT_ID"_s);
            s.roomNo = q.text(u"R_No"_s).trimmed();
            s.foodNo = q.text(u"FD_No"_s);
            s.name = q.text(u"F_FoodName"_s);
            s.monad = q.text(u"F_Monad"_s);
            s.flag = q.text(u"F_Flag"_s).trimmed();
            s.printerNo = q.text(u"F_PrinterNo"_s).trimmed();
            s.locate = q.text(u"R_PrintLocate"_s).trimmed();
            s.note = q.text(u"F_Note"_s);
            s.lowLimit = q.toInt(u"F_IfLowLimitRoomPrice"_s);
            const QString row = u"账务 %1 %2"_s.arg(s.id).arg(s.name.trimmed());
            // Both figures must read. && stops at the first failure, so a bad price keeps the
            // discount rate from being read or noted.
            if (readMoney(q, u"F_Price"_s, row, s.price) && readMoney(q, u"F_DisRate"_s, row, s.disRate))
                sources.append(s);
        }
    }
    if (sources.isEmpty()) {
        event.detail = u"没有可退的已出品项目"_s;
        return event;
    }
    // Draws run in a fixed order: source row, then reason, then clerk.
    const Source source = sources.at(pick(sources.size()));
    static const QStringList reasons = {u"客人要求"_s, u"口味不好"_s, u"点错"_s, u"多点"_s};
    const QString reason = reasons.at(pick(reasons.size()));
    const Clerk clerk = pickClerk();
    const QString at = event.at.toString(QString::fromUtf16(kTimeFormat));
    constexpr int quantity = 1;

    event.kind = WaiterEvent::Kind::Return;
    event.roomNo = source.roomNo;
    event.masterId = source.masterId;
    event.inputGroupId = NextSerialNo(sys_, inputGroupCounter());
    event.detail = u"原账务 %1, %2"_s.arg(source.id).arg(reason);

    // Recorded as already executed (flag 1) but not yet signed off (0). The clerk name stands as
    // both entrant and executor at the same time.
    SqlQuery record(db, u"Insert Into Folio_ReturnList (FRL_SysDate, F_ID, FRL_TuiDanShu, FRL_LuRuDiDian, "
                        u"FRL_LuRuRen, FRL_LuRuShiJian, FRL_ExecuteFlag, FRL_TuiDanZhiXingRen, "
                        u"FRL_TuiDanZhiXingShiJian, FRL_TuiDanQianShouFlag) "
                        u"Values (?, ?, ?, ?, ?, ?, 1, ?, ?, 0)"_s);
    record.bind(businessDate)
        .bind(source.id)
        .bind(quantity)
        .bind(QString::fromUtf16(kCashierAt))
        .bind(clerk.name)
        .bind(at)
        .bind(clerk.name)
        .bind(at)
        .exec();

    // The return row: printed like any other row of the same printer, as a return.
    const QString printer = source.printerNo.left(1) + source.locate;
    // The printer is the first character of the source's printer number plus the room's current
    // print location, e.g. "A2" with location "3" gives "A3". The row copies the source's price
    // and discount rate with quantity −1 and group count 0, and appends the clerk name and "[退]"
    // to the source note.
    SqlQuery row(db, u"Insert Into Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, "
                     u"F_Quantity, F_DisRate, F_InputGroupID, F_InputGroupCount, F_InputTime, "
                     u"F_InputClerkNo, F_InputClerk, F_InputLocate, F_PrinterNo, "
                     u"F_IfLowLimitRoomPrice, F_ReceivedFlag, F_ReturnReason, F_Note, "
                     u"F_Return_OldFolioID) "
                     u"Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"_s);
    row.bind(source.masterId)
        .bind(source.foodNo)
        .bind(source.name)
        .bind(source.monad)
        .bind(source.flag)
        .bind(money(source.price))
        .bind(-quantity)
        .bind(money(source.disRate))
        .bind(event.inputGroupId)
        .bind(at)
        .bind(clerk.no)
        .bind(clerk.name)
        .bind(QString::fromUtf16(kCashierAt))
        .bind(printer)
        .bind(source.lowLimit)
        .bind(reason)
        .bind(QString(source.note + clerk.name + u"[退]"_s))
        .bind(source.id)
        .exec();
    // Keeps the source's quantity check consistent with what was returned.
    SqlQuery returned(db, u"Update Folio Set F_ReturnedQuantity=F_ReturnedQuantity+? Where F_ID=?"_s);
    returned.bind(quantity).bind(source.id).exec();

    // Price × quantity × discount rate in fixed-point units, then two decimals. E.g. 30.00 at rate
    // 0.9 gives 30.00 units × 0.9 units / kScale = 27.00.
    const Money value = Money::fromText(
        Money::fromUnits(times(source.price, quantity).units() * source.disRate.units() / Money::kScale)
            .toText(2));
    SqlQuery bill(db, u"Update Master Set MT_FoodMoney=MT_FoodMoney-?, "
                      u"MT_FoodMoneyNoSettle=MT_FoodMoneyNoSettle-?, "
                      u"MT_FoodMoneyNoSettleAfterDis=MT_FoodMoneyNoSettleAfterDis-?, "
                      u"MT_FoodMoneyInLowlimitAfterDis=MT_FoodMoneyInLowlimitAfterDis-? "
                      u"Where MT_ID=?"_s);
    // The low-limit total is reduced only when the source row counted toward it.
    bill.bind(money(value))
        .bind(money(value))
        .bind(money(value))
        .bind(money(source.lowLimit ? value : Money()))
        .bind(source.masterId)
        .exec();
    tx.commit();

    WaiterRow shown = makeRow(source.foodNo, source.name, source.monad, source.flag, printer, source.price, -quantity);
    event.rows.append(shown);
    // Negative, so the console shows the return as money taken off the bill.
    event.amount = -value;
    return event;
}

// Payments, returns and idle steps take one line each. An order lists its rows with each package's
// children gathered in braces after it.
QString WaiterEvent::describe() const {
    const QString time = at.toString(u"hh:mm:ss"_s);
    auto item = [](const WaiterRow& row) {
        return u"%1×%2@%3"_s.arg(row.foodName).arg(row.quantity).arg(row.printerNo);
    };
    switch (kind) {
        case Kind::Idle: return time + u" 等待: "_s + detail;
        case Kind::Payment:
            return u"%1 收款 房台 %2 输入组 %3: %4 ￥%5"_s.arg(time, roomNo).arg(inputGroupId).arg(detail, amount.toText());
        case Kind::Return:
            return u"%1 退单 房台 %2 输入组 %3: %4 (%5) ￥%6"_s.arg(time, roomNo)
                .arg(inputGroupId)
                .arg(rows.isEmpty() ? QString() : item(rows.first()), detail, amount.toText());
        case Kind::Order: break;
    }
    QStringList items;
    QStringList parts;
    // Attaches the collected children to the last item listed, e.g. "套餐×1@A2{汤×2@B2}". It relies
    // on children following their package.
    auto closePackage = [&] {
        if (!parts.isEmpty()) items.last() += u"{"_s + parts.join(u", "_s) + u"}"_s;
        parts.clear();
    };
    for (const WaiterRow& row : rows) {
        QString text = item(row);
        if (row.flag == u"F"_s) text += u"(赠)"_s;
        if (row.packChild) {
            parts << text;
            continue;
        }
        closePackage();
        items << text;
    }
    // Closes a package that ends the order.
    closePackage();
    // The row count includes package children, as in F_InputGroupCount.
    return u"%1 点单 房台 %2 输入组 %3 (%4 行): %5 ￥%6"_s.arg(time, roomNo)
        .arg(inputGroupId)
        .arg(rows.size())
        .arg(items.join(u", "_s), amount.toText());
}

}  // namespace servora::sim
