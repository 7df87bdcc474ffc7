/*
 * Drives the change-password dialog with key and mouse events. Enter moves focus through the three
 * password boxes, and Enter in the last box runs the change, with prompts recorded by the
 * station's prompter. PassFixture gives print point 01 the password "11" and reads the stored
 * value back decoded, or as "<NULL>". The second test also checks touch-target sizes, fit on the
 * counter screen and the touch keypad that opens on a tap, then saves a screenshot.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "operators/operators_fixture.h"
#include "operators/ui/changepasswindow.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::OperatorVenue;

namespace {

struct PassFixture : OperatorVenue {
    PassFixture() {
        station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_PassWord", scrambled(u"11"_s)}});
        station.sys().PrintPointNo = u"01"_s;
    }
    QString storedPassword() {
        const QVariant code = station.scalar(u"Select PFS_PassWord From PrintFoodSet Where PFS_No='01'"_s);
        // "<NULL>" tells a cleared password apart from a decoded one.
        return code.isNull() ? u"<NULL>"_s : DecodePassword(code.toString(), station.sys().Scrambler);
    }
};

void pressEnter(QWidget* box) {
    // Only a key press is sent, with no release.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

}  // namespace

TEST(TfrmChangePass, EnterMovesOnAndTheLastEnterChanges) {
    PassFixture f;
    TfrmChangePass window(f.station.sys());
    window.show();
    // The window must be active for focusWidget to follow the focus moves.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(window.windowTitle(), u"更改密码"_s);
    for (QLineEdit* box : {window.edtOldPass, window.edtNewPass, window.edtRepeatPass}) {
        EXPECT_EQ(box->maxLength(), 12);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
    window.edtOldPass->setText(u"11"_s);
    window.edtNewPass->setText(u"22"_s);
    window.edtRepeatPass->setText(u"23"_s);
    pressEnter(window.edtOldPass);
    EXPECT_EQ(QApplication::focusWidget(), window.edtNewPass);
    pressEnter(window.edtNewPass);
    EXPECT_EQ(QApplication::focusWidget(), window.edtRepeatPass);
    pressEnter(window.edtRepeatPass);
    // On a mismatch the dialog stays open and focus returns to the new-password box.
    EXPECT_EQ(f.station.prompter().texts, QStringList{u"两次输入的新密码不对,请重新输入!"_s});
    EXPECT_EQ(QApplication::focusWidget(), window.edtNewPass);
    EXPECT_TRUE(window.isVisible());

    window.edtRepeatPass->setText(u"22"_s);
    pressEnter(window.edtRepeatPass);
    // last() is used because the mismatch prompt from the first try is still recorded.
    EXPECT_EQ(f.station.prompter().texts.last(), u"更改秘密成功!"_s);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(f.storedPassword(), u"22"_s);
}

TEST(TfrmChangePass, WrongOldPasswordFocusesItAndScreenshot) {
    PassFixture f;
    TfrmChangePass window(f.station.sys());
    window.show();
    QApplication::setActiveWindow(&window);
    window.edtOldPass->setText(u"12"_s);
    // btnChange runs the same change as Enter in the last box.
    window.btnChange->click();
    EXPECT_EQ(f.station.prompter().texts, QStringList{u"输入的原密码不对!"_s});
    // A wrong old password puts focus back on that box and leaves the stored "11" as it was.
    EXPECT_EQ(QApplication::focusWidget(), window.edtOldPass);
    EXPECT_EQ(f.storedPassword(), u"11"_s);
    EXPECT_EQ(servora::testing::SmallTouchTargets(window), QStringList());
    EXPECT_TRUE(servora::testing::FitsCounterScreen(window));
    // The boxes take the touch keypad: the counter's screen has no keyboard.
    window.edtNewPass->clear();
    // A press and release at (5, 5) inside the box make a tap, and processEvents lets the keypad
    // open.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window.edtNewPass->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), window.edtNewPass->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.edtNewPass, &press);
    QApplication::sendEvent(window.edtNewPass, &release);
    QApplication::processEvents();
    // The keypad is a child named touchKeypad, and each key is a button named by its digit.
    auto* keypad = window.edtNewPass->findChild<QWidget*>(u"touchKeypad"_s);
    ASSERT_NE(keypad, nullptr);
    keypad->findChild<QPushButton*>(u"7"_s)->click();
    EXPECT_EQ(window.edtNewPass->text(), u"7"_s);
    keypad->close();
    const QString dir = qEnvironmentVariable("SERVORA_SCREENSHOT_DIR", QDir::currentPath());
    EXPECT_TRUE(window.grab().save(QDir(dir).filePath(u"change-password.png"_s)));
}
