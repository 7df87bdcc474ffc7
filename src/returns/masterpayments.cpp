/*
 * Keeps a bill's Master row in step with its Folio rows. RecalcMasterPayments groups the payment
 * rows by pay way and rounds each sum. It adds missing per-way columns through
 * EnsurePayMoneyColumn, then zeroes and rewrites the payment columns in two updates, and finishes
 * with RecalcMasterFoodTotals. columnExists looks the column up in the catalog of whichever
 * backend is open. TakeReturnOffMaster subtracts a single return's value from the running totals
 * without recomputing them.
 */
#include "returns/masterpayments.h"

#include <QStringList>
#include <stdexcept>

#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/money.h"
#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

bool columnExists(DbConnection& db, const QString& table, const QString& column) {
    if (db.backend() == DbBackend::SqlServer) {
        SqlQuery q(db, u"SELECT 1 FROM SYSOBJECTS T1  INNER JOIN SYSCOLUMNS T2 ON T1.ID=T2.ID  WHERE T1.NAME=? AND T2.NAME=?"_s);
        q.bind(table).bind(column).exec();
        const bool found = q.next();
        q.finish();
        return found;
    }
    SqlQuery q(db, u"select count(*) as n from pragma_table_info(?) where name=? collate nocase"_s);
    q.bind(table).bind(column).exec();
    q.next();
    const bool found = q.toInt(u"n"_s) > 0;
    q.finish();
    return found;
}

// Amounts written with the "0" pattern: whole, halves away from zero.
qint64 whole(Money amount) {
    const qint64 units = amount.units();
    const qint64 scale = Money::kScale;
    // Rounds halves away from zero in money amounts, whatever the scale: 2.5 becomes 3, 2.4
    // becomes 2, and -2.5 becomes -3.
    return units >= 0 ? (units + scale / 2) / scale : -((-units + scale / 2) / scale);
}

}  // namespace

void EnsurePayMoneyColumn(TSysset& sys, const QString& table, const QString& payWay) {
    bool digits = !payWay.isEmpty();
    // Accepts only ASCII digits, because the pay way and the table are both spliced into the DDL
    // text below; an empty pay way fails.
    for (QChar c : payWay) digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits || !SqlDialect::isSafeIdentifier(table))
        throw std::invalid_argument(QString(u"支付方式编号不正确: "_s + payWay).toStdString());
    const QString column = u"MT_PayMoney"_s + payWay;
    // An existing column ends the call, so repeated calls add nothing.
    if (columnExists(sys.venueDb, table, column)) return;
    SqlQuery alter(sys.venueDb, u"Alter Table "_s + table + u" Add "_s + column + u" integer not null default 0"_s);
    alter.exec();
}

void RecalcMasterPayments(TSysset& sys, const QString& masterId) {
    DbConnection& db = sys.venueDb;

    Money memberFree;
    {
        SqlQuery q(db, u"Select Sum(F_VipPayedOfZengSong) VipKaZeng From Folio  Where (MT_ID=?) And (F_Flag='F') And (Coalesce(F_VIPID,'')<>'')"_s);
        q.bind(masterId).exec();
        // The gift part of free ('F') rows charged to a member card starts the member-free total;
        // each payment row group adds its own gift part below.
        if (q.next()) memberFree = q.money(u"VipKaZeng"_s);
    }

    struct PayWaySum {
        QString payWay;
        Money paid;
    };
    QList<PayWaySum> payWays;
    qint64 paidTotal = 0;
    Money yeWu, yingYe, notSum;
    {
        SqlQuery q(db, u"Select FD_No,Sum(F_Price) as PayedMoney, Sum(F_VIP_YeWuTiChengE) VIPYeWuTiChengE,"
                       u"Sum(F_VIP_YingYeShouRuE) VIPYingYeShouRuE, Sum(F_VipPayedOfZengSong) VipPayOfFreeed,"
                       u"Sum(Case When PW_NotSum=1 then F_Price else 0 end) NotSum  From PayWay PW INNER JOIN "
                       u"Folio F On PW.PW_No=F.FD_No  Where (F_FlowerFlag=0) And (F_CXMT_TiXianFlag=0) And "
                       u"(F_Flag='P') And (MT_ID=?) Group By FD_No"_s);
        q.bind(masterId).exec();
        while (q.next()) {
            const Money paid = q.money(u"PayedMoney"_s);
            payWays.append({q.text(u"FD_No"_s).trimmed(), paid});
            // Each pay way is rounded before it is summed, so two ways of 2.5 give 3 + 3 = 6, not
            // a rounded 5.
            paidTotal += whole(paid);
            yeWu += q.money(u"VIPYeWuTiChengE"_s);
            yingYe += q.money(u"VIPYingYeShouRuE"_s);
            memberFree += q.money(u"VipPayOfFreeed"_s);
            notSum += q.money(u"NotSum"_s);
        }
    }

    QString setList, resetList;
    QVariantList setValues;
    for (const PayWaySum& p : payWays) {
        bool number = false;
        const int n = p.payWay.toInt(&number);
        // A pay way that is not a positive integer throws before any update, so Master is left
        // untouched.
        if (!number || n < 1) throw std::invalid_argument(QString(u"支付方式编号不正确: "_s + p.payWay).toStdString());
        // Columns up to MT_PayMoney9 are used as they are; higher numbers get theirs in both
        // Master and His_Master first.
        if (n > 9) {
            EnsurePayMoneyColumn(sys, u"Master"_s, p.payWay);
            EnsurePayMoneyColumn(sys, u"His_Master"_s, p.payWay);
        }
        setList += u",MT_PayMoney"_s + p.payWay + u"=?"_s;
        setValues << whole(p.paid);
        resetList += u",MT_PayMoney"_s + p.payWay + u"=0"_s;
    }

    {
        // The first update zeroes MT_PayedMoney and the columns of the pay ways found; the second
        // update writes their new values.
        SqlQuery q(db, u"Update Master Set MT_PayedMoney=0"_s + resetList + u" Where MT_ID=?"_s);
        q.bind(masterId).exec();
    }
    {
        SqlQuery q(db, u"Update Master Set MT_PayedMoney=?,MT_VipPayedOfZengSong=?,MT_VIP_YeWuTiChengE=?,"
                       u"MT_VIP_YingYeShouRuE=?,MT_PayedMoney_NoSum=?"_s + setList + u" Where MT_ID=?"_s);
        // The commission figures are rounded with RoundHalfUp on a double; all the other figures
        // are rounded with whole().
        q.bind(paidTotal)
            .bind(whole(memberFree))
            .bind(RoundHalfUp(yeWu.toDouble()))
            .bind(RoundHalfUp(yingYe.toDouble()))
            .bind(whole(notSum));
        // The order of binding has to match the text: the five totals, then one value per pay way
        // in setList order, then the bill id.
        for (const QVariant& v : setValues) q.bind(v);
        q.bind(masterId).exec();
    }

    RecalcMasterFoodTotals(sys, masterId);
}

void RecalcMasterFoodTotals(TSysset& sys, const QString& masterId) {
    DbConnection& db = sys.venueDb;
    SqlQuery sums(db, u"Select Sum(Case when (F_SettleFlag=1) And (F_FlowerFlag=0) then F_Price*F_Quantity else 0 end) SumSettled, "
                      u"Sum(Case when (F_SettleFlag=1) And (F_FlowerFlag=0) then F_Price*F_Quantity*F_DisRate else 0 end) SumSettledAfterDis, "
                      u"Sum(Case when (F_SettleFlag=0) And (F_FlowerFlag=0) then F_Price*F_Quantity else 0 end) SumNotSettled, "
                      u"Sum(Case when (F_SettleFlag=0) And (F_FlowerFlag=0) then F_Price*F_Quantity*F_DisRate else 0 end) SumNotSettledAfterDis   "
                      u"From Folio F Where (F_Flag='N') And (F_IfPackChild=0)  And (MT_ID=?)"_s);
    sums.bind(masterId).exec();
    // When the sum query returns no row, the food totals stay as they were.
    if (!sums.next()) return;
    const Money settled = sums.money(u"SumSettled"_s);
    const Money settledAfter = sums.money(u"SumSettledAfterDis"_s);
    const Money open = sums.money(u"SumNotSettled"_s);
    const Money openAfter = sums.money(u"SumNotSettledAfterDis"_s);
    sums.finish();
    SqlQuery update(db, u"Update Master Set  MT_FoodMoneySettled=:MT_FoodMoneySettled,  MT_FoodMoneySettledAfterDis=:MT_FoodMoneySettledAfterDis,  "
                        u"MT_FoodMoneyNoSettle=:MT_FoodMoneyNoSettle,  MT_FoodMoneyNoSettleAfterDis=:MT_FoodMoneyNoSettleAfterDis  Where MT_ID=:MT_ID"_s);
    // Named binds, each value written as text with two decimals.
    update.bind(u"MT_FoodMoneySettled"_s, settled.toText(2))
        .bind(u"MT_FoodMoneySettledAfterDis"_s, settledAfter.toText(2))
        .bind(u"MT_FoodMoneyNoSettle"_s, open.toText(2))
        .bind(u"MT_FoodMoneyNoSettleAfterDis"_s, openAfter.toText(2))
        .bind(u"MT_ID"_s, masterId)
        .exec();
}

void TakeReturnOffMaster(TSysset& sys, const QString& masterId, const QString& flag, bool packChild,
                         const QString& value, const QString& valueAfterDiscount) {
    // A package child is priced inside its package: the bill counted the package only.
    if (packChild) return;
    DbConnection& db = sys.venueDb;
    // 'N' is a charged row and 'F' a free row; any other flag changes nothing.
    if (flag == u"N"_s) {
        SqlQuery q(db, u"Update Master Set MT_FoodMoney=MT_FoodMoney-?, MT_FoodMoneyInLowlimitAfterDis=Case When "
                       u"MT_LowLimitMoney>0 then MT_FoodMoneyInLowlimitAfterDis-? else MT_FoodMoneyInLowlimitAfterDis end "
                       u"Where MT_ID=?"_s);
        q.bind(value).bind(valueAfterDiscount).bind(masterId).exec();
    } else if (flag == u"F"_s) {
        SqlQuery q(db, u"Update Master Set MT_FreeMoney=MT_FreeMoney-? Where MT_ID=?"_s);
        q.bind(value).bind(masterId).exec();
    }
}

}  // namespace servora
