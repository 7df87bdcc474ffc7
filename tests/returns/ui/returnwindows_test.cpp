/*
 * Drives the Qt windows for viewing a bill, returning items, signing off returns, listing room
 * changes and reprinting printed items, all against one ReturnVenue bill of five rows. Each test
 * builds a window on the shared station settings, clicks its buttons, then reads widgets, the grid
 * model or the database. Printing lands on a RecordingCanvas, so documents can be counted.
 * screenshot checks every window for counter-screen problems first, and saves pictures only when
 * asked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "dispatch/ui/tfrmprintedfolio.h"
#include "dispatch/ui/tfrmviewfolio.h"
#include "platform/printing/recordingcanvas.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/recordgridmodel.h"
#include "returns/returnrecord.h"
#include "returns/returnvenue_fixture.h"
#include "returns/ui/tfrmmultireturnfolio.h"
#include "returns/ui/tfrmreturnfoliolist.h"
#include "returns/ui/tfrmtransrooms.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

// With SERVORA_SCREENSHOT_DIR set, the window is written there at its real size and at
// 1024x768 (docs/screenshots holds the committed pictures).
void screenshot(QWidget& window, const QString& name) {
    // Used by finger, on the counter's screen.
    EXPECT_EQ(CounterScreenProblems(window), QStringList()) << name.toStdString();
    // Without the variable the screen check above still runs; only the files are skipped.
    const QString dir = qEnvironmentVariable("SERVORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    EXPECT_TRUE(window.grab().save(dir + u"/"_s + name + u".png"_s));
    // The size is restored after the 1024x768 grab, so checks later in the same test see the
    // window's own layout.
    const QSize size = window.size();
    window.resize(1024, 768);
    EXPECT_TRUE(window.grab().save(dir + u"/"_s + name + u"-1024x768.png"_s));
    window.resize(size);
}

// Reads the model's display text, so it sees exactly what the grid shows, leading spaces included.
QString cell(const NoticeTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

class ReturnWindows : public ::testing::Test {
protected:
    // The bill gets a beer row in group 100, and a 138 package with two zero-priced children in
    // group 101. It also gets two settled colas in group 102 that already carry a return record.
    // Food money of 263 (5 x 25 + 138) against the low limit of 300 gives the overspend of -37.
    ReturnWindows() {
        v.st.exec(u"update Master set MT_MobileNo='13800138001', MT_CheckInDateTime='2026-03-14 19:05:00', "
                  u"MT_FoodMoney=263, MT_FoodMoneyInLowlimitAfterDis=263, MT_FoodMoneyNoSettleAfterDis=263, "
                  u"MT_ReserveClerks='王建国', MT_Note='生日派对'"_s);
        beer = v.addItem(ItemRow{});
        ItemRow pack;
        pack.foodNo = u"30101"_s;
        pack.name = u"啤酒欢唱套餐"_s;
        pack.price = "138";
        pack.quantity = "1";
        pack.isPack = 1;
        pack.group = 101;
        pack.printGroup = u"8"_s;
        packId = v.addItem(pack);
        // The same child is reused for the second insert. It keeps group 101, the child flag and
        // the parent, but changes item, quantity and printer (31 instead of 11).
        ItemRow child;
        child.group = 101;
        child.packChild = 1;
        child.parentFoodNo = u"30101"_s;
        child.price = "0";
        child.quantity = "6";
        child.printGroup = u"8"_s;
        v.addItem(child);
        child.foodNo = u"20201"_s;
        child.name = u"爆米花"_s;
        child.quantity = "1";
        child.printer = u"31"_s;
        v.addItem(child);
        ItemRow settled;
        settled.foodNo = u"10301"_s;
        settled.name = u"可乐"_s;
        settled.price = "15";
        settled.quantity = "2";
        settled.settleFlag = 1;
        settled.group = 102;
        colaId = v.addItem(settled);
        // This return record on the cola is the one behind the "in progress" text in the last
        // detail row and in the unsigned sign-off list.
        AddReturnRecord(v.st.sys(), colaId, u"收银"_s, Money::fromWhole(1), false, false);
    }
    ReturnVenue v;
    RecordingCanvas canvas;
    qint64 beer = 0, packId = 0, colaId = 0;
};

TEST_F(ReturnWindows, ViewerShowsTheBillAndGuardsItsButtons) {
    TicketOutput output;
    output.canvas = &canvas;
    // The viewer gets printer 11 as its printer list, the same list the dispatch code is given
    // elsewhere.
    TfrmViewFolio window(v.st.sys(), output, {u"11"_s});
    window.open(u"M1"_s);
    EXPECT_EQ(window.windowTitle(), u"消费查询"_s);
    EXPECT_EQ(window.edtMobile->text(), u"138****8001"_s);
    // 263 food money minus the 300 low limit.
    EXPECT_EQ(window.edtOverLimit->text(), u"-37"_s);
    EXPECT_TRUE(window.btnSummary->isChecked());
    // With no row selected, neither return nor reprint is offered.
    EXPECT_FALSE(window.btnReturnFolio->isEnabled());
    EXPECT_FALSE(window.btnReprint->isEnabled());
    EXPECT_EQ(window.grdFolio->model()->rowCount(), 3);  // beer, package, cola: children summed away

    // Detail lists all five rows in entry order. Row 2 is the package's beer child, indented by
    // two spaces.
    window.btnDetail->click();
    EXPECT_EQ(window.grdFolio->model()->rowCount(), 5);
    EXPECT_EQ(cell(window.grdFolio, 2, 0), u"  百威啤酒"_s);
    EXPECT_EQ(cell(window.grdFolio, 4, 15), u"退单处理中"_s);
    window.grdFolio->selectRow(0);
    EXPECT_TRUE(window.btnReturnFolio->isEnabled());
    EXPECT_TRUE(window.btnReprint->isEnabled());
    window.grdFolio->selectRow(2);  // a package child
    EXPECT_FALSE(window.btnReturnFolio->isEnabled());

    window.grdFolio->selectRow(0);
    // Reprint is guarded on the station clock. A second tap at the same moment adds no document
    // and leaves the button enabled. After 1000 ms the same selection prints the same number of
    // documents again.
    window.btnReprint->click();
    ASSERT_FALSE(canvas.documents.isEmpty());
    EXPECT_EQ(window.lblDone->text(), u"已重打 1 张"_s);
    const qsizetype printed = canvas.documents.size();
    window.btnReprint->click();  // the second half of a double tap prints nothing
    EXPECT_EQ(canvas.documents.size(), printed);
    EXPECT_TRUE(window.btnReprint->isEnabled());
    v.st.clock().advanceMs(1000);
    window.btnReprint->click();  // a tap a second later is a new reprint
    EXPECT_EQ(canvas.documents.size(), 2 * printed);

    window.grdFolio->selectRow(0);
    screenshot(window, u"consumption-viewer"_s);
}

TEST_F(ReturnWindows, ReturnWindowLocksTheQuantityOfAPackage) {
    TfrmMultiReturnFolio window(v.st.sys(), v.gifts);
    // Setup receives group 101, the package's food number and a can-return of 1. A package goes
    // back whole, so the quantity box is locked.
    window.setup(u"101"_s, u"30101"_s, false, Money::fromWhole(1), packId);
    EXPECT_EQ(window.windowTitle(), u"消费退单"_s);
    EXPECT_EQ(window.grdReturnFolio->model()->rowCount(), 3);
    EXPECT_FALSE(window.edtReturnQuantity->isEnabled());
    EXPECT_EQ(window.edtCanReturn->text(), u"1"_s);
    // 8 counts the package plus its 6 and 1 children. The amount is only the package's 138,
    // because the children are priced 0.
    EXPECT_EQ(window.lblQuantityTotal->text(), u"合计: 8   金额: 138"_s);
    EXPECT_TRUE(window.cbReturnReason->currentText().isEmpty());
    // Four preset reasons are offered, but none is chosen until the operator types or picks one.
    EXPECT_EQ(window.cbReturnReason->count(), 4);
    window.cbReturnReason->setEditText(u"点错"_s);
    screenshot(window, u"return-window"_s);

    // Confirming writes the reason to all three rows of group 101, and stores 3 as the group's row
    // count.
    window.btnConfirmReturn->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(v.count(u"select count(*) from Folio where F_ReturnReason='点错' and F_InputGroupCount=3"_s), 3);
}

TEST_F(ReturnWindows, ReturnWindowSingleItemTakesTheTypedQuantity) {
    TfrmMultiReturnFolio window(v.st.sys(), v.gifts);
    // A can-return of 5 pre-fills the box with 5.
    window.setup(u"100"_s, u"10101"_s, false, Money::fromWhole(5), beer);
    EXPECT_TRUE(window.edtReturnQuantity->isEnabled());
    EXPECT_EQ(window.edtReturnQuantity->text(), u"5"_s);
    // Too many, an emptied box, zero: refused with the reason, nothing written.
    const int records = v.count(u"select count(*) from Folio_ReturnList"_s);
    // Each case pairs the text typed with the refusal expected: more than can-return, an empty
    // box, and zero.
    struct Refused {
        QString typed, refusal;
    };
    for (const Refused& c : {Refused{u"6"_s, u"退单数量不能大于可退数量 5!"_s}, Refused{u""_s, u"请输入退单数量!"_s},
                             Refused{u"0"_s, u"退单数量不能为0!"_s}}) {
        window.edtReturnQuantity->setText(c.typed);
        // While the box holds a refused figure the list shows no quantity or amount of its
        // own, and says why at once.
        EXPECT_EQ(window.lblQuantityTotal->text(), u"合计: —"_s) << c.typed.toStdString();
        EXPECT_EQ(window.grdReturnFolio->model()->index(0, 1).data().toString(), QString());
        EXPECT_EQ(window.grdReturnFolio->model()->index(0, 2).data().toString(), QString());
        // An emptied box shows no refusal while typing and only explains itself on confirm. The
        // other two explain at once.
        EXPECT_EQ(window.lblRefusal->text(), c.typed.isEmpty() ? QString() : c.refusal);
        window.btnConfirmReturn->click();
        EXPECT_NE(window.result(), QDialog::Accepted) << c.typed.toStdString();
        EXPECT_EQ(window.lblRefusal->text(), c.refusal);
        // The same refusal is also sent to the prompter, not only to the label.
        EXPECT_EQ(v.st.prompter().texts.back(), c.refusal);
    }
    // No refused attempt added a return record.
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList"_s), records);

    window.edtReturnQuantity->setText(u"2"_s);
    // 2 bottles at 25 make 50; the ordered 5 no longer count.
    EXPECT_EQ(window.lblQuantityTotal->text(), u"合计: 2   金额: 50"_s);  // what goes back, not what was ordered
    // answerNext covers one prompt only. The second tap gets the default answer and goes through
    // without waiting.
    v.st.prompter().answerNext(PromptNo);
    window.btnConfirmReturn->click();
    EXPECT_EQ(v.st.prompter().texts.back(), u"退 2 瓶 百威啤酒, 金额 50?"_s);
    EXPECT_NE(window.result(), QDialog::Accepted);
    window.btnConfirmReturn->click();  // answered No: the next tap asks again at once
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The beer row now records 2 returned.
    EXPECT_EQ(v.count(u"select F_ReturnedQuantity from Folio where F_ID=?"_s, {beer}), 2);
}

TEST_F(ReturnWindows, SignOffListTogglesBetweenUnsignedAndAll) {
    // A second return record, on the beer, is added already signed, so only the cola's record
    // stays in the unsigned list.
    AddReturnRecord(v.st.sys(), beer, u"出品点"_s, Money::fromWhole(1), true, true);
    TfrmReturnFolioList window(v.st.sys());
    EXPECT_EQ(window.windowTitle(), u"退单列表"_s);
    // The list opens on the unsigned filter.
    EXPECT_TRUE(window.btnShowNotQianShou->isChecked());
    ASSERT_EQ(window.rows().size(), 1);
    EXPECT_EQ(window.rows().first().value(u"F_ID"_s).toLongLong(), colaId);
    EXPECT_TRUE(window.btnQianShou->isEnabled());

    window.btnShowAll->click();
    ASSERT_EQ(window.rows().size(), 2);
    window.grdReturnList->selectRow(0);  // newest: the one signed here
    // Column 13 shows the signed state as a check box.
    const QModelIndex signedCell = window.grdReturnList->model()->index(0, 13);
    EXPECT_EQ(signedCell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A row that is already signed cannot be signed again.
    EXPECT_FALSE(window.btnQianShou->isEnabled());
    window.grdReturnList->selectRow(1);
    EXPECT_TRUE(window.btnQianShou->isEnabled());
    screenshot(window, u"return-signoff-list"_s);

    // Whoever was confirmed last signs: the window names them before 确定签收.
    v.st.sys().CurClerkName = u"周敏"_s;
    // The sign-off dialog sits over the list and works on the cola's record in group 102. It names
    // whoever is the current clerk.
    TfrmTuiDanQianShou signOff(v.st.sys(), &window);
    signOff.setup(u"102"_s, QString(), false, colaId, u"10301"_s);
    EXPECT_EQ(signOff.windowTitle(), u"退单签收"_s);
    EXPECT_EQ(signOff.lblSigner->text(), u"签收人: 周敏"_s);
    EXPECT_EQ(signOff.grdReturnFolio->model()->rowCount(), 1);
    screenshot(signOff, u"return-signoff"_s);
    EXPECT_TRUE(signOff.lblSigner->isVisible());
    signOff.btnConfirmReturn->click();
    EXPECT_EQ(signOff.result(), QDialog::Accepted);
    // The signer's name is written to the return record.
    EXPECT_EQ(v.st.scalar(u"select FRL_TuiDanQianShouRen from Folio_ReturnList where F_ID=?"_s, {colaId}).toString(),
              u"周敏"_s);
    // Back on the unsigned filter nothing is left, so with no row there is nothing to sign.
    window.btnShowNotQianShou->click();
    EXPECT_TRUE(window.rows().isEmpty());
    EXPECT_FALSE(window.btnQianShou->isEnabled());
}

TEST_F(ReturnWindows, RoomChangesOfTheChosenDay) {
    v.st.exec(u"insert into ChangeRoomList (CRL_Date,CRL_OLdRoom,CRL_NewRoom,CRL_Type,CRL_DateTime,CRL_ExecuteClerk) values "
              u"('2026-03-13','113','111','并台','2026-03-13 19:00:00','刘芳'),"
              u"('2026-03-13','台07','台05','转台','2026-03-13 20:00:00','刘芳')"_s);
    TfrmTransRooms window(v.st.sys());
    EXPECT_EQ(window.windowTitle(), u"转并房查询"_s);
    // The date starts at the station's system date, which has no room changes.
    EXPECT_EQ(window.dtSysDate->date(), QDate(2026, 3, 14));
    EXPECT_EQ(window.rowCount(), 0);
    window.dtSysDate->setDate(QDate(2026, 3, 13));
    // The previous day holds two changes.
    window.btnQuery->click();
    ASSERT_EQ(window.rowCount(), 2);
    // The later change comes first, and its time column shows only hours and minutes.
    EXPECT_EQ(cell(window.grdChangeRoomList, 0, 0), u"台07"_s);
    EXPECT_EQ(cell(window.grdChangeRoomList, 0, 3), u"20:00"_s);
    screenshot(window, u"room-changes"_s);
}

TEST_F(ReturnWindows, PrintedItemsFilterByRoomAndItem) {
    TicketOutput output;
    output.canvas = &canvas;
    // The stubbed picker answers with a trailing space; the chosen number comes back without it.
    std::optional<QString> picked = u"10101 "_s;
    TfrmPrintedFolio window(v.st.sys(), output, {u"11"_s}, [&](QWidget*) { return picked; });
    EXPECT_EQ(window.windowTitle(), u"已出品项目"_s);
    EXPECT_EQ(window.cbRoom->itemText(0), u"全部房台"_s);
    // All five rows are printed, so all are listed unfiltered.
    EXPECT_EQ(window.shownRows().size(), 5);
    window.btnPickFood->click();
    EXPECT_EQ(window.chosenFoodNo(), QString());  // 10101 is not on the menu of this venue
    v.st.insert(u"Food"_s, {{"FD_No", u"10101"_s}, {"FD_Name", u"百威啤酒"_s}, {"FD_InputCode", u"BWPJ"_s}});
    // A fresh window is built after Food gains the item, and the same pick now succeeds.
    TfrmPrintedFolio again(v.st.sys(), output, {u"11"_s}, [&](QWidget*) { return picked; });
    again.btnPickFood->click();
    EXPECT_EQ(again.chosenFoodNo(), u"10101"_s);
    // Two printed rows carry 10101: the beer, and the package child that kept the default food
    // number.
    EXPECT_EQ(again.shownRows().size(), 2);
    again.grdPrinted->selectRow(0);
    again.btnReprint->click();
    EXPECT_FALSE(canvas.documents.isEmpty());
    screenshot(again, u"printed-items"_s);
}

}  // namespace
}  // namespace servora::testing
