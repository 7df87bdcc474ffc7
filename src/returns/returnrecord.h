#pragma once

#include <QDateTime>
#include <QString>

#include "platform/core/money.h"

namespace servora {

class TSysset;

// Where a return entered at a print point says it was entered.
inline constexpr char16_t kReturnPlacePrintPoint[] = u"出品点";

// One return record (Folio_ReturnList) for the Folio row `fId` under the current
// operator, dated by the business date and stamped with the server time. An executed
// record names its executor, a signed-off one its signer; otherwise those are NULL.
// InsertReturnRecord throws DbError (for callers inside a transaction); AddReturnRecord
// shows the error to the operator and answers false.
void InsertReturnRecord(TSysset& sys, qint64 fId, const QString& place, Money quantity,
                        bool executed, bool signedOff);
bool AddReturnRecord(TSysset& sys, qint64 fId, const QString& place, Money quantity,
                     bool executed, bool signedOff);

// "yyyy-MM-dd hh:mm:ss": how return times are written.
QString ReturnTimeText(const QDateTime& time);

}  // namespace servora
