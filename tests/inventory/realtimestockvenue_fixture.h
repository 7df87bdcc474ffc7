/*
 * Seeds a test station with the print points, food types and drinks the real-time stock tests
 * share, and inserts one row per helper call into the stock, stored-wine and folio tables. Stock
 * rows are filed under a bar's stock id (7 or 9) while stored wine and sales are filed under its
 * print point number (01 or 03). The station is held by reference, so it must outlive this object.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "support/teststation.h"

namespace servora::testing {

// Two bars in real-time stock whose stock ids differ from their print point numbers (so a
// statement that mixes the two keys finds nothing), a kitchen outside it, three drinks.
class RealTimeStockVenue {
public:
    // Only 01 and 03 get PFS_WithStore and a stock id; the kitchen 02 has neither, so the stock
    // bar list leaves it out.
    explicit RealTimeStockVenue(TestStation& station) : station_(station) {
        using namespace Qt::StringLiterals;
        station_.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s},
                                             {"PFS_WithStore", 1}, {"PFS_CangKuID", 7}});
        station_.insert(u"PrintFoodSet"_s, {{"PFS_No", u"02"_s}, {"PFS_Name", u"厨房"_s}});
        station_.insert(u"PrintFoodSet"_s, {{"PFS_No", u"03"_s}, {"PFS_Name", u"二楼吧台"_s},
                                             {"PFS_WithStore", 1}, {"PFS_CangKuID", 9}});
        station_.insert(u"FoodType"_s, {{"FT_No", u"101"_s}, {"FT_Name", u"啤酒"_s}});
        station_.insert(u"FoodType"_s, {{"FT_No", u"102"_s}, {"FT_Name", u"洋酒"_s}});
        food(u"10101"_s, u"百威啤酒"_s, u"101"_s, u"瓶"_s);
        food(u"10102"_s, u"青岛纯生"_s, u"101"_s, u"瓶"_s);
        food(u"10201"_s, u"芝华士12年"_s, u"102"_s, u"瓶"_s);
    }

    void food(const QString& no, const QString& name, const QString& type, const QString& unit) {
        using namespace Qt::StringLiterals;
        station_.insert(u"Food"_s, {{"FD_No", no}, {"FD_Name", name}, {"FT_No", type}, {"FD_Monad", unit}});
    }
    // A real-time stock row, filed under the bar's stock id.
    void stock(int stockId, const QString& fdNo, int startStock, int borrowable, int zeroStockIssue = 0) {
        using namespace Qt::StringLiterals;
        // The stock id is written as text into the PFS_No column, so 7 becomes "7", not the print
        // point number "01".
        station_.insert(u"CKY_ZuiXinBaTaiKuCun"_s,
                        {{"PFS_No", QString::number(stockId)}, {"FD_No", fdNo},
                         {"CKZXBTKC_KuCunShu", startStock}, {"CKZXBTKC_KeJieCunJiu", borrowable},
                         {"CKZXBTKC_LingKuCunKeChuKu", zeroStockIssue}});
    }
    // Every flag defaults to 0; the tests count a bottle as in store only when all four stay 0.
    void stored(const QString& barNo, const QString& fdNo, int quantity, int resumed = 0,
                int opened = 0, int turned = 0, int canceled = 0) {
        using namespace Qt::StringLiterals;
        station_.insert(u"StoredWine"_s,
                        {{"FD_No", fdNo}, {"SW_Quantity", quantity}, {"SW_StorePrintSetNo", barNo},
                         {"SW_Resumed", resumed}, {"SW_OpenedFlag", opened},
                         {"SW_TurnedStore", turned}, {"SW_CanceledFlag", canceled}});
    }
    // The flag defaults to "N", which counts as today's sale; a "P" row is left out of it.
    void sold(const QString& barNo, const QString& fdNo, const QString& quantity,
              const QString& flag = QStringLiteral("N")) {
        using namespace Qt::StringLiterals;
        station_.insert(u"Folio"_s, {{"FD_No", fdNo}, {"F_Quantity", quantity},
                                     {"F_OutPrintSetNo", barNo}, {"F_Flag", flag}});
    }

private:
    TestStation& station_;
};

}  // namespace servora::testing
