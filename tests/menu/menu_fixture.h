/*
 * Builds the shared test menu in a fresh TestStation. The constructor inserts the summary
 * categories, then the categories under them, then the foods, each of which names its category by
 * FT_No. food() inserts one Food row with the price as text and the availability flag in
 * FD_IfUsed. ifUsed() reads that flag back, so tests can check what the pickers changed.
 */
#pragma once

#include "support/teststation.h"

namespace servora::testing {

// A small menu: summary categories 酒水 and 小吃; categories 啤酒 and 洋酒 under 酒水, 果盘
// under 小吃. 芝华士 is marked 2 (in use, not offered by the waiters' lookups), 大果盘 is out
// of stock.
struct MenuVenue {
    TestStation station;

    MenuVenue() {
        // IDs are inserted as text, just as the categories' FDS_ID references below are.
        for (const auto& [id, name] : {std::pair{u"1", u"酒水"}, std::pair{u"2", u"小吃"}})
            station.insert(QStringLiteral("FoodTypeForSum"),
                           {{"FDS_ID", QString::fromUtf16(id)}, {"FDS_Name", QString::fromUtf16(name)}});
        const char16_t* const types[][3] = {{u"11", u"啤酒", u"1"}, {u"12", u"洋酒", u"1"}, {u"21", u"果盘", u"2"}};
        for (const auto& t : types)
            station.insert(QStringLiteral("FoodType"), {{"FT_No", QString::fromUtf16(t[0])},
                                                        {"FT_Name", QString::fromUtf16(t[1])},
                                                        {"FDS_ID", QString::fromUtf16(t[2])}});
        // The last argument is FD_IfUsed: 1 offered, 2 marked in use, 0 out of stock.
        food(u"000001", u"青岛啤酒", u"瓶", u"15.00", u"11", 1);
        food(u"000002", u"百威啤酒", u"瓶", u"18.50", u"11", 1);
        food(u"000003", u"轩尼诗", u"瓶", u"880.00", u"12", 1);
        food(u"000004", u"芝华士", u"瓶", u"680.00", u"12", 2);
        food(u"000005", u"大果盘", u"份", u"68.00", u"21", 0);
        food(u"000006", u"小果盘", u"份", u"38.00", u"21", 1);
    }
    void food(const char16_t* no, const char16_t* name, const char16_t* unit, const char16_t* price,
              const char16_t* type, int used) {
        station.insert(QStringLiteral("Food"),
                       {{"FD_No", QString::fromUtf16(no)}, {"FD_Name", QString::fromUtf16(name)},
                        {"FD_Monad", QString::fromUtf16(unit)}, {"FD_Price1", QString::fromUtf16(price)},
                        {"FT_No", QString::fromUtf16(type)}, {"FD_IfUsed", used}});
    }
    int ifUsed(const QString& no) {
        // Returns 0 when the number has no row, because a null scalar converts to 0.
        return station.scalar(QStringLiteral("Select FD_IfUsed From Food Where FD_No=?"), {no}).toInt();
    }
};

}  // namespace servora::testing
