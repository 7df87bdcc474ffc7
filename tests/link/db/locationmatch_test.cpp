/*
 * Checks LocationEquals, which turns a location value into a condition text plus the values to
 * bind to it. A value that reads as a whole number matches every stored code with that number;
 * anything else matches as exact text. The first test runs the condition against rows in the
 * station's database, and the second inspects the text built for the SQL Server dialect.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "link/db/locationmatch.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// The locations of rooms that match `value`, in insertion order.
QStringList matching(TestStation& station, const QString& value) {
    // The text holds only placeholders. The values are bound in order below, so the text and
    // values work only as a pair.
    const LocationCondition same = LocationEquals(station.db().dialect(), u"L_Code"_s, value);
    SqlQuery q(station.db(), u"select L_Code from Locations where "_s + same.text + u" order by L_Order"_s);
    for (const QVariant& v : same.values) q.bind(v);
    q.exec();
    QStringList codes;
    while (q.next()) codes << q.text(u"L_Code"_s);
    return codes;
}

}  // namespace

TEST(LocationEquals, WholeNumbersCompareAsNumbersAndEverythingElseAsText) {
    TestStation station;
    station.exec(u"create table Locations (L_Order integer, L_Code text)"_s);
    // "2", "02", " 2 " and "002" all read as 2, "20" is another number, and the rest are text. The
    // 20-digit code is too long to be a number, and the NULL row with order 99 matches no case.
    const QStringList codes{u"2"_s, u"02"_s, u" 2 "_s, u"002"_s, u"20"_s, u"A"_s, u"2A"_s, u""_s,
                            u"99999999999999999999"_s, u"A'1"_s};
    for (qsizetype i = 0; i < codes.size(); ++i)
        station.exec(u"insert into Locations values (?, ?)"_s, {int(i), codes.at(i)});
    station.exec(u"insert into Locations values (99, NULL)"_s);

    const struct {
        const char16_t* value;
        QStringList rooms;
    } cases[] = {
        {u"2", {u"2"_s, u"02"_s, u" 2 "_s, u"002"_s}},
        {u"02", {u"2"_s, u"02"_s, u" 2 "_s, u"002"_s}},
        {u" 2", {u"2"_s, u"02"_s, u" 2 "_s, u"002"_s}},
        {u"20", {u"20"_s}},
        {u"A", {u"A"_s}},
        {u"2A", {u"2A"_s}},
        {u"", {u""_s}},
        {u"A'1", {u"A'1"_s}},                                        // bound, never pasted
        {u"99999999999999999999", {u"99999999999999999999"_s}},  // too long for a number: text
    };
    // Each case expects the rooms in L_Order order. " 2" finds the same four rooms as "2", so
    // spaces on the value side are ignored too.
    for (const auto& c : cases)
        EXPECT_EQ(matching(station, QString::fromUtf16(c.value)), c.rooms)
            << QString::fromUtf16(c.value).toStdString();
}

TEST(LocationEquals, TheValueIsAlwaysBound) {
    const SqlDialect server(DbBackend::SqlServer);
    // "07" becomes the bound qint64 7; the digits never enter the text, which ends in a
    // placeholder.
    const LocationCondition number = LocationEquals(server, u"R.R_TransFoodLocate"_s, u"07"_s);
    EXPECT_EQ(number.values, QVariantList{qint64(7)});
    EXPECT_FALSE(number.text.contains(u"07"_s));
    EXPECT_TRUE(number.text.endsWith(u"=?"_s));
    // SQL Server converts only what passed the digit test, so a text location never raises
    // a conversion error.
    EXPECT_TRUE(number.text.contains(u"NOT LIKE '%[^0-9]%'"_s));
    // A text value gets a plain equality with the value bound unchanged, quote and all.
    const LocationCondition text = LocationEquals(server, u"R.R_TransFoodLocate"_s, u"A'1"_s);
    EXPECT_EQ(text.text, u"R.R_TransFoodLocate=?"_s);
    EXPECT_EQ(text.values, QVariantList{u"A'1"_s});
}
