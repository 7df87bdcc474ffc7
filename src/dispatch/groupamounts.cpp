/*
 * Computes a dispatch group's money: rounding helpers, one summing query over the room's Master
 * bill in Folio, and ComputeAmounts, which combines those bill sums with the group's own items.
 * When a bill row overflows Money, FindBadRowsOfMaster names the bad rows, the bill is summed
 * again without them, and they join the group's BadRows.
 */
#include "dispatch/groupamounts.h"

#include "dispatch/badrows.h"
#include "dispatch/dispatchgroup.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

Money WholeMoney(Money amount) {
    const qint64 scale = Money::kScale;
    const qint64 units = amount.units();
    // Rounds the magnitude and then restores the sign, so negatives mirror positives: 12.5 gives
    // 13 and -12.5 gives -13, where plain integer division would round toward zero.
    const qint64 whole = units >= 0 ? (units + scale / 2) / scale : -((-units + scale / 2) / scale);
    return Money::fromWhole(whole);
}

Money RoundHalfUpMoney(Money amount) {
    const qint64 scale = Money::kScale;
    const qint64 truncated = amount.units() / scale;  // toward zero
    const qint64 rest = amount.units() - truncated * scale;
    // rest keeps the sign of the amount: for -2.5, truncated is -2 and rest is negative, so
    // doubling it never reaches scale and the result stays -2; for 2.5 the result is 3.
    return Money::fromWhole(rest * 2 >= scale ? truncated + 1 : truncated);
}

namespace {

struct MasterSums {
    Money payed;         // PayedMoney: payments
    Money insideAll;     // DXNHJ: charged items inside the minimum spend
    Money outsideAll;    // DXWHJ: charged items outside it
    Money outsideSettled;  // DXWYJ: settled items outside it
};

MasterSums readMasterSums(TSysset& sys, const QString& masterId, const QList<BadRow>& leftOut) {
    QString without;
    QVariantList values{masterId};
    for (const BadRow& row : leftOut) {
        // Builds " And (F_ID Not In (?,?,...))" with one mark per left-out row, binding the IDs
        // after masterId in the same order.
        without += without.isEmpty() ? u" And (F_ID Not In (?"_s : u",?"_s;
        values << row.F_ID;
    }
    if (!without.isEmpty()) without += u"))"_s;
    SqlQuery q(sys.venueDb,
               u"Select Sum(Case When F_Flag='P' then F_Price else 0 end) PayedMoney, "
               u"Sum(Case When (F_IfLowLimitRoomPrice=1) And (F_IfPackChild=0) And (F_Flag='N') "
               u"then F_Price * F_Quantity * F_DisRate else 0 end) DXNHJ, "
               u"Sum(Case When (F_IfLowLimitRoomPrice=0) And (F_IfPackChild=0) And (F_Flag='N') "
               u"then F_Price * F_Quantity * F_DisRate else 0 end) DXWHJ, "
               u"Sum(Case When (F_IfLowLimitRoomPrice=0) And (F_IfPackChild=0) And (F_SettleFlag=1) "
               u"And (F_Flag='N') then F_Price * F_Quantity * F_DisRate else 0 end) DXWYJ,  "
               u"Sum(Case When (F_IfLowLimitRoomPrice=1) And (F_IfPackChild=0) And (F_SettleFlag=1) "
               u"And (F_Flag='N') then F_Price * F_Quantity * F_DisRate else 0 end) DXNYJ  "
               u"From Folio  Where (MT_ID=?)"_s + without);
    for (const QVariant& value : values) q.bind(value);
    q.exec();
    MasterSums sums;
    if (q.next()) {
        sums.payed = WholeMoney(q.money(u"PayedMoney"_s));
        sums.insideAll = WholeMoney(q.money(u"DXNHJ"_s));
        sums.outsideAll = WholeMoney(q.money(u"DXWHJ"_s));
        sums.outsideSettled = WholeMoney(q.money(u"DXWYJ"_s));
    }
    q.finish();
    return sums;
}

}  // namespace

void ComputeAmounts(TSysset& sys, DispatchGroup& group) {
    group.GroupTotal = Money();
    if (group.Items.isEmpty()) return;

    MasterSums sums;
    try {
        sums = readMasterSums(sys, group.MasterID, {});
    } catch (const MoneyRangeError&) {
        // One row of the bill beyond range spoils its totals for every group of the room:
        // the bill is summed without it, and the row is named and set aside on its own.
        const QList<BadRow> bad = FindBadRowsOfMaster(sys, group.MasterID);
        // No bad row to blame means the overflow is unexplained, so it is rethrown as it came.
        if (bad.isEmpty()) throw;
        for (const BadRow& row : bad) {
            if (!group.BadRows.contains(row)) group.BadRows << row;
        }
        sums = readMasterSums(sys, group.MasterID, bad);
    }
    // Payments beyond what settled outside items used, never below zero: paid 500 with 200 settled
    // outside gives 300.
    const Money paidBeyond =
        sums.payed - sums.outsideSettled > Money() ? sums.payed - sums.outsideSettled : Money();
    const Money balance = sums.payed - sums.insideAll - sums.outsideAll;

    Money flowers;
    Money inside;
    Money outside;
    for (const GroupItem& item : group.Items) {
        // Flower items are counted apart, each rounded whole; other items count only when charged
        // (flag N, either case) and not package children, split by inside or outside the minimum
        // spend.
        if (item.F_FlowerFlag != 0) {
            flowers += WholeMoney(item.F_Money);
        } else if (item.F_Flag.compare(u"N"_s, Qt::CaseInsensitive) == 0 && item.F_IfPackChild == 0) {
            (item.F_IfLowLimitRoomPrice != 0 ? inside : outside) += item.F_Money;
        }
    }
    inside = RoundHalfUpMoney(inside);
    outside = RoundHalfUpMoney(outside);
    group.GroupTotal = inside + outside;
    group.FlowerTotal = flowers;

    Money due;
    // Minimum-spend billing: once paidBeyond reaches the minimum, the bill's whole balance is due;
    // otherwise, while inside items total less than the minimum, the rest of the minimum plus this
    // group's outside items is due. For example, minimum 1000, paidBeyond 300, insideAll 600 and
    // outside 50 give 750. Flowers, when present, replace the amount.
    if (sys.HallBelowMinPayMode == 0 && group.SettleMode == 1) {
        const Money minimum = Money::fromWhole(group.LowLimitMoney);
        if (paidBeyond >= minimum) {
            due = -balance;
            group.LowLimitReached = true;
        } else {
            group.LowLimitReached = false;
            due = sums.insideAll < minimum ? (minimum - paidBeyond) + outside : -balance;
        }
        if (!flowers.isZero()) due = flowers;
    } else {
        due = group.GroupTotal + flowers;
    }
    group.AmountDue = RoundHalfUpMoney(due);
}

}  // namespace servora
