/*
 * Checks item rows for figures that cannot be read. FindBadValue tries each money column with
 * Money::fromVariant and each flag column with VariantToInt, and reports the first that throws.
 * SortItemRows uses it to split a ticket's rows into sound GroupItems and bad rows, kept apart in
 * their read order. FindBadRowsOfMaster applies it to every row of one bill.
 */
#include "dispatch/badrows.h"

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The columns an item row is read with, and how each must read.
const QStringList kMoneyColumns = {u"F_Price"_s, u"F_Quantity"_s, u"F_DisRate"_s, u"F_Money"_s};
const QStringList kFlagColumns = {u"F_IfPackChild"_s, u"F_IfLowLimitRoomPrice"_s, u"F_FlowerFlag"_s,
                                  u"F_SettleFlag"_s};

// Takes the first of the two name columns the record has; empty when it has neither, and
// BadRowText then leaves out the parentheses.
QString itemName(const QSqlRecord& record) {
    for (const QString& name : {u"F_FoodName"_s, u"FoodName"_s}) {
        if (record.indexOf(name) >= 0) return record.value(name).toString().trimmed();
    }
    return {};
}

// The group query computes F_Money from three columns; name them when it is the one at fault.
QString columnName(const QString& column) {
    return column == u"F_Money"_s ? u"F_Price*F_Quantity*F_DisRate"_s : column;
}

}  // namespace

QString BadRowText(const BadRow& row) {
    return u"点单项目 "_s + QString::number(row.F_ID) +
           (row.item.isEmpty() ? QString() : u" ("_s + row.item + u')') + u' ' + row.column + u'=' +
           row.value + u" 超出范围"_s;
}

std::optional<BadRow> FindBadValue(const QSqlRecord& record) {
    auto bad = [&](const QString& column) {
        return BadRow{record.value(u"F_ID"_s).toLongLong(), itemName(record), columnName(column),
                      record.value(column).toString()};
    };
    // Columns the record lacks are skipped, so the bill query, which reads no flag columns, is
    // checked on its money columns only. Money columns are tried before flags, in list order, and
    // the first failure is the one reported.
    for (const QString& column : kMoneyColumns) {
        if (record.indexOf(column) < 0) continue;
        try {
            Money::fromVariant(record.value(column));
        } catch (const MoneyRangeError&) {
            return bad(column);
        }
    }
    for (const QString& column : kFlagColumns) {
        if (record.indexOf(column) < 0) continue;
        try {
            VariantToInt(record.value(column), column);
        } catch (const DbError&) {
            return bad(column);
        }
    }
    return std::nullopt;
}

ReadItemRows SortItemRows(const QList<QSqlRecord>& records) {
    ReadItemRows rows;
    for (const QSqlRecord& record : records) {
        if (const std::optional<BadRow> bad = FindBadValue(record)) {
            rows.bad << *bad;
            continue;
        }
        rows.items << GroupItem::fromRecord(record);
    }
    return rows;
}

QList<BadRow> FindBadRowsOfMaster(TSysset& sys, const QString& masterId) {
    SqlQuery q(sys.venueDb,
               u"Select F_ID, F_FoodName, F_Price, F_Quantity, F_DisRate, F_Price * F_Quantity * "
               u"F_DisRate F_Money From Folio Where (MT_ID=?) Order By F_ID"_s);
    // The rows come in F_ID order, so the bad rows are listed in that order too.
    q.bind(masterId).exec();
    QList<BadRow> bad;
    while (q.next()) {
        if (const std::optional<BadRow> row = FindBadValue(q.record())) bad << *row;
    }
    return bad;
}

}  // namespace servora
