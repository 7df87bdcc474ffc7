#pragma once

#include <QByteArray>
#include <QString>

#include "members/vipcenter.h"
#include "members/vipgiftrecord.h"

namespace servora {

class TSysset;

// Text answered when the central member service cannot be reached or answers no JSON.
inline constexpr char16_t kMemberCenterUnreachable[] = u"连接外网失败，请检查网络连接稍后再试！";

// Gives a member's gift credit back for a returned item: at the central member service
// when the venue keeps its members there, else in the venue database. True when booked;
// on false *error holds the text to show. Local mode lets a database error of its writes
// through (DbError) so that the caller's transaction rolls back.
bool BookVipGiftReturn(TSysset& sys, MemberGifts& gifts, const VipGiftRecord& record, QString* error);

// The two ways, for callers that must book at a time of their own: the central service is
// asked before a database transaction opens (no lock is held while the service answers),
// the local booking is written inside it.
bool BookVipGiftReturnCentral(const MemberGifts& gifts, const VipGiftRecord& record, QString* error);
bool BookVipGiftReturnLocal(TSysset& sys, const VipGiftRecord& record, QString* error);

// The request body of command 61107: {"DATA":"<Base64 of the GBK text of the record's
// JSON object, members in the service's order, then CSID>"}.
QByteArray CentralRequestBody(const VipGiftRecord& record, int centerSiteId);
// The record's JSON object text, as it is Base64-encoded into "DATA".
QString CentralRecordJson(const VipGiftRecord& record, int centerSiteId);

// Standard Base64 without line breaks.
QByteArray Base64Encode(const QByteArray& bytes);

}  // namespace servora
