/*
 * Tests the real-time stock window and its borrowable-count dialog against a venue from
 * RealTimeStockVenue and a FakeWineService listening locally, with the WineServiceClient pointed
 * at it through DbHost and WineServicePort. The bar combo decides both the model's rows and which
 * actions are enabled. Recalculation sends a frame to the service, waits for its answer and then
 * reloads the grid. The modal modify dialog is reached by queueing a callback on the event loop
 * before the click that opens it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include "admin/democommands.h"
#include "link/net/fakewineservice_fixture.h"
#include "link/net/wineframe.h"
#include "link/net/wineserviceclient.h"
#include "inventory/realtimestockmodel.h"
#include "inventory/ui/footersumrow.h"
#include "inventory/ui/tfrmmodifykejiecunjiu.h"
#include "inventory/ui/tfrmshishikucun.h"
#include "link/db/sysset.h"
#include "inventory/realtimestockvenue_fixture.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

class RealTimeStockWindowTest : public ::testing::Test {
protected:
    // Members are built in declaration order, with station before venue and wine, so both can use
    // it; the service's port is read in the body, once the service exists. The data puts stock
    // rows at bars 7 and 9, plus one sale and two stored entries for bar 01.
    RealTimeStockWindowTest() : venue(station), wine(station.sys()) {
        station.sys().DbHost = u"127.0.0.1"_s;
        station.sys().WineServicePort = service.port();
        venue.stock(7, u"10101"_s, 10, 2);
        venue.stock(7, u"10201"_s, 5, 1, 1);
        venue.stock(9, u"10101"_s, 20, 0);
        venue.sold(u"01"_s, u"10101"_s, u"4"_s);
        venue.stored(u"01"_s, u"10201"_s, 3);
        venue.stored(u"01"_s, u"10201"_s, 2, 0, 1);  // opened: not in store
    }

    // Recalculation reloads only an active window, so the test waits up to 2000 ms for activation.
    void showActive(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return w.isActiveWindow(); }, 2000));
    }
    static QString cell(const TfrmShiShiKuCun& w, int row, int column) {
        return w.model()->index(row, column).data().toString();
    }
    // Runs `act` on the borrowable window once it is the modal one.
    void whenModifyWindowOpens(std::function<void(TfrmModifyKeJieCunJiu&)> act) {
        // btnModifyClick blocks in the dialog's own event loop, so the action is queued first. The
        // zero-delay timer fires inside that loop and then waits up to 2000 ms for the modal
        // widget. A failed ASSERT only returns from this lambda.
        QTimer::singleShot(0, [act = std::move(act)] {
            WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 2000);
            auto* modify = dynamic_cast<TfrmModifyKeJieCunJiu*>(QApplication::activeModalWidget());
            ASSERT_TRUE(modify);
            act(*modify);
        });
    }

    TestStation station;
    RealTimeStockVenue venue;
    FakeWineService service;
    WineServiceClient wine;
};

TEST_F(RealTimeStockWindowTest, AllBarsFirstWithBothActionsOff) {
    TfrmShiShiKuCun w(station.sys(), wine);
    EXPECT_EQ(w.windowTitle(), u"实时库存"_s);
    ASSERT_EQ(w.cbBar()->count(), 3);
    EXPECT_EQ(w.cbBar()->itemText(0), u"<全部吧台>"_s);
    EXPECT_EQ(w.cbBar()->itemText(1), u"吧台"_s);
    EXPECT_EQ(w.cbBar()->itemText(2), u"二楼吧台"_s);
    EXPECT_EQ(w.cbBar()->currentIndex(), 0);
    EXPECT_FALSE(w.btnRecalc()->isEnabled());
    EXPECT_FALSE(w.btnModify()->isEnabled());
    ASSERT_EQ(w.model()->rowCount(), 2);
    // Across all bars, the first drink's start stock adds both bars, 10 + 20. The footer adds the
    // other drink's 5 to reach 35, and stored shows 3 because the opened entry is left out.
    EXPECT_EQ(cell(w, 0, RealTimeStockModel::ColStartStock), u"30"_s);  // both bars
    EXPECT_EQ(w.footer()->cellText(RealTimeStockModel::ColStartStock), u"35"_s);
    EXPECT_EQ(w.footer()->cellText(RealTimeStockModel::ColStored), u"3"_s);
    EXPECT_EQ(w.footer()->cellText(RealTimeStockModel::ColLeftToSell), u"34"_s);
    EXPECT_EQ(w.model()->headerData(RealTimeStockModel::ColLeftToSell, Qt::Horizontal).toString(),
              u"剩余可销售"_s);
}

TEST_F(RealTimeStockWindowTest, OneBarEnablesRecalcAndModifyFollowsTheRow) {
    TfrmShiShiKuCun w(station.sys(), wine);
    // Choosing a single bar enables recalculation; Modify then depends on the selected row.
    w.cbBar()->setCurrentIndex(1);
    ASSERT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(cell(w, 0, RealTimeStockModel::ColLeftToSell), u"8"_s);  // 10 - 4 + 2
    EXPECT_TRUE(w.btnRecalc()->isEnabled());
    EXPECT_FALSE(w.btnModify()->isEnabled());  // first row: no issue at zero stock
    w.grdStock()->selectRow(1);
    EXPECT_TRUE(w.btnModify()->isEnabled());
    w.grdStock()->selectRow(0);
    EXPECT_FALSE(w.btnModify()->isEnabled());
    w.cbBar()->setCurrentIndex(0);
    EXPECT_FALSE(w.btnRecalc()->isEnabled());
    EXPECT_FALSE(w.btnModify()->isEnabled());
}

TEST_F(RealTimeStockWindowTest, BorrowableCountIsCheckedSavedAndShownAfterTheReload) {
    TfrmShiShiKuCun w(station.sys(), wine);
    w.cbBar()->setCurrentIndex(1);
    w.grdStock()->selectRow(1);  // 芝华士12年, 3 stored
    ASSERT_TRUE(w.btnModify()->isEnabled());
    QString shownBar;
    QString shownStored;
    whenModifyWindowOpens([&](TfrmModifyKeJieCunJiu& m) {
        shownBar = m.edtBar()->text();
        shownStored = m.edtStored()->text();
        // 5 is refused because it exceeds the 3 stored. The dialog stays open until 3 is accepted,
        // and then the grid reloads.
        m.edtBorrowable()->setValue(5);
        m.btnOkClick();
        EXPECT_TRUE(m.isVisible());  // refused, still open
        m.edtBorrowable()->setValue(3);
        m.btnOkClick();
    });
    w.btnModifyClick();
    EXPECT_EQ(shownBar, u"吧台"_s);
    EXPECT_EQ(shownStored, u"3"_s);
    EXPECT_EQ(station.prompter().texts, QStringList{u"可借存酒数不能大于存酒数量!"_s});
    EXPECT_EQ(cell(w, 1, RealTimeStockModel::ColBorrowable), u"3"_s);
    EXPECT_EQ(cell(w, 1, RealTimeStockModel::ColLeftToSell), u"8"_s);  // 5 - 0 + 3
}

TEST_F(RealTimeStockWindowTest, BorrowableWindowWithoutAStockRowCannotSave) {
    // Bar 03 has no stock row for this drink, so OK is disabled and a notice shows; calling the
    // handler anyway writes no row.
    TChuPinDianRec bar{u"03"_s, u"二楼吧台"_s, u"9"_s};
    TfrmModifyKeJieCunJiu m(station.sys(), bar, u"10201"_s);
    EXPECT_EQ(m.edtBar()->text(), u"二楼吧台"_s);
    EXPECT_EQ(m.edtDrink()->text(), u"芝华士12年"_s);
    EXPECT_FALSE(m.btnOk()->isEnabled());
    EXPECT_FALSE(m.lblNoRow()->isHidden());
    const int before = station.scalar(u"Select Count(*) From CKY_ZuiXinBaTaiKuCun"_s).toInt();
    m.btnOkClick();
    EXPECT_EQ(station.scalar(u"Select Count(*) From CKY_ZuiXinBaTaiKuCun"_s).toInt(), before);
}

TEST_F(RealTimeStockWindowTest, RecalcSuccessReloadsTheActiveWindow) {
    TfrmShiShiKuCun w(station.sys(), wine);
    w.cbBar()->setCurrentIndex(1);
    showActive(w);
    // The click disables the button and sets a wait cursor until the answer arrives. The request
    // is frame 998 with one empty field.
    w.btnRecalcClick();
    EXPECT_FALSE(w.btnRecalc()->isEnabled());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(service.waitForBytes(16));
    EXPECT_EQ(service.received, BuildWineFrame(998, {QString()}));
    // The service recomputes, then answers.
    station.exec(u"Update CKY_ZuiXinBaTaiKuCun Set CKZXBTKC_KuCunShu=12 Where PFS_No='7' And FD_No='10101'"_s);
    // Answer 0 counts as success: one prompt, a reload that shows the new 12, and the cursor
    // restored.
    service.send(BuildWineFrame(998, {u"0"_s}));
    ASSERT_TRUE(WaitUntil([&] { return w.btnRecalc()->isEnabled(); }));
    EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算成功！"_s});
    EXPECT_EQ(cell(w, 0, RealTimeStockModel::ColStartStock), u"12"_s);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RealTimeStockWindowTest, RecalcOnAStandAloneStationStaysUsable) {
    // DbHost "." marks a stand-alone station, so recalculation is refused up front: the button
    // stays enabled and no wait cursor is set.
    station.sys().DbHost = u"."_s;
    TfrmShiShiKuCun w(station.sys(), wine);
    w.cbBar()->setCurrentIndex(1);
    w.btnRecalcClick();
    EXPECT_EQ(station.prompter().texts, QStringList{u"只有网络版程序才可使用此功能！"_s});
    EXPECT_TRUE(w.btnRecalc()->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RealTimeStockWindowTest, AnswerAfterTheWindowClosedChangesNothing) {
    {
        TfrmShiShiKuCun w(station.sys(), wine);
        w.cbBar()->setCurrentIndex(1);
        w.btnRecalcClick();
        ASSERT_TRUE(service.waitForBytes(16));
    }
    service.send(BuildWineFrame(998, {u"0"_s}));
    ASSERT_TRUE(WaitUntil([&] { return !wine.awaitingRecalc(); }));
    EXPECT_TRUE(station.prompter().texts.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The window on the demo venue. With SERVORA_SCREENSHOT_DIR set the picture is written there
// (docs/screenshots holds the committed one).
TEST(RealTimeStockDemo, ScreenshotWithDemoData) {
    TestStation station;
    // Uses the station's own scrambler keys for the demo data.
    admin::LoadDemoVenue(station.db(), station.clock().now(), station.sys().Scrambler);
    WineServiceClient wine(station.sys());
    TfrmShiShiKuCun w(station.sys(), wine);
    ASSERT_GE(w.cbBar()->count(), 3);
    w.cbBar()->setCurrentIndex(1);
    ASSERT_GT(w.model()->rowCount(), 5);
    w.show();
    QApplication::processEvents();
    // Both sizes are grabbed and must give a non-null image; a file is written only when the
    // variable is set.
    for (const QSize size : {w.size(), QSize(1024, 768)}) {
        w.resize(size);
        QApplication::processEvents();
        const QImage shot = w.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QByteArray dir = qgetenv("SERVORA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            const QString name = size == QSize(1024, 768) ? u"realtime-stock-1024x768.png"_s
                                                          : u"realtime-stock.png"_s;
            EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
        }
    }
}

}  // namespace
}  // namespace servora::testing
