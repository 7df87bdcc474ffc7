#include "members/vipgiftrecord.h"

#include "platform/core/textutil.h"

namespace servora {

namespace {
// A field of `capacity` bytes holds capacity - 1 bytes of text and its zero.
QString cut(const QString& text, int capacity) { return LeftStr(text, capacity - 1); }
}  // namespace

VipGiftRecord VipGiftRecord::fitted() const {
    VipGiftRecord r = *this;
    r.VipID = cut(VipID, 16);
    r.SysDate = cut(SysDate, 16);
    r.DateTime = cut(DateTime, 21);
    r.Descript = cut(Descript, 201);
    r.FolioMasterID = cut(FolioMasterID, 16);
    r.RoomNo = cut(RoomNo, 21);
    r.InputGroupID_BeforeReturn = cut(InputGroupID_BeforeReturn, 11);
    r.ClerkName = cut(ClerkName, 21);
    r.FoodNo = cut(FoodNo, 9);
    r.FoodName = cut(FoodName, 82);
    return r;
}

}  // namespace servora
