/*
 * Tests the out-of-stock register window, its batch food picker and the single food picker by
 * driving their widgets against a MenuVenue fixture. The out-of-stock test replaces the window's
 * pickItems callback with a lambda. That lambda builds the batch picker, ticks rows in two
 * categories and returns tickedFoodNos, so btnAdd runs the real add path on those numbers. Ticks
 * must survive a switch to another category and back. Screenshots go to SERVORA_SCREENSHOT_DIR, or
 * to the working directory when that variable is unset.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include "menu/menu_fixture.h"
#include "menu/ui/tfrmbatselectfood.h"
#include "menu/ui/tfrmnofood.h"
#include "menu/ui/tfrmselectfood.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::MenuVenue;

namespace {

// Collects the display text of column c for every row of the grid's current model, in row order; a
// model with no rows gives an empty list.
QStringList column(QTableView* grid, int c) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << grid->model()->index(r, c).data().toString();
    return texts;
}

// Ticks through the model's CheckStateRole on column 0, so the picker's own ticked-row bookkeeping
// is exercised rather than just the view.
void tick(TfrmBatSelectFood& picker, int row) {
    QAbstractItemModel* items = picker.grdFood->model();
    items->setData(items->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

void showCategory(TfrmBatSelectFood& picker, int row) {
    picker.grdFoodType->setCurrentIndex(picker.grdFoodType->model()->index(row, 0));
}

QString screenshotPath(const QString& name) {
    return QDir(qEnvironmentVariable("SERVORA_SCREENSHOT_DIR", QDir::currentPath())).filePath(name);
}

}  // namespace

TEST(TfrmNoFood, TicksInTwoCategoriesAllBecomeOutOfStock) {
    MenuVenue venue;
    TfrmNoFood window(venue.station.sys());
    // The lambda runs in place when btnAdd asks for items, so the picker lives only for the
    // callback and its ticked numbers are the return value.
    window.pickItems = [&venue] {
        TfrmBatSelectFood picker(venue.station.sys());
        EXPECT_EQ(picker.windowTitle(), u"菜品选择"_s);
        EXPECT_EQ(picker.grdFood->model()->headerData(0, Qt::Horizontal).toString(), u"选择标志"_s);
        EXPECT_EQ(column(picker.grdFood, 1), (QStringList{u"青岛啤酒"_s, u"百威啤酒"_s}));
        EXPECT_EQ(column(picker.grdFood, 2), (QStringList{u"15"_s, u"19"_s}));
        tick(picker, 0);
        tick(picker, 1);
        showCategory(picker, 1);
        EXPECT_EQ(column(picker.grdFood, 1), (QStringList{u"轩尼诗"_s, u"芝华士"_s}));
        tick(picker, 1);  // 芝华士, FD_IfUsed 2
        // Returning to the first category checks that the tick set before the switch is still
        // there.
        showCategory(picker, 0);
        EXPECT_EQ(picker.grdFood->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        picker.btnOk->click();
        // tickedFoodNos gathers the ticks from both categories, three numbers here, and btnAdd
        // registers each of them.
        return picker.tickedFoodNos();
    };
    window.loadList();
    EXPECT_EQ(window.windowTitle(), u"缺货登记"_s);
    // Before the add, the register already holds one item from the fixture.
    EXPECT_EQ(column(window.grdNoFood, 1), QStringList{u"大果盘"_s});
    window.btnAdd->click();
    // Every picked food now has ifUsed 0, including 芝华士, which started at 2.
    for (const QString& no : {u"000001"_s, u"000002"_s, u"000004"_s}) EXPECT_EQ(venue.ifUsed(no), 0) << no.toStdString();
    // One existing row plus the three added items gives 4 rows.
    EXPECT_EQ(column(window.grdNoFood, 0).size(), 4);
    EXPECT_TRUE(venue.station.prompter().texts.isEmpty());

    window.resize(640, 480);
    window.show();
    EXPECT_TRUE(window.grab().save(screenshotPath(u"out-of-stock.png"_s)));
}

// 删除 asks first; "否" keeps the item out of stock, "是" makes it available at once.
TEST(TfrmNoFood, DeleteAsksFirstThenMakesTheItemAvailable) {
    MenuVenue venue;
    TfrmNoFood window(venue.station.sys());
    window.loadList();
    EXPECT_EQ(window.btnDelete->text(), u"&D.删除"_s);
    EXPECT_EQ(window.btnClose->text(), u"返回(&C)"_s);
    window.grdNoFood->setCurrentIndex(window.grdNoFood->model()->index(0, 0));
    const QString name = window.grdNoFood->model()->index(0, 1).data().toString();
    // The queued "否" answer is consumed by the next prompt, so the delete is declined.
    venue.station.prompter().answerNext(PromptNo);
    window.btnDelete->click();
    EXPECT_EQ(venue.station.prompter().texts, QStringList{u"确定删除缺货登记\""_s + name + u"\"，恢复供应?"_s});
    EXPECT_EQ(venue.station.prompter().buttonCodes, QList<int>{PromptYesNoButtons});
    // A declined delete leaves the item out of stock (ifUsed 0) and its row in the grid.
    EXPECT_EQ(venue.ifUsed(u"000005"_s), 0);
    EXPECT_EQ(window.grdNoFood->model()->rowCount(), 1);

    // After clearing, the prompter answers "是", so this click goes through.
    venue.station.prompter().clear();
    window.btnDelete->click();  // "是"
    EXPECT_EQ(venue.station.prompter().texts.size(), 1);
    // Restoring supply sets ifUsed back to 1 and drops the row.
    EXPECT_EQ(venue.ifUsed(u"000005"_s), 1);
    EXPECT_EQ(window.grdNoFood->model()->rowCount(), 0);
    venue.station.prompter().clear();
    window.btnDelete->click();  // nothing left: nothing happens, nothing asked
    EXPECT_TRUE(venue.station.prompter().texts.isEmpty());
}

TEST(TfrmSelectFood, TreeAndItemsOfTheChosenNode) {
    MenuVenue venue;
    TfrmSelectFood picker(venue.station.sys());
    EXPECT_EQ(picker.windowTitle(), u"菜品选择"_s);
    EXPECT_EQ(picker.tvFoodType->topLevelItemCount(), 3);
    // Tree items show code and name joined by "|", and child categories sit under their top-level
    // item.
    EXPECT_EQ(picker.tvFoodType->topLevelItem(1)->child(0)->text(0), u"11|啤酒"_s);
    const QAbstractItemModel* items = picker.grdFood->model();
    QStringList headers;
    for (int c = 0; c < items->columnCount(); ++c) headers << items->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{u"代码"_s, u"菜品名称"_s, u"单位"_s, u"售价1"_s}));
    EXPECT_EQ(picker.grdFood->editTriggers(), QAbstractItemView::NoEditTriggers);

    // chooseNode takes the same "code|name" text as the tree items and reports whether such a node
    // was found.
    ASSERT_TRUE(picker.chooseNode(u"1|酒水"_s));
    EXPECT_EQ(picker.gbFoodType->title(), u"酒水"_s);
    // Choosing the parent 酒水 lists the foods of its child categories as well, beer and spirits
    // together.
    EXPECT_EQ(column(picker.grdFood, 1), (QStringList{u"青岛啤酒"_s, u"百威啤酒"_s, u"轩尼诗"_s}));
    ASSERT_TRUE(picker.chooseNode(u"12|洋酒"_s));
    // Prices are shown with two decimals in column 3.
    EXPECT_EQ(column(picker.grdFood, 3), QStringList{u"880.00"_s});
    // An empty code with 全部菜品 selects the node that lists all 4 foods.
    ASSERT_TRUE(picker.chooseNode(u"|全部菜品"_s));
    EXPECT_EQ(picker.gbFoodType->title(), u"全部菜品"_s);
    EXPECT_EQ(items->rowCount(), 4);

    // selectedFoodNo reads the food number of the current row.
    picker.grdFood->setCurrentIndex(items->index(3, 0));
    EXPECT_EQ(picker.selectedFoodNo(), u"000006"_s);
    // A double-click on a row accepts the dialog.
    emit picker.grdFood->doubleClicked(items->index(3, 1));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}
