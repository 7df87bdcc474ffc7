/*
 * Tests Money, a fixed-point amount kept in whole units of one ten-thousandth: parsing text,
 * converting variants, formatting, and range limits. A read out of range throws MoneyRangeError
 * with a text that starts 数量超出范围. fromText given an ok flag instead answers with a zero Money and
 * sets ok to false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/money.h"

using namespace Qt::StringLiterals;
using servora::Money;

TEST(Money, ParsesDecimalTextExactly) {
    struct Case { const char16_t* text; qint64 units; bool ok; };
    // 12 becomes 120000 units and 0.0001 becomes 1; 0.00005 is half a unit and rounds up to 1;
    // surrounding spaces are accepted, and a failed parse gives zero units.
    const Case cases[] = {
        {u"12", 120000, true},      {u"-3.5", -35000, true},   {u"0.0001", 1, true},
        {u"19.9900", 199900, true}, {u"0.00005", 1, true},     {u" 7 ", 70000, true},
        {u"", 0, false},            {u"abc", 0, false},        {u"1.2.3", 0, false},
        {u"-", 0, false},
    };
    for (const Case& c : cases) {
        // ok starts as the opposite of the expected value, so a parse that never wrote ok would
        // fail the check.
        bool ok = !c.ok;
        const Money m = Money::fromText(QString::fromUtf16(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(m.units(), c.units) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Money, SumsOfDecimalsCompareEqual) {
    Money sum;
    // Ten additions of 0.1 give exactly one, with no binary fraction left over.
    for (int i = 0; i < 10; ++i) sum += Money::fromText(u"0.1"_s);
    EXPECT_EQ(sum, Money::fromWhole(1));
    // The double 66.67 read through a variant becomes exactly 666700 units, so adding 33.33 gives
    // 100 exactly.
    EXPECT_EQ(Money::fromVariant(QVariant(u"33.3300"_s)) + Money::fromVariant(QVariant(66.67)),
              Money::fromWhole(100));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(5))), Money::fromWhole(5));
}

TEST(Money, FormatsForTickets) {
    EXPECT_EQ(Money::fromText(u"12.5"_s).toText(), u"12.5"_s);
    EXPECT_EQ(Money::fromWhole(30).toText(), u"30"_s);
    EXPECT_EQ(Money::fromText(u"-0.25"_s).toText(), u"-0.25"_s);
    // With two places, halves round away from zero: 2.345 gives 2.35 and -2.345 gives -2.35, while
    // -0.001 rounds to zero and prints with no sign.
    EXPECT_EQ(Money::fromText(u"2.345"_s).toText(2), u"2.35"_s);
    EXPECT_EQ(Money::fromText(u"-2.345"_s).toText(2), u"-2.35"_s);
    EXPECT_EQ(Money::fromText(u"-0.001"_s).toText(2), u"0.00"_s);
}

// Quantities and amounts beyond what the type holds exactly are refused where they are
// read, in plain words, never wrapped round into another number.
TEST(Money, ValuesBeyondTheRangeAreRefusedNotWrapped) {
    using servora::MoneyRangeError;
    const qint64 maxWhole = Money::kMaxUnits / Money::kScale;  // 922337203685477
    // Text one unit short of the limit reads as kMaxUnits exactly, so the top is the largest
    // qint64 and .5807 is the last fraction allowed.
    EXPECT_EQ(Money::fromText(u"922337203685477.5807"_s).units(), Money::kMaxUnits);
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(maxWhole))), Money::fromWhole(maxWhole));
    EXPECT_EQ(Money::fromText(u"-922337203685477"_s), -Money::fromWhole(maxWhole));

    struct Case { const char* name; std::function<Money()> read; };
    // Each way in must throw rather than return: text, integer, unsigned, double, NaN and
    // decimal-text variants, fromWhole, and the results of +, - and times.
    const Case refused[] = {
        {"1e15 as text", [] { return Money::fromText(u"1000000000000000"_s); }},
        {"one unit past the top", [] { return Money::fromText(u"922337203685477.5808"_s); }},
        {"negative text", [] { return Money::fromText(u"-1000000000000000.5"_s); }},
        {"1e15 as an integer", [] { return Money::fromVariant(QVariant(qlonglong(1000000000000000))); }},
        {"huge unsigned", [] { return Money::fromVariant(QVariant(qulonglong(18000000000000000000ULL))); }},
        {"1e15 as a double", [] { return Money::fromVariant(QVariant(1e15)); }},
        {"not a number", [] { return Money::fromVariant(QVariant(std::nan(""))); }},
        {"1e15 as decimal text", [] { return Money::fromVariant(QVariant(u"1000000000000000.0000"_s)); }},
        {"whole", [] { return Money::fromWhole(1000000000000000); }},
        {"sum", [] { return Money::fromWhole(900000000000000) + Money::fromWhole(100000000000000); }},
        {"difference", [] { return -Money::fromWhole(900000000000000) - Money::fromWhole(100000000000000); }},
        {"product", [] { return Money::fromWhole(500000000000).times(2000); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            const Money m = c.read();
            // Reaching this line means the read returned a value instead of throwing.
            ADD_FAILURE() << "read as " << m.toText().toStdString();
        } catch (const MoneyRangeError& e) {
            EXPECT_TRUE(e.text().startsWith(u"数量超出范围"_s)) << e.text().toStdString();
        }
    }
    // A caller that asks refuses it in its own words.
    bool ok = true;
    EXPECT_EQ(Money::fromText(u"1000000000000000"_s, &ok), Money());
    EXPECT_FALSE(ok);
    // A sum just under the limit is still exact, so only going past the limit is refused, not
    // large values as such.
    EXPECT_EQ(Money::fromWhole(450000000000000) + Money::fromWhole(450000000000000),
              Money::fromWhole(900000000000000));
}
