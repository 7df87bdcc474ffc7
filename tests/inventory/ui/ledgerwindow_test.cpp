/*
 * Drives the stock-ledger window through its handler methods over a venue with three goods. The
 * fixture replaces the goods picker, category picker, export file chooser and print preview with
 * seams. These return goodsAnswer, categoryAnswer and exportAnswer and record the printed row
 * count, so a test sets an answer before triggering the action that asks for it. The grid stays
 * empty until btnQueryClick runs, so each test queries before reading rows. shownGoods lists the
 * goods numbers in display order.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "../ledgervenue_fixture.h"
#include "../ledgerxlsx_fixture.h"
#include "inventory/ui/ledgergrid.h"
#include "inventory/ui/ledgerheaderview.h"
#include "inventory/ui/ledgermodel.h"
#include "inventory/ui/tfrmbataijinxiaocun.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

class LedgerWindow : public LedgerVenue {
protected:
    void SetUp() override {
        LedgerVenue::SetUp();
        // Goods 1 gets two documents, goods 2 one at bar 03 and goods 3 one, plus one order for
        // F001; the export test expects column 18 to total 16 + 3 + 20 over these rows.
        document(3, 1, u"2026-03-01"_s, u"01"_s, 1, 12);
        document(3, 1, u"2026-03-14"_s, u"01"_s, 1, 6);
        document(3, 1, u"2026-03-02"_s, u"03"_s, 2, 3);
        document(3, 1, u"2026-03-03"_s, u"01"_s, 3, 20);
        order(u"F001"_s, 2, u"N"_s, u"01"_s);
        // The lambdas capture this and read the answers only when called, so changing an answer
        // between clicks changes what the next dialog returns. The fixture must therefore outlive
        // the window.
        seams.pickGoods = [this](QWidget*) { return goodsAnswer; };
        seams.pickCategory = [this](QWidget*) { return categoryAnswer; };
        seams.chooseExportFile = [this](QWidget*) { return exportAnswer; };
        seams.printPreview = [this](const StockLedger& l, QWidget*) { printed = l.rows().size(); };
    }

    QList<int> shownGoods(const TfrmBaTaiJinXiaoCun& w) const {
        QList<int> goods;
        const LedgerModel* model = w.grdLedger()->model();
        // Column 0 holds zero-padded text such as 00001, which toInt turns into 1.
        for (int r = 0; r < model->rowCount(); ++r) goods << model->index(r, 0).data().toString().toInt();
        return goods;
    }

    LedgerWindowSeams seams;
    std::optional<LedgerGoodsChoice> goodsAnswer;
    std::optional<LedgerCategoryChoice> categoryAnswer;
    QString exportAnswer;
    // Stays -1 until the print preview seam is reached, then holds the number of ledger rows it
    // was given.
    qsizetype printed = -1;
};

TEST_F(LedgerWindow, OpensOnTheBusinessDayForAllBars) {
    TfrmBaTaiJinXiaoCun w(s.sys(), seams);
    EXPECT_EQ(w.windowTitle(), u"吧台进销存"_s);
    // One entry for all points plus the two bars.
    ASSERT_EQ(w.cbPoint()->count(), 3);
    EXPECT_EQ(w.cbPoint()->itemText(0), u"(全部出品点)"_s);
    EXPECT_EQ(w.cbPoint()->itemText(2), u"二楼吧台"_s);
    EXPECT_EQ(w.cbPoint()->currentIndex(), 0);
    EXPECT_TRUE(w.rbDay()->isChecked());
    // Both ends start on the same day, so the default query covers a single day.
    EXPECT_EQ(TfrmBaTaiJinXiaoCun::DateText(*w.edtFrom()), u"2026-03-13"_s);
    EXPECT_EQ(TfrmBaTaiJinXiaoCun::DateText(*w.edtTo()), u"2026-03-13"_s);
    EXPECT_EQ(w.btnPrint()->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(w.actPrint()->text(), u"打印(&P)"_s);
    EXPECT_EQ(w.actExport()->text(), u"导出为Excel文档(&E)"_s);

    w.btnQueryClick();
    EXPECT_EQ(shownGoods(w), (QList<int>{1, 2, 3}));
    LedgerTableView* table = w.grdLedger()->table();
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), u"00001"_s);
    EXPECT_EQ(table->model()->index(0, 18).data().toString(), u"16"_s);
    EXPECT_EQ(table->model()->index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    // The frozen view shows the first five columns and nothing else.
    for (int c = 0; c < LedgerColumns().size(); ++c)
        EXPECT_EQ(table->frozenView()->isColumnHidden(c), c >= kLedgerFrozenColumns) << c;
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    // Sharing one selection model keeps a selected row highlighted in both the frozen and the
    // scrolling part.
    EXPECT_EQ(table->frozenView()->selectionModel(), table->selectionModel());
}

TEST_F(LedgerWindow, TitleButtonsSortAscendingThenDescending) {
    TfrmBaTaiJinXiaoCun w(s.sys(), seams);
    w.btnQueryClick();
    LedgerHeaderView* titles = w.grdLedger()->table()->titles();
    Q_EMIT titles->sectionClicked(5);  // "期初|数量"
    EXPECT_EQ(shownGoods(w), (QList<int>{2, 1, 3}));
    // A second click on the same section reverses the order.
    Q_EMIT titles->sectionClicked(5);
    EXPECT_EQ(shownGoods(w), (QList<int>{3, 1, 2}));
    // A click on a different section starts a fresh ascending sort, here by goods number.
    Q_EMIT w.grdLedger()->table()->frozenTitles()->sectionClicked(0);  // "货号" in the frozen part
    EXPECT_EQ(shownGoods(w), (QList<int>{1, 2, 3}));
}

TEST_F(LedgerWindow, PickersFilterAndResetClearsThem) {
    TfrmBaTaiJinXiaoCun w(s.sys(), seams);
    // Category 01 leaves goods 1 and 2; the goods pick then narrows the result to goods 2, so both
    // filters apply together.
    categoryAnswer = LedgerCategoryChoice{u"01"_s, u"..\\酒水\\啤酒"_s};
    w.btnCategoryClick();
    EXPECT_EQ(w.edtCategory()->text(), u"..\\酒水\\啤酒"_s);
    w.btnQueryClick();
    EXPECT_EQ(shownGoods(w), (QList<int>{1, 2}));

    goodsAnswer = LedgerGoodsChoice{2, u"芝华士"_s};
    w.btnGoodsClick();
    EXPECT_EQ(w.edtGoods()->text(), u"芝华士"_s);
    w.btnQueryClick();
    EXPECT_EQ(shownGoods(w), (QList<int>{2}));

    goodsAnswer.reset();  // a cancelled picker changes nothing
    w.btnGoodsClick();
    EXPECT_EQ(w.edtGoods()->text(), u"芝华士"_s);

    // The start date is moved by hand so the test can check that reset puts it back to the default
    // as well as clearing both pickers.
    w.edtFrom()->setDate(QDate(2026, 1, 1));
    w.btnResetClick();
    EXPECT_TRUE(w.edtGoods()->text().isEmpty());
    EXPECT_TRUE(w.edtCategory()->text().isEmpty());
    EXPECT_EQ(TfrmBaTaiJinXiaoCun::DateText(*w.edtFrom()), u"2026-03-13"_s);
    w.btnQueryClick();
    EXPECT_EQ(shownGoods(w), (QList<int>{1, 2, 3}));
}

TEST_F(LedgerWindow, HistoryWithABlankDateIsRefused) {
    TfrmBaTaiJinXiaoCun w(s.sys(), seams);
    w.btnQueryClick();
    // Choosing history makes the start date editable. The refused query shows one prompt and
    // leaves the earlier grid in place.
    w.rbHistory()->setChecked(true);
    EXPECT_TRUE(w.edtFrom()->isEnabled());
    w.edtFrom()->setDate(w.edtFrom()->minimumDate());  // the blank
    w.btnQueryClick();
    EXPECT_EQ(s.prompter().texts, QStringList{u"请输入起始日期!"_s});
    EXPECT_EQ(shownGoods(w), (QList<int>{1, 2, 3}));  // the previous result stays
}

TEST_F(LedgerWindow, ExportAppliesTheXlsxRuleAndPrintGetsTheRows) {
    TfrmBaTaiJinXiaoCun w(s.sys(), seams);
    w.btnQueryClick();
    QTemporaryDir dir;
    // An empty answer stands for a cancelled file dialog.
    exportAnswer.clear();
    w.actExport()->trigger();  // cancelled: nothing written
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The extension check is case-sensitive, so stock.XLSX gets .xlsx appended and no file with
    // the typed name appears.
    exportAnswer = dir.filePath(u"stock.XLSX"_s);
    w.actExport()->trigger();
    const QString written = dir.filePath(u"stock.XLSX.xlsx"_s);
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(exportAnswer));
    EXPECT_EQ(s.prompter().texts, QStringList{u"已导出到 "_s + written});  // where it went, in words
    s.prompter().clear();
    const QJsonArray rows = ReadWorkbook(written)[u"rows"_s].toArray();
    // Two title rows, three goods and one sum row; the group title sits in row 0 and its sub-title
    // in row 1 of column 5.
    ASSERT_EQ(rows.size(), 2 + 3 + 1);
    EXPECT_EQ(rows[1].toArray()[5].toString(), u"数量"_s);
    EXPECT_EQ(rows[0].toArray()[5].toString(), u"期初"_s);
    EXPECT_EQ(rows[5].toArray()[18].toDouble(), 16.0 + 3 + 20);

    // A path inside a missing folder yields exactly one prompt, starting with the save-failure
    // text.
    exportAnswer = dir.filePath(u"no-such-folder/stock.xlsx"_s);
    w.actExport()->trigger();
    ASSERT_EQ(s.prompter().texts.size(), 1);
    EXPECT_TRUE(s.prompter().texts.at(0).startsWith(u"文件保存失败"_s));

    // Print hands the whole ledger to the preview seam.
    w.actPrint()->trigger();
    EXPECT_EQ(printed, 3);
}

// A picture of the window (its real size and 1024x768) for the docs when
// SERVORA_SCREENSHOT_DIR names a folder; always into the test's own folder.
TEST_F(LedgerWindow, Screenshot) {
    // Goods 5 to 30 each get one document on day 1 + g % 9 with quantity g % 7 + 1, e.g. goods 5
    // on day 6 with 6. This gives enough rows to fill the picture.
    for (int g = 5; g <= 30; ++g) {
        goods(g, u"货品%1"_s.arg(g), u"02"_s);
        document(3, 1, u"2026-03-0%1"_s.arg(1 + g % 9), u"01"_s, g, g % 7 + 1);
    }
    TfrmBaTaiJinXiaoCun w(s.sys(), seams);
    w.btnQueryClick();
    const QByteArray env = qgetenv("SERVORA_SCREENSHOT_DIR");
    // Falls back to the working directory when the variable is unset.
    const QString dir = env.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(env);
    w.show();
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(u"stock-ledger.png"_s)));
    // The second picture is taken at 1024x768 after scrolling right.
    w.resize(1024, 768);
    w.grdLedger()->table()->horizontalScrollBar()->setValue(200);  // frozen columns stay
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(u"stock-ledger-1024.png"_s)));
}

}  // namespace
