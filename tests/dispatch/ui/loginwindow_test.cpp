#include <gtest/gtest.h>

#include <cstdlib>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dispatch/ui/loginwindow.h"
#include "support/teststation.h"
#include "support/touchcheck.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

QString storedAsIs(const QString& stored) { return stored; }

class LoginWindowTest : public ::testing::Test {
protected:
    LoginWindowTest() {
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"一楼吧台"_s}, {"PFS_PassWord", u"2468"_s}});
        login.loadPrintPoints();
    }
    TestStation st;
    PrintPointLogin login{st.sys(), storedAsIs};
};

}  // namespace

// A wrong password is told inline and the box is emptied for the next try; the next key
// takes the message away; the right password logs in.
TEST_F(LoginWindowTest, WrongPasswordIsToldInlineAndTheBoxEmptied) {
    TfrmLogin window(st.sys(), login, u"bar-pc"_s);
    window.show();
    for (const QString& digit : {u"2"_s, u"4"_s, u"9"_s}) window.keypadClick(digit);
    window.loginButton()->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.passwordBox()->text().isEmpty());
    EXPECT_TRUE(window.errorLabel()->isVisible());
    EXPECT_EQ(window.errorLabel()->text(), u"密码错误!"_s);
    EXPECT_TRUE(st.prompter().texts.isEmpty());  // no box to dismiss
    SaveScreenshot(window, u"login-wrong-password"_s);

    window.keypadClick(u"2"_s);
    EXPECT_FALSE(window.errorLabel()->isVisible());
    for (const QString& digit : {u"4"_s, u"6"_s, u"8"_s}) window.keypadClick(digit);
    window.loginButton()->click();
    EXPECT_EQ(window.QDialog::result(), QDialog::Accepted);
}

TEST_F(LoginWindowTest, EveryKeyAndBoxTakesAFinger) {
    TfrmLogin window(st.sys(), login, u"bar-pc"_s);
    window.show();
    EXPECT_EQ(SmallTouchTargets(window), QStringList());
    EXPECT_TRUE(FitsCounterScreen(window));
    // In the middle of the screen, not where a window manager happens to put it.
    const QPoint middle = window.frameGeometry().center();
    EXPECT_LE(std::abs(middle.x() - 511), 1) << middle.x();
    EXPECT_LE(std::abs(middle.y() - 383), 1) << middle.y();
    SaveScreenshot(window, u"login-window"_s);
}
