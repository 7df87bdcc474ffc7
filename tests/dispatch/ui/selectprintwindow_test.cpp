#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "dispatch/dispatchvenue_fixture.h"
#include "dispatch/ui/selectprintwindow.h"
#include "platform/cardreader/cardrouting.h"
#include "support/touchcheck.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

class SelectPrintWindowTest : public ::testing::Test, public DispatchVenue {
protected:
    SelectPrintWindowTest() {
        group.RoomNo = u"V01"_s;
        group.MasterID = u"M1"_s;
        group.GroupTotal = Money::fromText(u"43.5"_s);
        GroupItem beer;
        beer.FoodName = u"百威啤酒"_s;
        beer.F_Price = Money::fromWhole(15);
        beer.F_Quantity = Money::fromWhole(2);
        beer.F_Monad = u"瓶"_s;
        beer.F_InputClerk = u"小王"_s;
        beer.F_InputTime = u"2026-03-14 20:25:41"_s;
        group.Items = {beer};
    }
    DispatchGroup group;
};

}  // namespace

TEST_F(SelectPrintWindowTest, LooksAsTheStationExpectsAndClosesOnlyThroughItsButtons) {
    SelectPrint logic(st.sys(), group, output, {});
    TfrmSelectPrint window(logic);
    EXPECT_EQ(window.windowTitle(), u"选择出品项目"_s);
    EXPECT_EQ(window.size(), QSize(699, 467));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(window.btnOk->text(), u"&P.确定出品"_s);
    EXPECT_EQ(window.btnCancel->text(), u"&C.取消"_s);
    EXPECT_EQ(window.btnPauseAutoPrint->text(), u"暂停打单"_s);
    EXPECT_FALSE(window.edtTotal->isEnabled());
    EXPECT_EQ(window.edtTotal->text(), u"43.50"_s);
    EXPECT_TRUE(window.lblRunner->isHidden());

    const QAbstractItemModel* items = window.grdItems->model();
    ASSERT_EQ(items->rowCount(), 1);
    QStringList captions;
    for (int c = 0; c < items->columnCount(); ++c)
        captions << items->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{u"项目"_s, u"单价"_s, u"数量"_s, u"单位"_s, u"口味"_s,
                                     u"落单人"_s, u"落单时"_s, u"备注"_s}));
    EXPECT_EQ(items->index(0, 0).data().toString(), u"百威啤酒"_s);
    EXPECT_EQ(items->index(0, 6).data().toString(), u"20:25"_s);

    window.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(logic.modalResult(), ModalResult::None);

    window.btnCancel->click();  // asks first (ManuSelectMode 0): cancel
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(logic.modalResult(), ModalResult::Cancel);
}

TEST_F(SelectPrintWindowTest, RefusedCardShowsItsMessage) {
    SelectPrint logic(st.sys(), group, output, {});
    TfrmSelectPrint window(logic);
    window.show();
    window.cardRead(u"9999999999"_s);
    EXPECT_FALSE(window.lblRunner->isHidden());
    EXPECT_EQ(window.lblRunner->text(), u"刷卡无效!"_s);
}

// The whole road with the real window: the tick shows it and returns (the window's answer
// is a state of the cycle, not a loop of its own), the timer keeps firing meanwhile without
// effect, a swiped card reaches it through the router, the ticket prints and the group is
// marked with the runner.
TEST_F(SelectPrintWindowTest, CardWhileTheWindowIsOpenDispatchesTheGroup) {
    st.sys().TransNeedCard = true;
    st.sys().PrintMode = 0;
    addRunner(u"007"_s, u"张三"_s, u"0012345678"_s);
    const qint64 id = order({.group = 1});
    CardRouter router;
    EXPECT_FALSE(router.route(u"0012345678"_s));  // no window waits: the card is dropped

    SelectPrintPresenter windows(nullptr, &router);
    cycle.setPresenter(&windows);
    cycle.tick();
    ASSERT_TRUE(cycle.awaitingConfirmation());
    cycle.tick();  // returns at once: a tick is in progress
    const int shownInside = ticketsPrinted();
    QCoreApplication::processEvents();
    const bool routed = router.route(u"0012345678"_s);
    QDeadlineTimer deadline(5000);
    while (cycle.AutoPrintBusy && !deadline.hasExpired()) QCoreApplication::processEvents();
    EXPECT_TRUE(routed);
    EXPECT_EQ(shownInside, 0);
    EXPECT_EQ(ticketsPrinted(), 1);
    EXPECT_EQ(folio(id, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(id, u"F_TransClerk"_s).toString(), u"张三"_s);
    EXPECT_EQ(router.runnerWindow(), nullptr);  // the window is gone with its group
}

// The top panel says which room the items go to, the bill and when they were ordered.
TEST_F(SelectPrintWindowTest, TopPanelNamesTheRoomTheBillAndTheOrderTime) {
    GroupItem fruit = group.Items.first();
    fruit.FoodName = u"果盘"_s;
    fruit.F_InputTime = u"2026-03-14 20:19:05"_s;  // ordered first
    group.Items.append(fruit);
    SelectPrint logic(st.sys(), group, output, {});
    TfrmSelectPrint window(logic);
    window.show();
    EXPECT_EQ(window.lblRoom->text(), u"房台: V01"_s);
    EXPECT_GT(window.lblRoom->font().pointSize(), window.lblRunner->font().pointSize());
    EXPECT_EQ(window.lblBill->text(), u"主单: M1   落单: 20:19"_s);
    EXPECT_EQ(SmallTouchTargets(window), QStringList());
    EXPECT_TRUE(FitsCounterScreen(window));
    SaveScreenshot(window, u"select-print"_s);
}
