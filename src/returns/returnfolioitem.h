#pragma once

#include <QString>
#include <functional>

#include "platform/core/money.h"

namespace servora {

class TSysset;
struct MemberGifts;

// One source row of a confirmed return.
struct ReturnRowRequest {
    qint64 fId = 0;               // the Folio row being returned
    Money quantity;               // how much of it
    int returnGroupId = 0;        // the return's input group (counter "INPUTGROUPID")
    QString reason;               // the window's reason text
    int cancelCheckOutTimes = 0;  // MT_CancelCheckOutTimes of the bill
    int rowCount = 0;             // rows of the return window's list; 1 writes 0
};

enum class ReturnRowOutcome {
    Returned,       // the return row and everything depending on it are saved
    NotFound,       // the source row is gone or could not be read: nothing written
    RefundRefused,  // the member's gift credit could not be given back: nothing written
    TooMuch,        // the quantity is above what is left (another return came first)
    Failed,         // a database error: nothing of the row was written
};

// Returns (part of) one Folio row: a negative copy of the row, the flower commission
// shares, the member's gift credit, the bill's payments, the source's returned quantity
// and the giving clerk's free allowance, all in one transaction. Inside it the quantity
// still returnable is read again, so two stations can never return more than was
// ordered. `firstWrite`, when given, runs first inside the same transaction (the return
// record of a single-row return). Every refusal and failure is shown to the operator.
ReturnRowOutcome ReturnFolioItem(TSysset& sys, MemberGifts& gifts, const ReturnRowRequest& request,
                                 const std::function<void()>& firstWrite = {});

}  // namespace servora
