/*
 * Checks the operator windows against the counter screen. Each window is built fresh from its
 * factory and run through CounterScreenProblems, which must report nothing, then saved as a
 * screenshot under its name. The second test taps each password box of the change-password dialog
 * and checks where its touch keypad opens, relative to the screen, the dialog and the dialog's two
 * buttons.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <memory>

#include "operators/operators_fixture.h"
#include "operators/ui/changepasswindow.h"
#include "operators/ui/confirmrightswindow.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

// The operators' windows at 1024 x 768: every target takes a finger, the operator list's
// rows too, and the window lies inside the screen.
TEST(OperatorScreens, EveryWindowFitsTheCounterByFinger) {
    OperatorVenue venue;
    venue.addBarStaff();
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Factories rather than ready-made windows, so each window is built inside its own trace scope
    // and destroyed at the end of its loop turn.
    const std::pair<QString, Make> windows[] = {
        {u"confirm-rights"_s, [&] {
             return std::make_unique<TfrmConfirmRights>(venue.station.sys(), OperatorRight::OutOfStock, u"无权限"_s);
         }},
        {u"change-password"_s, [&] { return std::make_unique<TfrmChangePass>(venue.station.sys()); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> window = make();
        EXPECT_EQ(CounterScreenProblems(*window), QStringList());
        SaveScreenshot(*window, name);
    }
}

// 修改密码's keypad opens beside the dialog, never over its 确定 / 取消.
TEST(OperatorScreens, ChangePasswordKeypadLeavesTheButtonsInSight) {
    OperatorVenue venue;
    TfrmChangePass window(venue.station.sys());
    window.show();
    FitWindowToArea(window, kCounterScreenRect);
    // The dialog is centred on a 1024 x 768 screen, the layout the keypad placement is checked
    // against.
    window.move((1024 - window.frameGeometry().width()) / 2, (768 - window.frameGeometry().height()) / 2);
    QApplication::processEvents();
    for (QLineEdit* box : {window.edtOldPass, window.edtNewPass, window.edtRepeatPass}) {
        const QPointF at(5, 5);
        // A press and release sent at (5, 5) inside the box stand in for a finger tap.
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
        QApplication::processEvents();
        auto* keypad = box->findChild<QWidget*>(u"touchKeypad"_s);
        ASSERT_NE(keypad, nullptr);
        const QRect pad = keypad->frameGeometry();
        EXPECT_TRUE(kCounterScreenRect.contains(pad));
        EXPECT_FALSE(pad.intersects(window.frameGeometry())) << "over the dialog";
        for (QPushButton* button : {window.btnChange, window.btnCancel})
            EXPECT_FALSE(pad.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        keypad->close();
        // Flushing deferred deletes removes the closed keypad before the next box is tapped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
