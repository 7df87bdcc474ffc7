#pragma once

#include <QString>

namespace servora {

// A member's gift credit given back for a returned item: what the return hands to
// BookVipGiftReturn. Texts are cut to their field (in GBK bytes, leaving room for the
// terminating zero of the suite's fixed-size record); amounts are whole numbers.
struct VipGiftRecord {
    QString VipID;                      // 16
    QString SysDate;                    // 16, business date
    QString DateTime;                   // 21, "yyyy-MM-dd hh:mm"
    QString Descript;                   // 201
    qint32 DRMoney = 0;                 // quantity * price, negated for a return
    QString FolioMasterID;              // 16
    QString RoomNo;                     // 21
    qint32 InputGroupID = 0;            // input group of the return
    QString InputGroupID_BeforeReturn;  // 11, input group of the returned item
    QString ClerkName;                  // 21
    QString FoodNo;                     // 9
    QString FoodName;                   // 82
    qint32 FoodPrice = 0;
    qint16 FoodQuantity = 0;            // negated for a return

    // The record with every text cut to its field.
    VipGiftRecord fitted() const;
};

}  // namespace servora
