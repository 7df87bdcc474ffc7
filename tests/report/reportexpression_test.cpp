/*
 * Tests FormatReportValue and ReportScope. The format table shows halves rounding away from zero
 * (12.5 gives 13, -2.5 gives -3), text read as a number or date when it parses and passed through
 * unchanged when not, and an empty format printing the plain value. ReportScope expands bracketed
 * variables, dataset fields, Sum, Count and Now, each optionally followed by a format after a bar.
 * Conditions hold only on non-blank values, and unknown datasets, unknown fields or an unclosed
 * bracket throw ReportError.
 */
#include <gtest/gtest.h>

#include "platform/report/reporterror.h"
#include "platform/report/reportexpression.h"

using namespace servora;
using namespace Qt::StringLiterals;

// -0.4 rounds to "0" with no minus sign, and 0.1 + 0.2 with no format prints "0.3" instead of the
// binary remainder.
TEST(ReportFormat, NumbersDatesAndText) {
    const struct {
        QVariant value;
        const char* format;
        const char* expected;
    } cases[] = {
        {QVariant(12.5), "0", "13"},
        {QVariant(u"12.4999"_s), "0", "12"},
        {QVariant(-2.5), "0", "-3"},
        {QVariant(-0.4), "0", "0"},
        {QVariant(3), "0.00", "3.00"},
        {QVariant(u"1234567.891"_s), "#,##0.00", "1,234,567.89"},
        {QVariant(u"-1234.5"_s), "#,##0.00", "-1,234.50"},
        {QVariant(1.5), "0.##", "1.5"},
        {QVariant(2.0), "0.##", "2"},
        {QVariant(u"abc"_s), "0.00", "abc"},
        {QVariant(u"2026-03-14 20:30:05"_s), "yyyy-MM-dd hh:mm", "2026-03-14 20:30"},
        {QVariant(QDate(2026, 3, 1)), "yyyy年M月d日", "2026年3月1日"},
        {QVariant(u"not a date"_s), "yyyy-MM-dd", "not a date"},
        {QVariant(7), "", "7"},
        {QVariant(0.1 + 0.2), "", "0.3"},
        {QVariant(), "0.00", ""},
    };
    // The stream message names the value and format of any failing case.
    for (const auto& c : cases)
        EXPECT_EQ(FormatReportValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " / " << c.format;
}

class ReportScopeTest : public ::testing::Test {
protected:
    // Two rows give Sum and Count something to add up and let setCurrentRow pick the second one.
    ReportScopeTest() {
        vars.define(u"rmRoomNo"_s, u"V08"_s);
        vars.define(u"rmCount"_s, 3);
        ReportDataset items;
        items.columns = {u"FoodName"_s, u"F_Money"_s};
        items.rows = {{u"青岛啤酒"_s, u"30.00"_s}, {u"果盘"_s, u"68.5"_s}};
        sets.insert(u"items"_s, items);
    }
    ReportVariables vars;
    ReportDatasets sets;
    // Fixed time that [Now] formats from.
    QDateTime now{QDate(2026, 3, 14), QTime(20, 30)};
};

TEST_F(ReportScopeTest, ExpandsVariablesFieldsAndAggregates) {
    ReportScope scope(vars, sets, now);
    // "[[" stands for a literal "[", so "[[x]" comes out as "[x]".
    EXPECT_EQ(scope.expand(u"房台:[rmRoomNo] [[x]"_s), u"房台:V08 [x]"_s);
    // Dataset and field names match whatever their case.
    EXPECT_EQ(scope.expand(u"[ITEMS.foodname]"_s), u"青岛啤酒"_s);  // first row outside a band
    scope.setCurrentRow(u"Items"_s, 1);
    EXPECT_EQ(scope.expand(u"[Items.FoodName] [Items.F_Money|0.00]"_s), u"果盘 68.50"_s);
    // Aggregates cover every row, not just the current one: 30.00 + 68.5 = 98.50, and Count gives
    // 2.
    EXPECT_EQ(scope.expand(u"[Sum(Items.F_Money)|0.00] [Count(Items)]"_s), u"98.50 2"_s);
    EXPECT_EQ(scope.expand(u"[Now|hh:mm]"_s), u"20:30"_s);
    // The second argument is a fallback format for a field without its own: 68.5 with "0" rounds
    // half up to 69.
    EXPECT_EQ(scope.expand(u"[Items.F_Money]"_s, u"0"_s), u"69"_s);
    // An undefined variable expands to nothing instead of throwing.
    EXPECT_EQ(scope.expand(u"<[rmUndefined]>"_s), u"<>"_s);
}

TEST_F(ReportScopeTest, ConditionsHoldOnNonBlankValues) {
    vars.define(u"rmEmpty"_s, QString());
    vars.define(u"rmZero"_s, 0);
    vars.define(u"rmFalse"_s, false);
    vars.define(u"rmTrue"_s, true);
    ReportScope scope(vars, sets, now);
    // An empty condition always holds.
    EXPECT_TRUE(scope.holds(QString()));
    EXPECT_TRUE(scope.holds(u"[rmRoomNo]"_s));
    EXPECT_TRUE(scope.holds(u"[rmTrue]"_s));
    EXPECT_FALSE(scope.holds(u"[rmEmpty]"_s));
    // Zero and false count as blank just like an empty string.
    EXPECT_FALSE(scope.holds(u"[rmZero]"_s));
    EXPECT_FALSE(scope.holds(u"[rmFalse]"_s));
    EXPECT_FALSE(scope.holds(u"[rmNeverDefined]"_s));
}

TEST_F(ReportScopeTest, UnknownDatasetsAndFieldsAreErrors) {
    ReportScope scope(vars, sets, now);
    // Unknown dataset, unknown field, Sum over an unknown field, Count of an unknown dataset, and
    // an unclosed bracket each throw.
    for (const QString& text : {u"[Lines.HP_Name]"_s, u"[Items.Price]"_s, u"[Sum(Items.Nope)]"_s,
                                u"[Count(Nope)]"_s, u"[rmRoomNo"_s}) {
        EXPECT_THROW(scope.expand(text), ReportError) << text.toStdString();
    }
}
