#include <gtest/gtest.h>

#include "platform/core/money.h"

using namespace Qt::StringLiterals;
using servora::Money;

TEST(Money, ParsesDecimalTextExactly) {
    struct Case { const char16_t* text; qint64 units; bool ok; };
    const Case cases[] = {
        {u"12", 120000, true},      {u"-3.5", -35000, true},   {u"0.0001", 1, true},
        {u"19.9900", 199900, true}, {u"0.00005", 1, true},     {u" 7 ", 70000, true},
        {u"", 0, false},            {u"abc", 0, false},        {u"1.2.3", 0, false},
        {u"-", 0, false},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        const Money m = Money::fromText(QString::fromUtf16(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(m.units(), c.units) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Money, SumsOfDecimalsCompareEqual) {
    Money sum;
    for (int i = 0; i < 10; ++i) sum += Money::fromText(u"0.1"_s);
    EXPECT_EQ(sum, Money::fromWhole(1));
    EXPECT_EQ(Money::fromVariant(QVariant(u"33.3300"_s)) + Money::fromVariant(QVariant(66.67)),
              Money::fromWhole(100));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(5))), Money::fromWhole(5));
}

TEST(Money, FormatsForTickets) {
    EXPECT_EQ(Money::fromText(u"12.5"_s).toText(), u"12.5"_s);
    EXPECT_EQ(Money::fromWhole(30).toText(), u"30"_s);
    EXPECT_EQ(Money::fromText(u"-0.25"_s).toText(), u"-0.25"_s);
    EXPECT_EQ(Money::fromText(u"2.345"_s).toText(2), u"2.35"_s);
    EXPECT_EQ(Money::fromText(u"-2.345"_s).toText(2), u"-2.35"_s);
    EXPECT_EQ(Money::fromText(u"-0.001"_s).toText(2), u"0.00"_s);
}
