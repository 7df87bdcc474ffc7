/*
 * Table-driven tests of ChangePassword on the current print point's stored password, plus a check
 * that PrintPointLogin accepts a newly set one. Each case builds a fresh venue with two print
 * points, changes the password of 01 and reads the column back, decoding it with the station's
 * Scrambler. An empty password is stored as NULL. Print point 02 is checked in every case to keep
 * its own password.
 */
#include <gtest/gtest.h>

#include "dispatch/printpointlogin.h"
#include "operators/changepassword.h"
#include "operators/operators_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::OperatorVenue;
using Outcome = ChangePassword::Outcome;

TEST(ChangePassword, RefusalsAndWhatIsStored) {
    struct Case {
        const char* what;
        const char16_t* stored;  // the print point's password now (empty: NULL)
        const char16_t* oldPassword;
        const char16_t* newPassword;
        const char16_t* repeated;
        Outcome outcome;
        const char16_t* message;
        bool storesNull;          // after a change: NULL, else the new password scrambled
    };
    // The repeat must match, the old password is compared exactly including blanks, and a new
    // password of only blanks clears to NULL, while one with text between blanks keeps them.
    const Case cases[] = {
        {"repetition differs", u"abc", u"abc", u"1", u"2", Outcome::Mismatch, u"两次输入的新密码不对,请重新输入!", false},
        {"wrong old password", u"abc", u"ab", u"1", u"1", Outcome::WrongOldPassword, u"输入的原密码不对!", false},
        {"old password is compared exactly", u"abc", u"abc ", u"1", u"1", Outcome::WrongOldPassword, u"输入的原密码不对!", false},
        {"cleared", u"abc", u"abc", u"", u"", Outcome::Changed, u"", true},
        {"only blanks clear it too", u"abc", u"abc", u"   ", u"   ", Outcome::Changed, u"", true},
        {"set where there was none", u"", u"", u"5678", u"5678", Outcome::Changed, u"", false},
        {"blanks around are kept", u"abc", u"abc", u" 12 ", u" 12 ", Outcome::Changed, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OperatorVenue venue;
        const QString stored = QString::fromUtf16(c.stored);
        venue.station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s},
                                                 {"PFS_PassWord", stored.isEmpty() ? QVariant() : venue.scrambled(stored)}});
        venue.station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"02"_s}, {"PFS_PassWord", venue.scrambled(u"x"_s)}});
        // PrintPointNo picks the row that ChangePassword reads and writes.
        venue.station.sys().PrintPointNo = u"01"_s;
        ChangePassword change(venue.station.sys());
        const QString newPassword = QString::fromUtf16(c.newPassword);
        EXPECT_EQ(change.change(QString::fromUtf16(c.oldPassword), newPassword, QString::fromUtf16(c.repeated)),
                  c.outcome);
        const QString message = QString::fromUtf16(c.message);
        // An empty message in the table means no prompt at all.
        EXPECT_EQ(venue.station.prompter().texts, message.isEmpty() ? QStringList() : QStringList{message});

        const QVariant now = venue.station.scalar(u"Select PFS_PassWord From PrintFoodSet Where PFS_No='01'"_s);
        // After a refusal the stored password must be unchanged.
        const QString expected = c.outcome == Outcome::Changed ? newPassword : stored;
        if (c.outcome == Outcome::Changed && c.storesNull) {
            EXPECT_TRUE(now.isNull());
        } else if (expected.isEmpty()) {
            EXPECT_TRUE(now.isNull());
        } else {
            EXPECT_EQ(DecodePassword(now.toString(), venue.station.sys().Scrambler), expected);
        }
        // The other print point keeps its own password.
        EXPECT_EQ(DecodePassword(venue.station.scalar(u"Select PFS_PassWord From PrintFoodSet Where PFS_No='02'"_s)
                                     .toString(), venue.station.sys().Scrambler),
                  u"x"_s);
    }
}

TEST(ChangePassword, TheLoginAcceptsTheNewPassword) {
    OperatorVenue venue;
    venue.station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}});
    TSysset& sys = venue.station.sys();
    sys.PrintPointNo = u"01"_s;
    // A null old password matches the print point's NULL password.
    ASSERT_EQ(ChangePassword(sys).change(QString(), u"8a 9"_s, u"8a 9"_s), Outcome::Changed);

    PrintPointLogin login(sys, [&sys](const QString& code) { return DecodePassword(code, sys.Scrambler); });
    ASSERT_TRUE(login.loadPrintPoints());
    // Login compares exactly, so "8a9" is refused and the inner blank of "8a 9" survived storage.
    EXPECT_EQ(login.login(0, u"8a9"_s, u"pc"_s).outcome, PrintPointLogin::Outcome::WrongPassword);
    EXPECT_EQ(login.login(0, u"8a 9"_s, u"pc"_s).outcome, PrintPointLogin::Outcome::LoggedIn);
}
