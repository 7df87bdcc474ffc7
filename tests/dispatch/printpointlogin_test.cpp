/*
 * Checks print-point login: PrintPointLogin loads PrintFoodSet rows, picks one by list index or
 * number, checks the password through the decode function it is given and any computer
 * restriction, then copies the profile into TSysset and looks up its style set in Sys_MainFormSet.
 * Each result carries an Outcome and, for style, a StyleSource with the row that was found. The
 * last test covers LoadPrinterLists, which splits a print point's set code into printer numbers
 * and locations.
 */
#include <gtest/gtest.h>

#include "dispatch/printerlists.h"
#include "dispatch/printpointlogin.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;
using Outcome = PrintPointLogin::Outcome;
using StyleSource = PrintPointLogin::StyleSource;

namespace {

// Stored passwords in these tests are "enc:" + the password; anything else decodes to
// nothing, as a malformed scrambled code does.
QString fakeDecode(const QString& stored) {
    // For example "enc:Ab1" decodes to "Ab1", while "Ab1" with no prefix decodes to an empty
    // string.
    return stored.startsWith(u"enc:"_s) ? stored.mid(4) : QString();
}

// login is declared after station and so is built after it, which it needs because it holds
// station.sys().
struct LoginFixture {
    TestStation station;
    PrintPointLogin login{station.sys(), fakeDecode};

    // Each call adds one PrintFoodSet row with only the given columns.
    void addPrintPoint(std::initializer_list<std::pair<const char*, QVariant>> columns) {
        station.insert(u"PrintFoodSet"_s, columns);
    }
};

}  // namespace

TEST(PrintPointLogin, EmptyStoredPasswordAcceptsOnlyAnEmptyBox) {
    LoginFixture f;
    f.addPrintPoint({{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}, {"PFS_PassWord", u""_s}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    // A non-empty entry against an empty stored password is refused, and nothing of the profile is
    // copied.
    EXPECT_EQ(f.login.login(0, u"1"_s, u"host"_s).outcome, Outcome::WrongPassword);
    EXPECT_TRUE(f.station.sys().PrintPointNo.isEmpty());
    EXPECT_EQ(f.login.login(0, QString(), u"host"_s).outcome, Outcome::LoggedIn);
    EXPECT_EQ(f.station.sys().PrintPointNo, u"01"_s);
}

TEST(PrintPointLogin, PasswordIsComparedExactlyAndSilently) {
    LoginFixture f;
    // The stored number and password carry blanks: the number is listed trimmed, and the password
    // must be trimmed before decoding, since " enc:Ab1 " only decodes to "Ab1" after trimming.
    f.addPrintPoint({{"PFS_No", u" 02 "_s}, {"PFS_Name", u"厨房 "_s}, {"PFS_PassWord", u" enc:Ab1 "_s}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    ASSERT_EQ(f.login.printPoints().size(), 1);
    EXPECT_EQ(f.login.printPoints()[0].number, u"02"_s);
    // The entered password is not trimmed or case-folded, so "ab1", "Ab1 " and an empty entry all
    // fail.
    for (const QString& wrong : {u"ab1"_s, u"Ab1 "_s, QString()})
        EXPECT_EQ(f.login.login(0, wrong, u"h"_s).outcome, Outcome::WrongPassword);
    // A wrong password returns its outcome without prompting the user.
    EXPECT_TRUE(f.station.prompter().texts.isEmpty());
    EXPECT_EQ(f.login.login(0, u"Ab1"_s, u"h"_s).outcome, Outcome::LoggedIn);
    // CurClerkNo takes the trimmed number and CurClerkName the name as stored, while
    // PrintPointName is the trimmed name.
    EXPECT_EQ(f.station.sys().CurClerkNo, u"02"_s);
    EXPECT_EQ(f.station.sys().CurClerkName, u"厨房 "_s);  // untrimmed, as stored
    EXPECT_EQ(f.station.sys().PrintPointName, u"厨房"_s);
}

TEST(PrintPointLogin, ComputerRestrictionComparesTrimmedUpperCaseNames) {
    struct Case { const char16_t* host; Outcome outcome; };
    const Case cases[] = {{u"PC-BAR1", Outcome::LoggedIn},
                          {u"pc-bar1", Outcome::LoggedIn},
                          {u"PC-BAR2", Outcome::ComputerRefused},
                          {u"", Outcome::ComputerRefused}};
    for (const Case& c : cases) {
        LoginFixture f;
        // The restriction " pc-bar1 " is trimmed and upper-cased before comparing, so both
        // spellings of the host match, while another host or an empty host is refused.
        f.addPrintPoint({{"PFS_No", u"01"_s}, {"PFS_LimitedPcName", u" pc-bar1 "_s}});
        ASSERT_TRUE(f.login.loadPrintPoints());
        const QString host = QString::fromUtf16(c.host);
        EXPECT_EQ(f.login.login(0, QString(), host).outcome, c.outcome) << host.toStdString();
        if (c.outcome == Outcome::ComputerRefused) {
            // A refused computer gets exactly one prompt and no print point.
            EXPECT_EQ(f.station.prompter().texts, QStringList{u"你的电脑被限制登录该出品点!"_s});
            EXPECT_TRUE(f.station.sys().PrintPointNo.isEmpty());
        }
    }
}

TEST(PrintPointLogin, CopiesTheProfileAndMixPrintDropsTheCardDemand) {
    LoginFixture f;
    f.addPrintPoint({{"PFS_No", u"03"_s}, {"PFS_Name", u"水果房"_s}, {"PFS_SetCode", u" A1;B2 "_s},
                     {"PFS_IfMixPrint", 1}, {"PFS_MixPrintTimes", u"2"_s},
                     {"PFS_TransFoodLocate", u"7"_s}, {"PFS_PrintMode", 1},
                     {"PFS_ManuSelectMode", 1}, {"PFS_TransNeedCard", 1}, {"PFS_BillFormat", 2},
                     {"PFS_ShouKuanHuiZongFlag", 1}, {"PFS_PrintTimes", 3}, {"PFS_MergeWay", 0},
                     {"PFS_SecondMode", 1}, {"PFS_CanReturnFolio", 1}, {"PFS_CanReplaceFood", 1},
                     {"PFS_FirstName", u" 存根"_s}, {"PFS_SecondName", u"传菜联"_s},
                     {"PFS_IDMode", 1}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    ASSERT_EQ(f.login.loginByNumber(u"03"_s, QString(), u"h"_s).outcome, Outcome::LoggedIn);
    const TSysset& s = f.station.sys();
    // SetCode is trimmed, but FirstName keeps its leading blank.
    EXPECT_EQ(s.SetCode, u"A1;B2"_s);
    EXPECT_TRUE(s.IfMixPrint);
    EXPECT_EQ(s.MixPrintTimes, u"2"_s);
    EXPECT_EQ(s.TransFoodLocate, u"7"_s);
    EXPECT_EQ(s.PrintMode, 1);
    EXPECT_EQ(s.ManuSelectMode, 1);
    // PFS_TransNeedCard is 1 in the row, yet the copy clears it because PFS_IfMixPrint is set.
    EXPECT_FALSE(s.TransNeedCard);  // mix-print never waits for a card
    EXPECT_EQ(s.BillFormat, 2);
    EXPECT_TRUE(s.ShouKuanHuiZongFlag);
    EXPECT_EQ(s.PrintTimes, 3);
    EXPECT_EQ(s.MergeWay, 0);
    EXPECT_EQ(s.SecondMode, 1);
    EXPECT_TRUE(s.CanReturnFolio);
    EXPECT_TRUE(s.CanReplaceFood);
    EXPECT_EQ(s.FirstName, u" 存根"_s);
    EXPECT_EQ(s.SecondName, u"传菜联"_s);
    EXPECT_EQ(s.IDMode, 1);
}

TEST(PrintPointLogin, StyleSetFollowsTheProfile) {
    LoginFixture f;
    f.addPrintPoint({{"PFS_No", u"01"_s}});
    f.addPrintPoint({{"PFS_No", u"02"_s}, {"PFS_MainFormSetID", 7}});
    f.addPrintPoint({{"PFS_No", u"03"_s}, {"PFS_MainFormSetID", 8}});
    f.station.insert(u"Sys_MainFormSet"_s, {{"MFS_ID", 8}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    // A point without a style ID leaves the style untouched, ID 7 has no Sys_MainFormSet row, and
    // ID 8 returns that row.
    EXPECT_EQ(f.login.loginByNumber(u"01"_s, {}, {}).style, StyleSource::Untouched);
    EXPECT_EQ(f.login.loginByNumber(u"02"_s, {}, {}).style, StyleSource::RowMissing);
    const auto withRow = f.login.loginByNumber(u"03"_s, {}, {});
    EXPECT_EQ(withRow.style, StyleSource::FromRow);
    EXPECT_EQ(withRow.styleRow.value(u"MFS_ID"_s).toInt(), 8);
}

// MFS_ID is a number: a style identifier that is not one names no set, without a question
// to the database (SQL Server would raise a conversion error and stop the login).
TEST(PrintPointLogin, AStyleIdentifierThatIsNotANumberIsNoSuchSet) {
    // Injected SQL text, a digit followed by a letter, and a fullwidth digit are all treated as no
    // number: the login still succeeds with RowMissing.
    for (const char16_t* id : {u"0 or 1=1", u"8A", u"\uFF18"}) {
        LoginFixture f;
        f.addPrintPoint({{"PFS_No", u"01"_s}, {"PFS_MainFormSetID", QString::fromUtf16(id)}});
        f.station.insert(u"Sys_MainFormSet"_s, {{"MFS_ID", 8}});
        ASSERT_TRUE(f.login.loadPrintPoints());
        // The recorder starts after loadPrintPoints, so any statement it catches would come from
        // the login.
        StatementRecorder recorder;
        const auto result = f.login.loginByNumber(u"01"_s, {}, {});
        EXPECT_EQ(result.outcome, Outcome::LoggedIn);
        EXPECT_EQ(result.style, StyleSource::RowMissing);
        EXPECT_TRUE(recorder.statements().isEmpty());
    }
    LoginFixture f;
    // " 08 " trims and parses to 8, so blanks and a leading zero still find the row.
    f.addPrintPoint({{"PFS_No", u"01"_s}, {"PFS_MainFormSetID", u" 08 "_s}});
    f.station.insert(u"Sys_MainFormSet"_s, {{"MFS_ID", 8}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    EXPECT_EQ(f.login.loginByNumber(u"01"_s, {}, {}).style, StyleSource::FromRow);
}

TEST(PrintPointLogin, UnreadableStyleSetStopsAfterTheProfileCopy) {
    LoginFixture f;
    f.addPrintPoint({{"PFS_No", u"05"_s}, {"PFS_MainFormSetID", 1}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    f.station.exec(u"drop table Sys_MainFormSet"_s);
    const auto result = f.login.loginByNumber(u"05"_s, {}, {});
    // The profile is already copied when the style lookup fails, and it is not rolled back, so
    // PrintPointNo stays 05.
    EXPECT_EQ(result.outcome, Outcome::StyleSetUnreadable);
    EXPECT_EQ(f.station.sys().PrintPointNo, u"05"_s);
}

TEST(PrintPointLogin, NothingChosenOrUnreadableTableDoesNothing) {
    LoginFixture f;
    f.addPrintPoint({{"PFS_No", u"01"_s}});
    ASSERT_TRUE(f.login.loadPrintPoints());
    // Index -1 selects nothing, and a number that is not listed is reported separately.
    EXPECT_EQ(f.login.login(-1, {}, {}).outcome, Outcome::NothingSelected);
    EXPECT_EQ(f.login.loginByNumber(u"99"_s, {}, {}).outcome, Outcome::NoSuchPrintPoint);
    // With the connection closed the load fails and empties the list, so index 0 then selects
    // nothing.
    f.station.db().close();
    EXPECT_FALSE(f.login.loadPrintPoints());
    EXPECT_TRUE(f.login.printPoints().isEmpty());
    EXPECT_EQ(f.login.login(0, {}, {}).outcome, Outcome::NothingSelected);
}

TEST(PrintPointLogin, DateFormatRoundTrips) { EXPECT_TRUE(PrintPointLogin::DateFormatIsSound()); }

TEST(PrinterLists, SplitsNumbersAndLocations) {
    struct Case {
        const char16_t* setCode;
        QStringList numbers;
        QStringList locates;
        const char16_t* left;
    };
    const Case cases[] = {
        {u"01;02", {u"01"_s, u"02"_s}, {u"1"_s, u"2"_s}, u"02"},
        {u"A1; B2;", {u"A1"_s, u"B2"_s}, {u"1"_s, u"2"_s}, u""},
        {u"07", {u"07"_s}, {u"7"_s}, u"07"},
        {u";X9", {QString(), u"X9"_s}, {QString(), u"9"_s}, u"X9"},
        {u"", {}, {}, u""},
    };
    for (const Case& c : cases) {
        QString setCode = QString::fromUtf16(c.setCode);
        QStringList numbers{u"old"_s}, locates{u"d"_s};
        // The lists start non-empty to show that the parsed entries are appended and the old ones
        // kept.
        LoadPrinterLists(setCode, numbers, locates);
        // Numbers are the pieces between semicolons, trimmed; an empty leading piece is kept, as
        // in ";X9", while the empty piece after a trailing semicolon in "A1; B2;" is not.
        EXPECT_EQ(numbers, QStringList{u"old"_s} + c.numbers) << QString::fromUtf16(c.setCode).toStdString();
        // Each location is the last character of its number, for example "02" gives "2" and "X9"
        // gives "9".
        EXPECT_EQ(locates, QStringList{u"d"_s} + c.locates) << QString::fromUtf16(c.setCode).toStdString();
        // setCode is left holding the text after the last semicolon: "02" for "01;02", and an
        // empty string for "A1; B2;".
        EXPECT_EQ(setCode, QString::fromUtf16(c.left));
    }
}
