#pragma once

#include "platform/core/money.h"

namespace servora {

class TSysset;
struct DispatchGroup;

// Money read as a whole number: rounded half away from zero (12.5 -> 13, -12.5 -> -13).
Money WholeMoney(Money amount);
// The station's rounding of totals, exactly: 2.5 -> 3, 2.49 -> 2, -2.5 -> -2.
Money RoundHalfUpMoney(Money amount);

// Fills GroupTotal, FlowerTotal, AmountDue and LowLimitReached from the group's items and
// the payments and items of the room's Master. With no items only GroupTotal is set (0).
// A database error throws DbError.
void ComputeAmounts(TSysset& sys, DispatchGroup& group);

}  // namespace servora
