/*
 * Checks a runner's card against the Clerk table in a fixed order: a known card, the carrying
 * right, the credit limit, and then the limit on open rooms. The first check that fails returns
 * with its outcome and message. OpenPayFirstRooms supplies the count for the last check.
 */
#include "dispatch/runnercheck.h"

#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

RunnerVerdict CheckRunnerClerk(TSysset& sys, const QString& cardNumber, Money amountDue) {
    RunnerVerdict verdict;
    SqlQuery clerk(sys.venueDb,
                   u"Select C_No,C_CreditMoney,C_LimitRoomsOfHall,C_Name,C_Rights_TransFood "
                   u"from Clerk Where C_CardNo=?"_s);
    // Only the first clerk row for the card is read.
    clerk.bind(cardNumber.trimmed()).exec();
    if (!clerk.next()) {
        verdict.outcome = RunnerVerdict::Outcome::UnknownCard;
        verdict.message = u"刷卡无效!"_s;
        return verdict;
    }
    const QString runnerNo = clerk.text(u"C_No"_s).trimmed();
    const QString runnerName = clerk.text(u"C_Name"_s).trimmed();
    const int carryRight = clerk.toInt(u"C_Rights_TransFood"_s);
    const Money credit = clerk.money(u"C_CreditMoney"_s);
    const int roomLimit = clerk.toInt(u"C_LimitRoomsOfHall"_s);
    // The clerk query is finished before OpenPayFirstRooms runs its own query.
    clerk.finish();

    if (carryRight == 0) {
        verdict.outcome = RunnerVerdict::Outcome::NoCarryRight;
        verdict.message = u"刷的卡没有传菜权限!"_s;
        return verdict;
    }
    // Credit is checked only when money is due. For example, due 120 against a credit of 100 is
    // refused, and due 0 skips the check.
    if (amountDue > Money() && credit < amountDue) {
        verdict.outcome = RunnerVerdict::Outcome::OverCredit;
        verdict.message = u"未清帐金额已超出传菜限额!"_s;
        return verdict;
    }
    // A limit of 0 or below means no limit. With a limit of 2, three rooms are refused and the
    // message names both numbers, while two rooms pass.
    if (roomLimit > 0) {
        const int rooms = OpenPayFirstRooms(sys, runnerNo);
        if (rooms > roomLimit) {
            verdict.outcome = RunnerVerdict::Outcome::TooManyRooms;
            verdict.message = u"未清房数:"_s + QString::number(rooms) + u",允许:"_s +
                              QString::number(roomLimit) + u",未清房数超出允许数!"_s;
            return verdict;
        }
    }
    verdict.outcome = RunnerVerdict::Outcome::Accepted;
    verdict.runnerNo = runnerNo;
    verdict.runnerName = runnerName;
    return verdict;
}

int OpenPayFirstRooms(TSysset& sys, const QString& runnerNo) {
    const QString nolock = sys.venueDb.dialect().nolock();
    SqlQuery q(sys.venueDb,
               u"Select Count(Distinct MT.MT_ID) OpenRooms From Master MT"_s + nolock +
                   u" INNER JOIN Folio F"_s + nolock +
                   u" ON MT.MT_ID=F.MT_ID Where (MT.MT_SettleMode=1) And (F.F_TransClerkNo=?) "
                   u"And (F.F_SettleFlag=0) And (F.F_Flag='N') And (F.F_IfPackChild=0)"_s);
    q.bind(runnerNo).exec();
    // A query that returns no row counts as 0 rooms.
    const int rooms = q.next() ? q.toInt(u"OpenRooms"_s) : 0;
    q.finish();
    return rooms;
}

}  // namespace servora
