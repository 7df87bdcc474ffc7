/*
 * Builds a test venue, in memory or in a file, for the item-return tests. The constructor sets the
 * station's print point, operator and return permission, then inserts one room type, room 101 and
 * the open bill M1. addItem writes one Folio row for each ItemRow and returns the new row's F_ID.
 * Tests read results back through count or call st directly. gifts is handed to the return logic
 * alongside the station settings. Rows can only be added after construction, because each row
 * names bill M1 by default.
 */
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "link/db/query.h"
#include "members/vipcenter.h"
#include "support/teststation.h"

namespace servora::testing {

// One item row of a bill, as the waiters' terminals enter it.
struct ItemRow {
    QString masterId = QStringLiteral("M1");
    QString foodNo = QStringLiteral("10101");
    QString name = QStringLiteral("百威啤酒");
    // Price and quantity are kept as Latin-1 text and stored as strings through
    // QString::fromLatin1, so figures such as "0.5" or "-1" reach the table exactly as written.
    const char* price = "25";
    const char* quantity = "5";
    QString flag = QStringLiteral("N");
    // Written as F_InputGroupID. Rows sharing a group were entered together, which is how the
    // return tests tie a package to its children.
    qint64 group = 100;
    int settleFlag = 0;
    // packChild and parentFoodNo mark a row as part of a package. The viewer tests show that such
    // rows cannot be returned on their own.
    int packChild = 0;
    int isPack = 0;
    QString parentFoodNo;
    QString printer = QStringLiteral("11");
    // With printed at 0, both F_PrintGroupID and F_OutPrintSetNo are written as null QVariants
    // rather than empty strings.
    int printed = 1;
    QString printGroup = QStringLiteral("7");
    int openRoomFood = 0;
};

// A venue with room 101 (print location '1') and its open bill M1, operator 周敏 at the
// bar "01", which may return items; the member refunds go through a scripted service.
class ReturnVenue {
public:
    // The clerk and CanReturnFolio set here are the values the return-permission checks read. The
    // bill's low limit of 300 is what the viewer header measures food money against.
    explicit ReturnVenue(TestStation::Storage storage = TestStation::Storage::Memory) : st(storage) {
        TSysset& s = st.sys();
        s.PrintPointNo = QStringLiteral("01");
        s.CurClerkNo = QStringLiteral("B01");
        s.CurClerkName = QStringLiteral("周敏");
        s.CanReturnFolio = true;
        st.setSysPara(QStringLiteral("系统日期"), QStringLiteral("2026-03-14"));
        st.insert(QStringLiteral("RoomType"), {{"RT_ID", 1}, {"RT_Name", QStringLiteral("小包")}});
        st.insert(QStringLiteral("OK_Room"), {{"R_No", QStringLiteral("101")}, {"RT_ID", 1}, {"R_PrintLocate", QStringLiteral("1")}});
        // MT_State 'I' keeps the bill open. A test that switches it to 'S' finds returns refused.
        st.insert(QStringLiteral("Master"), {{"MT_ID", QStringLiteral("M1")}, {"R_No", QStringLiteral("101")}, {"RT_ID", 1},
                                             {"MT_Date", QStringLiteral("2026-03-14")}, {"MT_State", QStringLiteral("I")},
                                             {"MT_CancelCheckOutTimes", 2}, {"MT_LowLimitMoney", 300}});
    }

    qint64 addItem(const ItemRow& r) {
        st.insert(QStringLiteral("Folio"),
                  {{"MT_ID", r.masterId}, {"FD_No", r.foodNo}, {"F_FoodName", r.name}, {"F_Monad", QStringLiteral("瓶")},
                   {"F_Flag", r.flag}, {"F_Price", QString::fromLatin1(r.price)},
                   {"F_Quantity", QString::fromLatin1(r.quantity)}, {"F_InputGroupID", r.group},
                   {"F_InputTime", QStringLiteral("2026-03-14 20:00:00")}, {"F_InputClerk", QStringLiteral("赵敏")},
                   {"F_PrinterNo", r.printer}, {"F_SettleFlag", r.settleFlag}, {"F_IfPackChild", r.packChild},
                   {"F_IfPack", r.isPack}, {"F_ParentFoodNo", r.parentFoodNo}, {"F_IfPrinted", r.printed},
                   {"F_PrintGroupID", r.printed ? QVariant(r.printGroup) : QVariant()},
                   {"F_OutPrintSetNo", r.printed ? QVariant(QStringLiteral("01")) : QVariant()},
                   {"F_OpenRoomFoodFlag", r.openRoomFood}, {"F_Note", QStringLiteral("少冰")}});
        // The highest F_ID is taken as the new row's id. This holds while rows are inserted one at
        // a time with rising ids.
        return st.scalar(QStringLiteral("select max(F_ID) from Folio")).toLongLong();
    }

    // The values bind to the ? placeholders in order, and the first column of the first row is
    // read as an int.
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return st.scalar(sql, values).toInt();
    }

    TestStation st;
    MemberGifts gifts;
};

}  // namespace servora::testing
