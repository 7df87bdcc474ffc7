#pragma once

#include <QString>

#include "support/teststation.h"

namespace servora::testing {

// A venue whose rows hold dispatches to the minute, from before the station kept its log:
//   2026-03-13 (live tables), point 01: group 5 ordered 21:00:40 and 21:01:10, printed 21:04
//   (waits 240 s at minute resolution); group 6 ordered 21:10:00, printed 21:10, carried
//   21:13 by 小李 (0 s, runner 180 s); group 7 a return; an unprinted item and a payment.
//   2026-03-12 (history tables), point 02: group 1 ordered 20:00:00, printed 20:02 (120 s).
//   2026-03-14, point 01: group 1, which the station's log also holds.
inline void AddVenueMinuteTimes(TestStation& st) {
    st.insert(QStringLiteral("OK_Room"), {{"R_No", QStringLiteral("V01")}});
    st.insert(QStringLiteral("Master"), {{"MT_ID", QStringLiteral("M13")}, {"R_No", QStringLiteral("V01")},
                                         {"MT_Date", QStringLiteral("2026-03-13")}, {"MT_State", QStringLiteral("O")}});
    st.insert(QStringLiteral("Master"), {{"MT_ID", QStringLiteral("M14")}, {"R_No", QStringLiteral("V01")},
                                         {"MT_Date", QStringLiteral("2026-03-14")}, {"MT_State", QStringLiteral("I")}});
    st.insert(QStringLiteral("His_Master"), {{"MT_ID", QStringLiteral("M12")}, {"R_No", QStringLiteral("V02")},
                                             {"MT_Date", QStringLiteral("2026-03-12")}, {"MT_State", QStringLiteral("O")}});
    struct Row {
        const char* table;
        const char* master;
        const char* point;
        const char* group;
        const char* name;
        const char* quantity;
        const char* input;
        const char* printed;  // nullptr: not printed
        const char* transferred;
        const char* flag;
    };
    const Row rows[] = {
        {"Folio", "M13", "01", "5", "百威啤酒", "2", "2026-03-13 21:00:40", "2026-03-13 21:04", nullptr, "N"},
        {"Folio", "M13", "01", "5", "开心果", "1", "2026-03-13 21:01:10", "2026-03-13 21:04", nullptr, "N"},
        {"Folio", "M13", "01", "6", "果盘", "1", "2026-03-13 21:10:00", "2026-03-13 21:10", "2026-03-13 21:13", "N"},
        {"Folio", "M13", "01", "7", "百威啤酒", "-1", "2026-03-13 21:20:00", "2026-03-13 21:21", nullptr, "N"},
        {"Folio", "M13", "01", nullptr, "薯条", "1", "2026-03-13 21:30:00", nullptr, nullptr, "N"},
        {"Folio", "M13", "01", "8", "现金", "1", "2026-03-13 21:40:00", "2026-03-13 21:40", nullptr, "P"},
        {"His_Folio", "M12", "02", "1", "炒饭", "1", "2026-03-12 20:00:00", "2026-03-12 20:02", nullptr, "N"},
        {"Folio", "M14", "01", "1", "百威啤酒", "1", "2026-03-14 20:00:00", "2026-03-14 20:01", nullptr, "N"},
    };
    for (const Row& r : rows) {
        const auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        st.insert(QString::fromLatin1(r.table),
                  {{"MT_ID", text(r.master)}, {"F_OutPrintSetNo", r.printed ? text(r.point) : QVariant()},
                   {"F_PrintGroupID", text(r.group)}, {"F_InputGroupID", 100},
                   {"F_FoodName", text(r.name)}, {"F_Monad", QStringLiteral("份")}, {"F_Price", QStringLiteral("10")},
                   {"F_Quantity", text(r.quantity)}, {"F_Flag", text(r.flag)}, {"F_InputTime", text(r.input)},
                   {"F_IfPrinted", r.printed ? 1 : 0}, {"F_PrintTime", text(r.printed)},
                   {"F_TransTime", text(r.transferred)},
                   {"F_TransClerkNo", r.transferred ? QVariant(QStringLiteral("0001")) : QVariant()},
                   {"F_TransClerk", r.transferred ? QVariant(QStringLiteral("小李")) : QVariant()}});
    }
}

}  // namespace servora::testing
