/*
 * Tests the operator-rights confirmation window and the ConfirmOperator call that shows it
 * modally: typing a password on the on-screen keypad, choosing an operator from the list or by
 * routing a staff card, and what each outcome does to the station's current clerk. ConfirmOperator
 * blocks in the window's modal loop, so the modal tests arm whenModalAppears before calling it,
 * and a queued timer acts on the window from inside that loop. Each test builds its own
 * WindowFixture, so the clerk number and name always start from the same values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "operators/operators_fixture.h"
#include "operators/ui/confirmoperator.h"
#include "operators/ui/confirmrightswindow.h"
#include "platform/cardreader/cardrouting.h"
#include "platform/ui/numerickeypad.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::OperatorVenue;

namespace {

// Refusal text given to the window; an operator without the right is expected to be told exactly
// this text.
const QString kRefusal = u"无缺货登记操作权限!"_s;

// Acts on the confirmation window once its modal loop runs.
void whenModalAppears(std::function<void(TfrmConfirmRights*)> action) {
    // Checks every 20 ms whether the active modal widget is a TfrmConfirmRights; each miss
    // schedules a fresh single shot rather than recursing at once, so the action runs once, inside
    // the modal loop, after the window is up.
    QTimer::singleShot(20, qApp, [action] {
        auto* dialog = qobject_cast<TfrmConfirmRights*>(QApplication::activeModalWidget());
        if (!dialog) return whenModalAppears(action);
        action(dialog);
    });
}

// Adds the bar staff and sets the current clerk to "01" with its name, the values that refused or
// cancelled confirmations must leave unchanged.
struct WindowFixture : OperatorVenue {
    WindowFixture() {
        addBarStaff();
        station.sys().CurClerkNo = u"01"_s;
        station.sys().CurClerkName = u"吧台"_s;
    }
};

QString screenshotPath(const QString& name) {
    return QDir(qEnvironmentVariable("SERVORA_SCREENSHOT_DIR", QDir::currentPath())).filePath(name);
}

}  // namespace

// Checks the fixed texts first, then drives the login: with no operator chosen there is one
// prompt; "1" is a wrong password that keeps the window shown and Rejected; typing "2" and "3"
// after it makes "123", which is accepted as operator 1001.
TEST(TfrmConfirmRights, KeypadTypesTheHiddenPasswordAndAWrongOneKeepsTheWindow) {
    WindowFixture f;
    TfrmConfirmRights window(f.station.sys(), OperatorRight::OutOfStock, kRefusal);
    EXPECT_EQ(window.windowTitle(), u"操作权限核对"_s);
    EXPECT_EQ(window.btnLogin->text(), u"&O.确定"_s);
    EXPECT_EQ(window.btnCancel->text(), u"&C.取消"_s);
    // Four operators are listed but none is preselected, so the user must pick one before
    // confirming.
    EXPECT_EQ(window.cbOperater->count(), 4);
    EXPECT_EQ(window.cbOperater->currentIndex(), -1);
    EXPECT_EQ(window.edtPassWord->echoMode(), QLineEdit::Password);
    for (const QString& key : {u"1"_s, u"2"_s, u"9"_s}) window.keypad->key(key)->click();
    EXPECT_EQ(window.edtPassWord->text(), u"129"_s);
    // The cursor follows each typed digit and ends after the third.
    EXPECT_EQ(window.edtPassWord->cursorPosition(), 3);
    // After "129", the delete key leaves an empty field, so it clears the whole entry and not just
    // the last digit.
    window.keypad->key(u"删 除"_s)->click();
    EXPECT_TRUE(window.edtPassWord->text().isEmpty());
    EXPECT_GE(window.keypad->key(u"0"_s)->minimumHeight(), 44);

    // Shown so that isVisible can tell a refused login, which keeps the window open, from an
    // accepted one.
    window.show();
    window.btnLogin->click();
    EXPECT_EQ(f.station.prompter().texts, QStringList{u"请选择操作员!"_s});
    window.cbOperater->setCurrentIndex(0);  // 张三
    window.keypad->key(u"1"_s)->click();
    window.btnLogin->click();
    EXPECT_EQ(f.station.prompter().texts.last(), u"密码错误!"_s);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    window.keypad->key(u"2"_s)->click();
    window.keypad->key(u"3"_s)->click();
    window.btnLogin->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.confirmed().number, u"1001"_s);
}

// Each card is routed from inside the modal loop; the window is then rejected unless the card
// already closed it, and the result, prompts and clerk fields are checked after ConfirmOperator
// returns.
TEST(TfrmConfirmRights, StaffCardsWhileTheWindowIsActive) {
    struct Case {
        const char* what;
        const char16_t* card;
        bool accepted;
        const char16_t* chosen;  // operator shown afterwards, empty: none
        QStringList messages;
    };
    const Case cases[] = {
        {"an operator with the right is confirmed", u"0012345678", true, u"张三", {}},
        {"an operator without the right fills the window and is refused", u"0087654321", false, u"赵六",
         {u"无缺货登记操作权限!"_s}},
        {"an unknown card does nothing", u"0000000001", false, u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture f;
        CardRouter router;
        bool routed = false;
        whenModalAppears([&](TfrmConfirmRights* window) {
            // routed is expected true in every case, the unknown card included, so the router
            // reports handing the card to the window whatever the window then does with it.
            routed = router.route(QString::fromUtf16(c.card));
            EXPECT_EQ(window->cbOperater->currentText(), QString::fromUtf16(c.chosen));
            // An accepted card has already closed the window; rejecting only a visible window ends
            // the refused and unknown cases.
            if (window->isVisible()) window->reject();
        });
        const bool confirmed = ConfirmOperator(f.station.sys(), &router, OperatorRight::OutOfStock, kRefusal);
        EXPECT_TRUE(routed);
        EXPECT_EQ(confirmed, c.accepted);
        EXPECT_EQ(f.station.prompter().texts, c.messages);
        // Only an accepted confirmation replaces the current clerk with the card's operator.
        EXPECT_EQ(f.station.sys().CurClerkNo, c.accepted ? u"1001"_s : u"01"_s);
        EXPECT_EQ(f.station.sys().CurClerkName, c.accepted ? u"张三"_s : u"吧台"_s);
        // Once the dialog has closed, the router no longer holds an operator window.
        EXPECT_EQ(router.operatorWindow(), nullptr);  // unregistered when it closed
    }
}

// A window registered as the operator sink but never shown takes no card: route answers false, and
// nothing is filled in or prompted.
TEST(TfrmConfirmRights, ACardWhileTheWindowIsNotActiveDoesNothing) {
    WindowFixture f;
    CardRouter router;
    TfrmConfirmRights window(f.station.sys(), OperatorRight::OutOfStock, kRefusal);
    ScopedCardSink sink(router, ScopedCardSink::Role::Operator, window);
    EXPECT_FALSE(router.route(u"0012345678"_s));  // not shown
    EXPECT_EQ(window.cbOperater->currentIndex(), -1);
    EXPECT_TRUE(window.edtPassWord->text().isEmpty());
    EXPECT_TRUE(f.station.prompter().texts.isEmpty());
}

// Rights may also be given as a condition text. Cancelling leaves the clerk unchanged, a condition
// not in the expected form is refused with the refusal text, and an operator with no password
// confirms with an empty field.
TEST(TfrmConfirmRights, CancelOrAForeignConditionLeavesTheOperator) {
    WindowFixture f;
    whenModalAppears([](TfrmConfirmRights* window) {
        // This operator has no password, so an empty password field is enough to confirm.
        window->cbOperater->setCurrentIndex(2);  // 王五, no password
        window->btnCancel->click();
    });
    EXPECT_FALSE(ConfirmOperator(f.station.sys(), nullptr, u"PFO_Right_04=1"_s, kRefusal));
    EXPECT_EQ(f.station.sys().CurClerkNo, u"01"_s);

    // No handler is armed for this call, so it must answer without opening the modal window; its
    // only trace is the refusal prompt.
    EXPECT_FALSE(ConfirmOperator(f.station.sys(), nullptr, u"1=1) Or (1=1"_s, kRefusal));
    EXPECT_EQ(f.station.prompter().texts, QStringList{kRefusal});
    EXPECT_EQ(f.station.sys().CurClerkName, u"吧台"_s);

    whenModalAppears([](TfrmConfirmRights* window) {
        window->cbOperater->setCurrentIndex(2);
        window->btnLogin->click();
    });
    EXPECT_TRUE(ConfirmOperator(f.station.sys(), nullptr, u"PFO_Right_04=1"_s, kRefusal));
    EXPECT_EQ(f.station.sys().CurClerkNo, u"1003"_s);
    EXPECT_EQ(f.station.sys().CurClerkName, u"王五"_s);
}

// Fills in an operator and a two-digit password, checks that the window fits 1024 x 768, and saves
// a picture of it.
TEST(TfrmConfirmRights, Screenshot) {
    WindowFixture f;
    TfrmConfirmRights window(f.station.sys(), OperatorRight::OutOfStock, kRefusal);
    window.cbOperater->setCurrentIndex(0);
    window.keypad->key(u"1"_s)->click();
    window.keypad->key(u"2"_s)->click();
    window.show();
    EXPECT_LE(window.width(), 1024);
    EXPECT_LE(window.height(), 768);
    EXPECT_TRUE(window.grab().save(screenshotPath(u"confirm-rights.png"_s)));
}
