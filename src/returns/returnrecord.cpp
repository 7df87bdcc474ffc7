/*
 * Writes return records to Folio_ReturnList and formats their times. InsertReturnRecord lets a
 * DbError through, for callers inside a transaction; AddReturnRecord catches it, shows it and
 * answers false.
 */
#include "returns/returnrecord.h"

#include <QDateTime>

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

QString ReturnTimeText(const QDateTime& time) { return time.toString(u"yyyy-MM-dd hh:mm:ss"_s); }

void InsertReturnRecord(TSysset& sys, qint64 fId, const QString& place, Money quantity,
                        bool executed, bool signedOff) {
    // The business date and server time are read first; either can throw before the insert.
    const QString date = BusinessDate(sys);
    const QString now = ReturnTimeText(ServerNow(sys));
    // A NULL clerk name is stored as an empty string.
    const QVariant clerk = sys.CurClerkName.isNull() ? u""_s : sys.CurClerkName;
    SqlQuery q(sys.venueDb,
               u"Insert Into Folio_ReturnList  (FRL_SysDate,F_ID,FRL_TuiDanShu,FRL_LuRuDiDian,FRL_LuRuRen,"
               u"FRL_LuRuShiJian, FRL_ExecuteFlag,FRL_TuiDanZhiXingRen,FRL_TuiDanZhiXingShiJian, "
               u"FRL_TuiDanQianShouFlag,FRL_TuiDanQianShouRen,FRL_TuiDanQianShouShiJian ) Values  "
               u"(:FRL_SysDate,:F_ID,:FRL_TuiDanShu,:FRL_LuRuDiDian,:FRL_LuRuRen,:FRL_LuRuShiJian, "
               u":FRL_ExecuteFlag,:FRL_TuiDanZhiXingRen,:FRL_TuiDanZhiXingShiJian, "
               u":FRL_TuiDanQianShouFlag,:FRL_TuiDanQianShouRen,:FRL_TuiDanQianShouShiJian )"_s);
    // One server time stamps the entry and, when set, the execution and the sign-off, so they are
    // always equal in a single record.
    q.bind(u":FRL_SysDate"_s, date)
        .bind(u":F_ID"_s, fId)
        .bind(u":FRL_TuiDanShu"_s, quantity.toText())
        .bind(u":FRL_LuRuDiDian"_s, place)
        .bind(u":FRL_LuRuRen"_s, clerk)
        .bind(u":FRL_LuRuShiJian"_s, now)
        .bind(u":FRL_ExecuteFlag"_s, executed ? 1 : 0)
        .bind(u":FRL_TuiDanZhiXingRen"_s, executed ? clerk : QVariant())
        .bind(u":FRL_TuiDanZhiXingShiJian"_s, executed ? QVariant(now) : QVariant())
        .bind(u":FRL_TuiDanQianShouFlag"_s, signedOff ? 1 : 0)
        .bind(u":FRL_TuiDanQianShouRen"_s, signedOff ? clerk : QVariant())
        .bind(u":FRL_TuiDanQianShouShiJian"_s, signedOff ? QVariant(now) : QVariant());
    q.exec();
}

bool AddReturnRecord(TSysset& sys, qint64 fId, const QString& place, Money quantity,
                     bool executed, bool signedOff) {
    try {
        InsertReturnRecord(sys, fId, place, quantity, executed, signedOff);
        return true;
    } catch (const DbError& e) {
        sys.prompter().ShowPrompt(e.text());
        return false;
    }
}

}  // namespace servora
