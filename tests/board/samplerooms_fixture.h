/*
 * Builds TRoomState records in memory so that board painting can be tested without a database.
 * SampleRoom gives every room the same type, minimum charge, settle mode, clerk, head count and
 * zeroed money. EveryStateRooms then varies the state letter, RoomFlag and a few fields on top of
 * that, giving one room per board state.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "board/roomstate.h"

namespace servora::testing {

// A room record as the board loads it, for painting without a database.
inline TRoomState SampleRoom(const QString& roomNo, const QString& state, int flag = 0) {
    using namespace Qt::StringLiterals;
    TRoomState r;
    r.RoomNo = roomNo;
    r.RoomTypeName = u"小包"_s;
    r.RoomFlag = flag;
    r.MasterState = state;
    // An empty state marks a room with no bill, so it gets no master id. Otherwise the id is M
    // followed by the room number, for example MB01.
    r.MasterId = state.isEmpty() ? QString() : u"M"_s + roomNo;
    r.MinimumCharge = u"500"_s;
    r.SettleModeText = u"后结"_s;
    r.ReserveClerk = u"客订"_s;
    r.ReserveClerkWithTitle = u"客订"_s;
    r.FoodMoney = u"0"_s;
    r.FoodMoneyInLowLimitAfterDis = u"0"_s;
    r.FreeMoney = u"0"_s;
    r.UnsettledFoodMoney = u"0"_s;
    r.RoomPersonCount = u"8"_s;
    return r;
}

// One room of every state the board shows, in board order.
inline QList<TRoomState> EveryStateRooms() {
    using namespace Qt::StringLiterals;
    // Every time below is an offset from this one moment, so the rooms differ by fixed amounts.
    // For example, the reserved arrival is 3600 seconds later and the settlement 4000 seconds
    // later.
    const QDateTime evening(QDate(2026, 3, 14), QTime(19, 45, 10));
    QList<TRoomState> rooms;
    rooms << SampleRoom(u"A01"_s, QString(), 0);                 // empty
    TRoomState lead = SampleRoom(u"A02"_s, QString(), 1);        // guest being led
    rooms << lead;
    TRoomState clean = SampleRoom(u"A03"_s, QString(), 4);       // cleaning
    clean.OpenCount = 2;
    rooms << clean;
    TRoomState merged = SampleRoom(u"A05"_s, QString(), 6);      // merged into another room
    merged.MergedWith = u"A06"_s;
    rooms << merged;
    TRoomState moved = SampleRoom(u"A07"_s, QString(), 0);       // guests moved on
    moved.TransferredOutTo = u"B12"_s;
    moved.OpenCount = 1;
    rooms << moved;
    TRoomState reserved = SampleRoom(u"B01"_s, u"R"_s, 0);
    reserved.ReserveFlag = true;
    reserved.ReserveClerk = u"张敏"_s;
    reserved.ReserveClerkWithTitle = u"张敏经理"_s;
    reserved.ReserveClerkGroup = u"营销一部"_s;
    reserved.GuestName = u"王先生"_s;
    reserved.ArriveTime = evening.addSecs(3600);
    reserved.GuestCount = 6;
    rooms << reserved;
    // Copies the reserved room and changes only its number and flag, so the two rooms differ by
    // RoomFlag alone.
    TRoomState reservedLead = reserved;
    reservedLead.RoomNo = u"B02"_s;
    reservedLead.RoomFlag = 1;
    rooms << reservedLead;
    TRoomState open = SampleRoom(u"B03"_s, u"I"_s, 0);
    open.ReserveFlag = true;
    open.ReserveClerkWithTitle = u"李娜主管"_s;
    open.ReserveClerkGroup = u"营销二部"_s;
    open.FoodMoney = u"1288"_s;
    open.FoodMoneyInLowLimitAfterDis = u"1180"_s;
    open.CheckInTime = evening;
    open.OpenCount = 3;
    open.GuestCount = 8;
    rooms << open;
    // Copies the open room and lowers the food money to 300, which is under the 500 minimum charge
    // set by SampleRoom. It also adds unsettled food.
    TRoomState below = open;  // under the minimum charge
    below.RoomNo = u"B05"_s;
    below.FoodMoney = u"300"_s;
    below.FoodMoneyInLowLimitAfterDis = u"300"_s;
    below.HasUnsettledFood = true;
    below.UnsettledFoodMoney = u"120"_s;
    rooms << below;
    // This open room is built fresh from SampleRoom, so unlike B03 it keeps zero food money and no
    // reservation.
    TRoomState noFood = SampleRoom(u"B06"_s, u"I"_s, 0);
    noFood.CheckInTime = evening.addSecs(1200);
    noFood.OpenCount = 1;
    noFood.GuestCount = 2;
    rooms << noFood;
    TRoomState settling = SampleRoom(u"C01"_s, u"S"_s, 0);
    settling.FoodMoney = u"2360"_s;
    settling.FoodMoneyInLowLimitAfterDis = u"2360"_s;
    settling.CheckInTime = evening.addSecs(-5400);
    settling.SettleTime = evening.addSecs(4000);
    settling.PreSettled = true;
    settling.OpenCount = 4;
    settling.GuestCount = 10;
    settling.SettleModeText = u"先结"_s;
    rooms << settling;
    TRoomState leaving = SampleRoom(u"C02"_s, u"L"_s, 0);
    leaving.FoodMoney = u"860"_s;
    leaving.CheckInTime = evening.addSecs(-7200);
    leaving.OpenCount = 2;
    leaving.GuestCount = 5;
    rooms << leaving;
    return rooms;
}

}  // namespace servora::testing
