/*
 * Drives the transfer and profit/loss edit windows through scripted operator steps on a seeded
 * database, then checks the saved lines, their total, the prompts shown and the database
 * invariants. EditStation seeds the goods, batches and bar. Driver builds a list window, hands its
 * cursor to the matching edit window, and turns each Step into clicks, grid edits or direct
 * database writes. Each Case runs on a fresh station, so no case sees another's documents.
 * ExpectInvariants runs after every case and recomputes real-time stock before comparing it with
 * the ledger.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

#include "../inventory_fixture.h"
#include "inventory/documentcursor.h"
#include "inventory/fifoallocation.h"
#include "inventory/ledger.h"
#include "inventory/realtimerecompute.h"
#include "inventory/realtimestock.h"
#include "inventory/stockarithmetic.h"
#include "inventory/ui/tfrmdiaobodanedit.h"
#include "inventory/ui/tfrmdiaobodanliebiao.h"
#include "inventory/ui/tfrmkucunpandiandanedit.h"
#include "inventory/ui/tfrmkucunpandianliebiao.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "link/db/query.h"
#include "platform/ui/dbbtnedit.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Bar 01 (in real-time stock as 1) with operator B01 周敏. Warehouse 01 holds 百威啤酒 in
// batches 11 (10 at 2.00) and 12 (20 at 3.00) and 青岛啤酒 in batch 13 (5 at 4.00);
// warehouse 02 holds 百威啤酒 in batch 14 (50 at 5.00). The bar got 10 百威啤酒 on 03-10 by a
// direct transfer.
class EditStation : public InventoryStation {
public:
    EditStation() {
        // Point 01 is the bar that the profit/loss window's holder and the ledger filter in
        // ExpectInvariants select.
        sys().PrintPointNo = u"01"_s;
        sys().CurClerkNo = u"B01"_s;
        sys().CurClerkName = u"周敏"_s;
        setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        // The last issue prices set the price of profit/loss lines: goods 1 at 12.5 and goods 2 at
        // 6, so 3 of goods 1 come to 37.50 and 3 of goods 2 to 18.00.
        exec(u"update CK_HuoPin set HP_LastOutPrice=12.5 where HP_No=1"_s);
        exec(u"update CK_HuoPin set HP_LastOutPrice=6 where HP_No=2"_s);
        exec(u"update PrintFoodSet set PFS_CangKuID=1 where PFS_No='01'"_s);
        insert(u"CK_CangKu"_s, {{"CK_No", u"02"_s}, {"CK_Name", u"酒水仓库"_s}});
        // Goods 1 in warehouse 01 totals 30, worth 80.00 (10 × 2 + 20 × 3); a transfer asking for
        // more is cut to that.
        addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
        addInboundBatch(2, 1, u"20"_s, u"3"_s, 12, u"60"_s);
        addInboundBatch(3, 2, u"5"_s, u"4"_s, 13, u"20"_s);
        // Document 4 brings batch 14 into warehouse 02 as a document line; a transfer switched to
        // the second warehouse draws on it at 5.00.
        addDocument(4, 1, 1, u"02"_s);
        addLine(1004, 4, 1, u"50"_s, u"5"_s, 14, u"250"_s);
        // This outbound document gives the bar its 10 of goods 1, which is the stock the loss
        // warning quotes and the figure that the ledger and real-time stock must agree on.
        addDocument(5, 6, kDirectionOut, QVariant(), u"01"_s, 0, u"2026-03-10"_s);  // direct transfer
        addLine(1005, 5, 1, u"10"_s, u"2"_s, QVariant(), u"20"_s);
        insert(u"FoodType"_s, {{"FT_No", u"101"_s}, {"FT_Name", u"啤酒"_s}});
        // Foods 10101 and 10102 carry interface codes 1 and 2, the goods numbers that
        // ExpectInvariants pairs them with when it reads real-time stock.
        insert(u"Food"_s, {{"FD_No", u"10101"_s}, {"FD_Name", u"百威啤酒"_s}, {"FT_No", u"101"_s},
                           {"FD_WaveInterFaceCode", u"1"_s}});
        insert(u"Food"_s, {{"FD_No", u"10102"_s}, {"FD_Name", u"青岛啤酒"_s}, {"FT_No", u"101"_s},
                           {"FD_WaveInterFaceCode", u"2"_s}});
        insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJ_ID"_s}, {"ASN_NO", 100}});
        insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJMX_ID"_s}, {"ASN_NO", 5000}});
    }

    // Every column of a document's header, lines and their draws, as one text.
    QString documentImage(int id) {
        // Each query's rows are joined value by value with '|', one row per text line; the Order
        // By clauses keep the text stable, so two images of the same data compare equal.
        QString image;
        auto dump = [&](const QString& sql) {
            SqlQuery q(db(), sql);
            // Each of the three queries takes the document id as its only parameter.
            q.bind(id).exec();
            while (q.next()) {
                const QSqlRecord r = q.record();
                for (int c = 0; c < r.count(); ++c) image += r.value(c).toString() + u'|';
                image += u'\n';
            }
        };
        dump(u"Select * From CK_DanJu Where DJ_ID=?"_s);
        dump(u"Select * From CK_DanJuMingXi Where DJ_ID=? Order By DJMX_ID"_s);
        // Draws are reached through the document's lines and ordered by line, then by batch.
        dump(u"Select C.* From CK_ChuKuMingXi C Join CK_DanJuMingXi M On M.DJMX_ID=C.DJMX_ID "
             u"Where M.DJ_ID=? Order By C.DJMX_ID,C.CKMX_PiHaoID"_s);
        return image;
    }
};

Money money(const QVariant& v) { return Money::fromVariant(v); }

// The database invariants every edit sequence must leave behind.
void ExpectInvariants(EditStation& st, const QString& what) {
    // The trace carries the case name into every failure below.
    SCOPED_TRACE(what.toStdString());
    {  // a line drawn on batches costs its draws; any other line price x quantity
        // Only document kinds 3 and 5 are checked, the kinds this test's transfer and profit/loss
        // documents use.
        SqlQuery q(st.db(), u"Select M.DJMX_ID,M.DJMX_JinE,M.DJMX_DanJia,M.DJMX_ShuLiang,M.DJMX_ChuKuGroupID,"
                            u"(Select Count(*) From CK_ChuKuMingXi C Where C.DJMX_ID=M.DJMX_ID) Draws,"
                            u"(Select Coalesce(Sum(CKMX_JinE),0) From CK_ChuKuMingXi C Where "
                            u"C.DJMX_ID=M.DJMX_ID) Drawn From CK_DanJuMingXi M Join CK_DanJu D On "
                            u"D.DJ_ID=M.DJ_ID Where D.DJ_DanJuLeiBie In (3,5)"_s);
        q.exec();
        while (q.next()) {
            // A non-null DJMX_ChuKuGroupID marks a line drawn on batches, and its amount must
            // equal its draws: 12 of goods 1 draws 10 × 2 + 2 × 3 = 26.00. Any other line must
            // equal StockAmount of price and quantity, for example 2 × 12.5 = 25.00.
            const bool drawnLine = !q.isNull(u"DJMX_ChuKuGroupID"_s);
            const Money expected = drawnLine ? q.money(u"Drawn"_s)
                                             : StockAmount(q.money(u"DJMX_DanJia"_s), q.money(u"DJMX_ShuLiang"_s));
            // Amounts compare as four-place text, so equal values held at different scales still
            // match.
            EXPECT_EQ(q.money(u"DJMX_JinE"_s).toText(4), expected.toText(4)) << "line " << q.toInt(u"DJMX_ID"_s);
        }
    }
    // Deleting a line, or all lines, must remove their draws as well.
    EXPECT_EQ(st.scalar(u"Select Count(*) From CK_ChuKuMingXi Where DJMX_ID Not In "
                        u"(Select DJMX_ID From CK_DanJuMingXi)"_s).toInt(), 0) << "draws without a line";
    {  // no batch gives more than it holds
        // Each line with a batch id is a batch, and the draws on that id across all documents must
        // not pass its quantity; batch 11, for example, gives at most 10.
        SqlQuery q(st.db(), u"Select DJMX_PiHaoID,DJMX_ShuLiang,(Select Coalesce(Sum(CKMX_ShuLiang),0) From "
                            u"CK_ChuKuMingXi C Where C.CKMX_PiHaoID=M.DJMX_PiHaoID) Drawn From CK_DanJuMingXi M "
                            u"Where DJMX_PiHaoID Is Not Null"_s);
        q.exec();
        while (q.next())
            EXPECT_LE(q.money(u"Drawn"_s), q.money(u"DJMX_ShuLiang"_s)) << "batch " << q.toInt(u"DJMX_PiHaoID"_s);
    }
    {  // after the wine service recomputes, real-time stock less today's sales is the ledger's closing
        // Real-time stock is rebuilt for the stock day of the clock's date before it is read, so
        // it reflects the documents this case wrote.
        RecomputeRealtimeStock(st.db(), ReadStockDay(st.db(), st.clock().now().date()));
        StockLedger ledger(st.sys());
        ledger.LoadPoints();
        LedgerFilter filter;
        // The ledger is narrowed to bar 01 only.
        filter.pointIndex = ledger.pointIndexOf(u"01"_s);
        ASSERT_TRUE(ledger.Query(filter));
        const TChuPinDianRec bar{u"01"_s, u"吧台"_s, u"1"_s};
        const QList<RealTimeStockRow> realtime = LoadRealTimeStock(st.sys(), &bar);
        for (const int goods : {1, 2}) {
            Money closing;
            // When several ledger rows match a goods, the last row's QM value is kept; if no row
            // matches, the closing stays zero.
            for (const LedgerRow& row : ledger.rows())
                if (row.HP_No == goods) closing = row[LedgerQty::QM];
            // Stock less what is already sold must match the closing, compared at two places.
            Money figure;
            for (const RealTimeStockRow& row : realtime)
                if (row.FD_No == (goods == 1 ? u"10101"_s : u"10102"_s))
                    figure = row.CKZXBTKC_KuCunShu - row.YiXiaoShou;
            EXPECT_EQ(figure.toText(2), closing.toText(2)) << "goods " << goods;
        }
    }
}

// Each Op is one operator action; a Step's a, b and text carry its arguments, as the trailing
// comments say.
enum class Op {
    Add,          // batch add: picker row `a`, quantity `text`
    Quantity,     // grid: line `a` to quantity `text`
    Goods,        // line `a` becomes goods `b` (drawn again / priced again)
    DeleteLine,   // line `a`, answered Yes
    DeleteAll,
    Warehouse,    // warehouse choice `a`
    Loss,         // direction "报损"
    Modify,
    Save,
    Approve,          // profit/loss: the approval button; transfer: approved elsewhere
    ApproveElsewhere, // another station approves while the window shows the document
    TryEverything,    // every changing command on an approved document: refused
    CloseCancel,      // close with unsaved changes, answer 取消: the window stays
    CloseDiscard,     // answer 否
    CloseSave,        // answer 是
    Close,            // nothing unsaved: no question
};

struct Step {
    // Arguments that are not given default to 0 and empty text, so most steps list only their op
    // and a row.
    Step(Op o, int first = 0, QString quantity = {}, int second = 0)
        : op(o), a(first), text(std::move(quantity)), b(second) {}
    Op op;
    int a;
    QString text;
    int b;
};

struct Case {
    const char* name;
    bool transfer;
    QList<Step> steps;
    int lines;               // lines of the document at the end; -1: no document
    QString amount;          // their total amount
    QStringList prompts;     // texts the operator must have seen, in order (others may come between);
                             // none listed: no text at all
};

// Drives one edit window through a case, whichever its kind.
class Driver {
public:
    // The list window is built first because the edit window takes its cursor; the driver keeps
    // both so the cursor lives as long as the window.
    Driver(EditStation& st, bool transfer) : st_(st), transfer_(transfer) {
        if (transfer) {
            transferList_ = std::make_unique<TfrmDiaoBoDanLieBiao>(st.sys(), nullptr, QString());
            // The window is held twice: as its own type for kind-specific controls, and through
            // window_ as a StockDocumentWindow for shared ones. Only window_ owns it.
            auto* w = new TfrmDiaoBoDanEdit(st.sys(), transferList_->cursor(), nullptr, QString());
            transferWindow_ = w;
            window_.reset(w);
        } else {
            lossList_ = std::make_unique<TfrmKuCunPanDianLieBiao>(st.sys(), nullptr, QString());
            auto* w = new TfrmKuCunPanDianDanEdit(st.sys(), lossList_->cursor(), nullptr, QString());
            lossWindow_ = w;
            window_.reset(w);
        }
        // Every driver starts on a new document. A transfer picks warehouse index 0; a profit/loss
        // document takes bar 01 as its holder.
        window_->btnNewClick();
        if (transfer)
            transferWindow_->cbWarehouse->setCurrentIndex(0);
        else
            lossWindow_->edtHolder->setValueByKey(u"01"_s);
    }

    StockDocumentWindow& w() { return *window_; }
    bool closed() const { return closed_; }

    void run(const Step& s) {
        // Rows of the grid model are line positions, and column 3 is the quantity column that the
        // Quantity step edits.
        QAbstractItemModel* model = window_->grdLines->model();
        switch (s.op) {
            case Op::Add:
                // runBatchAdd stands in for the picker: it sets the quantity on picker row a and
                // returns true. The step is captured by value, so the hook keeps its row and
                // quantity after run returns.
                window_->runBatchAdd = [s](TfrmPiLiangTianJiaMingXi& picker) {
                    picker.list().setQuantity(s.a, Money::fromText(s.text));
                    return true;
                };
                window_->btnAddLinesClick();
                break;
            case Op::Quantity: model->setData(model->index(s.a, 3), s.text, Qt::EditRole); break;
            case Op::Goods: changeGoods(s.a, s.b); break;
            case Op::DeleteLine:
                window_->grdLines->setCurrentIndex(model->index(s.a, 0));
                window_->btnDeleteLineClick();
                break;
            case Op::DeleteAll: window_->btnDeleteAllClick(); break;
            // Only transfer cases use this step; transferWindow_ stays null in a profit/loss
            // driver.
            case Op::Warehouse: transferWindow_->cbWarehouse->setCurrentIndex(s.a); break;
            // Index 1 of the direction box is the loss direction; index 0 is the direction a new
            // document starts in.
            case Op::Loss: window_->cbDirection->setCurrentIndex(1); break;
            case Op::Modify: window_->btnModifyClick(); break;
            case Op::Save: EXPECT_TRUE(window_->btnSaveClick()); break;
            // A transfer is approved by writing to the database and reloading the window. The
            // image taken right afterwards is what the test later requires the document still to
            // match.
            case Op::Approve:
                if (transfer_)
                    approveElsewhere(true);
                else
                    lossWindow_->btnApproveClick();
                approvedImage_ = st_.documentImage(window_->documentId());
                break;
            // There is no reload here, so the window still shows the document as unapproved, and
            // the next command must discover the approval by itself.
            case Op::ApproveElsewhere:
                approveElsewhere(false);
                approvedImage_ = st_.documentImage(window_->documentId());
                break;
            case Op::TryEverything: tryEverything(); break;
            case Op::CloseCancel:
                // The answer is queued before reject so that the save question receives it; cancel
                // must leave the window open with its changes kept.
                st_.prompter().answerNext(PromptCancel);
                window_->reject();
                EXPECT_TRUE(window_->hasUnsavedChanges()) << "still open, changes kept";
                break;
            case Op::CloseDiscard: close(PromptNo); break;
            case Op::CloseSave: close(PromptYes); break;
            case Op::Close: close(-1); break;
        }
    }

    const QString& approvedImage() const { return approvedImage_; }

private:
    // Marks the document approved by another clerk directly in CK_DanJu. With reload, the list is
    // re-read with its cursor on this document and the window loads it, and the window must then
    // show it as approved.
    void approveElsewhere(bool reload) {
        st_.exec(u"update CK_DanJu set DJ_ShenHeBiaoZhi=1, DJ_ShenHeRenNo='B09', DJ_ShenHeRen='店长' where DJ_ID=?"_s,
                 {window_->documentId()});
        if (!reload) return;
        if (transferList_) transferList_->reloadList(window_->documentId());
        if (lossList_) lossList_->reloadList(window_->documentId());
        window_->loadCurrent();
        EXPECT_TRUE(window_->isApproved());
    }

    void changeGoods(int row, int goods) {
        // Works on the saved lines, so the case must have saved first; row indexes those lines in
        // the order they load.
        SavedDocumentLines lines(st_.sys(), window_->documentId());
        StockLine line = lines.lines().at(row);
        line.HP_No = goods;
        if (transfer_) {
            // A transfer line is drawn again on warehouse 01's batches of the new goods: 3 of
            // goods 2 from batch 13 at 4.00 gives 12.00.
            RedrawLine(st_.sys(), u"01"_s, lines, line);
        } else {
            // A profit/loss line is priced again at the new goods' last issue price: 3 × 6 =
            // 18.00.
            line.DJMX_DanJia = LookUpGoods(st_.sys(), goods).HP_LastOutPrice;
            line.DJMX_JinE = StockAmount(line.DJMX_DanJia, line.DJMX_ShuLiang);
            lines.update(line);
        }
        // Reloads so that the window shows what was written behind it.
        window_->loadCurrent();
    }

    void tryEverything() {
        // The snapshot is taken before anything is tried, so the end of the method can prove that
        // nothing changed.
        const QString image = st_.documentImage(window_->documentId());
        for (QPushButton* b : {window_->btnModify, window_->btnSave, window_->btnAddLines,
                               window_->btnDeleteLine, window_->btnDeleteAll})
            if (b) {
                EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
            }
        QAbstractItemModel* model = window_->grdLines->model();
        EXPECT_FALSE(model->flags(model->index(0, 3)).testFlag(Qt::ItemIsEditable));
        // The hook would add a line if the batch add got past the approval check, and the final
        // image comparison would catch that line.
        window_->runBatchAdd = [](TfrmPiLiangTianJiaMingXi& picker) {
            picker.list().setQuantity(0, Money::fromText(u"1"_s));
            return true;
        };
        // The prompter is cleared so that exactly the five refusals below are counted, whatever
        // texts came before.
        st_.prompter().clear();
        window_->btnModifyClick();
        EXPECT_FALSE(window_->btnSaveClick());
        window_->btnAddLinesClick();
        window_->grdLines->setCurrentIndex(model->index(0, 0));
        window_->btnDeleteLineClick();
        window_->btnDeleteAllClick();
        // Modify, Save, Add lines, Delete line and Delete all must each show the refusal once,
        // which makes five texts in all.
        EXPECT_EQ(st_.prompter().texts, QStringList(5, u"单据已审核,不能修改!"_s));
        // Grid edits on the quantity column and on column 6 must be rejected by the model.
        EXPECT_FALSE(model->setData(model->index(0, 3), u"1"_s, Qt::EditRole));
        EXPECT_FALSE(model->setData(model->index(0, 6), u"改"_s, Qt::EditRole));
        EXPECT_EQ(st_.documentImage(window_->documentId()), image);
    }

    void close(int answer) {
        // The save question is counted before and after closing. With an answer queued, exactly
        // one more must appear; with -1, none may appear, because nothing is unsaved.
        const int asked = static_cast<int>(st_.prompter().texts.count(u"单据已修改,是否保存?"_s));
        if (answer >= 0) st_.prompter().answerNext(answer);
        window_->reject();
        const int now = static_cast<int>(st_.prompter().texts.count(u"单据已修改,是否保存?"_s));
        EXPECT_EQ(now, answer >= 0 ? asked + 1 : asked);
        closed_ = true;
    }

    EditStation& st_;
    bool transfer_;
    std::unique_ptr<TfrmDiaoBoDanLieBiao> transferList_;
    std::unique_ptr<TfrmKuCunPanDianLieBiao> lossList_;
    // Declared after the list windows, so it is destroyed before the list whose cursor it uses.
    std::unique_ptr<StockDocumentWindow> window_;
    TfrmDiaoBoDanEdit* transferWindow_ = nullptr;
    TfrmKuCunPanDianDanEdit* lossWindow_ = nullptr;
    QString approvedImage_;
    bool closed_ = false;
};

const QString kApprovedText = u"单据已审核,不能修改!"_s;
const QString kAskSave = u"单据已修改,是否保存?"_s;

}  // namespace

// Deleting a line asks first; the driver answers yes.
const QString kAskDelete = u"是否确认删除?"_s;

// Each case runs on its own EditStation and must end with the window closed. The document the
// window last showed is then checked for its line count, total, prompts and invariants.
TEST(StockDocumentEdits, EditSequencesLeaveTheDatabaseRight) {
    using O = Op;
    // Worked totals: 4 of goods 1, then 12, draws 10 × 2 + 2 × 3 = 26.00; 500 or 40 is cut to 30,
    // which is 80.00; 4 from warehouse 01 is 8.00; profit/loss gives 2 × 12.5 = 25.00 and 15 ×
    // 12.5 = 187.50.
    const QList<Case> cases = {
        // Transfers: every quantity is drawn on the warehouse's batches.
        {"transfer: add, quantity up across two batches", true,
         {{O::Add, 0, u"4"_s}, {O::Quantity, 0, u"12"_s}, {O::Save}, {O::Close}}, 1, u"26.00"_s, {}},
        {"transfer: quantity down after the save frees the batch", true,
         {{O::Add, 0, u"12"_s}, {O::Save}, {O::Quantity, 0, u"5"_s}, {O::Close}}, 2, u"16.00"_s, {}},
        {"transfer: more than the warehouse holds is cut, and said", true,
         {{O::Add, 0, u"500"_s}, {O::Save}, {O::Close}}, 2, u"80.00"_s,
         {u"百威啤酒的出库数量大于现有库存: 现有 30.00, 已按 30.00 添加"_s}},
        {"transfer: quantity up beyond the stock is cut to it", true,
         {{O::Add, 0, u"4"_s}, {O::Save}, {O::Quantity, 0, u"40"_s}, {O::Close}}, 1, u"80.00"_s,
         {u"百威啤酒的出库数量大于现有库存: 现有 30.00, 已按 30.00 修改"_s}},
        // No window lets staff change a line's goods: these two rows give a saved line other
        // goods through the document layer (RedrawLine; the test's own pricing) and check
        // that the window shows and keeps the result.
        {"transfer: a line given other goods by RedrawLine is drawn on their batches", true,
         {{O::Add, 0, u"3"_s}, {O::Save}, {O::Goods, 0, {}, 2}, {O::Close}}, 1, u"12.00"_s, {}},
        {"transfer: delete a line, then all", true,
         {{O::Add, 0, u"12"_s}, {O::Save}, {O::DeleteLine, 0}, {O::DeleteAll}, {O::Close}}, 0, u"0.00"_s, {kAskDelete}},
        {"transfer: a new warehouse draws the lines again, before and after the save", true,
         {{O::Add, 0, u"4"_s}, {O::Warehouse, 1}, {O::Save}, {O::Modify}, {O::Warehouse, 0}, {O::Save},
          {O::Close}},
         1, u"8.00"_s, {}},
        {"transfer: approved elsewhere, every command refused", true,
         {{O::Add, 0, u"4"_s}, {O::Save}, {O::Approve}, {O::TryEverything}, {O::Close}}, 1, u"8.00"_s,
         QStringList(5, kApprovedText)},
        {"transfer: approved by another station while shown", true,
         {{O::Add, 0, u"4"_s}, {O::Save}, {O::ApproveElsewhere}, {O::Quantity, 0, u"6"_s},
          {O::TryEverything}, {O::Close}},
         1, u"8.00"_s, {kApprovedText}},
        {"transfer: closing unsaved, 取消 stays and 否 discards", true,
         {{O::Add, 0, u"4"_s}, {O::CloseCancel}, {O::CloseDiscard}}, -1, {}, {kAskSave, kAskSave}},
        {"transfer: closing unsaved, 是 saves", true, {{O::Add, 0, u"4"_s}, {O::CloseSave}}, 1, u"8.00"_s,
         {kAskSave}},
        {"transfer: unsaved header change of a saved document", true,
         {{O::Add, 0, u"4"_s}, {O::Save}, {O::Modify}, {O::Warehouse, 1}, {O::CloseDiscard}}, 1, u"8.00"_s,
         {kAskSave}},
        // Profit and loss: lines at the last issue price, approval in the window.
        {"profit/loss: add, quantity up and down", false,
         {{O::Add, 0, u"3"_s}, {O::Quantity, 0, u"4"_s}, {O::Save}, {O::Quantity, 0, u"2"_s}, {O::Close}}, 1,
         u"25.00"_s, {}},
        {"profit/loss: a line given other goods, priced by the test, keeps the totals", false,
         {{O::Add, 0, u"3"_s}, {O::Save}, {O::Goods, 0, {}, 2}, {O::Close}}, 1, u"18.00"_s, {}},
        {"profit/loss: a loss above the bar's stock is saved after a warning", false,
         {{O::Loss}, {O::Add, 0, u"15"_s}, {O::Save}, {O::Close}}, 1, u"187.50"_s,
         {u"百威啤酒的报损数量大于现有库存:10.00!"_s}},
        {"profit/loss: delete a line", false,
         {{O::Add, 0, u"3"_s}, {O::Add, 1, u"2"_s}, {O::Save}, {O::DeleteLine, 0}, {O::Close}}, 1, u"12.00"_s, {kAskDelete}},
        {"profit/loss: approved here, every command refused", false,
         {{O::Add, 0, u"3"_s}, {O::Save}, {O::Approve}, {O::TryEverything}, {O::Close}}, 1, u"37.50"_s,
         QStringList(5, kApprovedText)},
        {"profit/loss: approved by another station while shown", false,
         {{O::Add, 0, u"3"_s}, {O::Save}, {O::ApproveElsewhere}, {O::Add, 1, u"2"_s}, {O::TryEverything},
          {O::Close}},
         1, u"37.50"_s, {kApprovedText}},
        {"profit/loss: closing unsaved, 取消 stays and 否 discards", false,
         {{O::Add, 0, u"3"_s}, {O::CloseCancel}, {O::CloseDiscard}}, -1, {}, {kAskSave, kAskSave}},
        {"profit/loss: closing unsaved, 是 saves", false, {{O::Add, 0, u"3"_s}, {O::CloseSave}}, 1,
         u"37.50"_s, {kAskSave}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditStation st;
        // The document count is taken before the driver starts, for cases that must save nothing.
        const int before = st.scalar(u"Select Count(*) From CK_DanJu"_s).toInt();
        Driver driver(st, c.transfer);
        for (const Step& step : c.steps) driver.run(step);
        ASSERT_TRUE(driver.closed());
        // The id is read from the window after it has closed; any case that expects a document
        // needs it to be positive.
        const int id = driver.w().documentId();
        if (c.lines < 0) {
            EXPECT_EQ(st.scalar(u"Select Count(*) From CK_DanJu"_s).toInt(), before);
        } else {
            ASSERT_GT(id, 0);
            EXPECT_EQ(st.scalar(u"Select Count(*) From CK_DanJuMingXi Where DJ_ID=?"_s, {id}).toInt(), c.lines);
            EXPECT_EQ(money(st.scalar(u"Select Coalesce(Sum(DJMX_JinE),0) From CK_DanJuMingXi Where DJ_ID=?"_s,
                                      {id}))
                          .toText(2),
                      c.amount);
        }
        // An empty prompt list demands that no text was shown at all.
        if (c.prompts.isEmpty()) {
            EXPECT_EQ(st.prompter().texts, QStringList());
        }
        // Listed prompts must appear in order: each search starts just past the previous match, so
        // other texts may fall between them, and the first prompt not found ends the search.
        qsizetype at = 0;
        for (const QString& text : c.prompts) {
            at = st.prompter().texts.indexOf(text, at);
            EXPECT_GE(at, 0) << text.toStdString();
            if (at < 0) break;
            ++at;
        }
        // Only cases with an approval step leave an image, and the document must still match it
        // after the close.
        if (!driver.approvedImage().isEmpty()) {
            EXPECT_EQ(st.documentImage(id), driver.approvedImage()) << "approved document changed";
        }
        // Invariants run last, after a close that may have saved.
        ExpectInvariants(st, QString::fromUtf8(c.name));
    }
}

// "&A.新增" after walking onto an older "退拨" / "报损" document starts on the business day in
// the first direction.
TEST(StockDocumentEdits, NewDocumentStartsOnTheBusinessDayInTheFirstDirection) {
    // Both kinds run, each with a document in the second direction loaded before New is pressed.
    for (const bool transfer : {true, false}) {
        EditStation st;
        // Document 60, of kind 3 or 5 in the back direction and dated away from the business day,
        // is the only one in the list, so New must reset both the date and the direction.
        st.addDocument(60, transfer ? 3 : 5, kDirectionBack, u"01"_s, transfer ? QVariant(u"01"_s) : QVariant(),
                       0, u"2026-12-12"_s);
        Driver driver(st, transfer);
        StockDocumentWindow& w = driver.w();
        w.loadCurrent();  // the list's cursor stands on the only document
        ASSERT_EQ(w.documentId(), 60) << transfer;
        EXPECT_EQ(w.cbDirection->currentIndex(), 1);
        // New must take the business day from the system date, take its direction from index 0 and
        // leave nothing unsaved.
        w.btnNewClick();
        EXPECT_EQ(w.dtpDate->date(), QDate(2026, 3, 14)) << transfer;
        EXPECT_EQ(w.cbDirection->currentText(), transfer ? u"拨出"_s : u"报盈"_s);
        EXPECT_FALSE(w.hasUnsavedChanges());
    }
}
