#pragma once

#include <QString>

#include "platform/core/money.h"

namespace servora {

class TSysset;

// What the Clerk table says about a runner's card for a group whose runner collects
// `amountDue`.
struct RunnerVerdict {
    enum class Outcome {
        Accepted,
        UnknownCard,     // "刷卡无效!"
        NoCarryRight,    // "刷的卡没有传菜权限!"
        OverCredit,      // "未清帐金额已超出传菜限额!"
        TooManyRooms,    // "未清房数:3,允许:2,未清房数超出允许数!"
    };
    Outcome outcome = Outcome::UnknownCard;
    QString runnerNo;    // C_No and C_Name, trimmed, when accepted
    QString runnerName;
    QString message;     // the refusal in the runner label's words; empty when accepted
    bool accepted() const { return outcome == Outcome::Accepted; }
};

// Looks the card up (blanks around it removed) and checks the holder may carry: the
// carrying right, the credit limit when the runner collects money (due above 0), and the
// number of pay-first rooms with uncollected items when the runner has a limit (above 0).
// Throws DbError.
RunnerVerdict CheckRunnerClerk(TSysset& sys, const QString& cardNumber, Money amountDue);

// Pay-first rooms (distinct Master records) holding charged, unsettled, non-package items
// that this runner carried.
int OpenPayFirstRooms(TSysset& sys, const QString& runnerNo);

}  // namespace servora
