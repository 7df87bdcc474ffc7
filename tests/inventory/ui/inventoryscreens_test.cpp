/*
 * Builds each stock window for bar 01 of the demo venue, checks it against the counter-screen
 * rules and saves a screenshot under the window's name. The fixture loads the demo venue and the
 * system parameters for each test, then sets the point and the clerk that the windows read. The
 * two document cursors re-read their lists through lambdas on the fixture's station. Each edit
 * window reloads its cursor before taking it, then loads the cursor's current document.
 */
#include <gtest/gtest.h>

#include <QTableView>
#include <functional>
#include <memory>

#include "admin/democommands.h"
#include "inventory/documentcursor.h"
#include "inventory/documentstore.h"
#include "inventory/realtimestock.h"
#include "inventory/stockdocument.h"
#include "inventory/ui/stockdocumentpicker.h"
#include "inventory/ui/tfrmbataijinxiaocun.h"
#include "inventory/ui/tfrmdiaobodanedit.h"
#include "inventory/ui/tfrmdiaobodanliebiao.h"
#include "inventory/ui/tfrmkucunpandiandanedit.h"
#include "inventory/ui/tfrmkucunpandianliebiao.h"
#include "inventory/ui/tfrmmodifykejiecunjiu.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "inventory/ui/tfrmselectwave.h"
#include "inventory/ui/tfrmshishikucun.h"
#include "inventory/ui/tfrmxuanzehuopinleibie.h"
#include "link/db/dberror.h"
#include "link/net/wineserviceclient.h"
#include "startup/stationconfig.h"
#include "support/teststation.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// The stock windows of the bar "01" on the demo venue, with its documents, goods and bars.
class InventoryScreens : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            admin::LoadDemoVenue(station.db(), station.clock().now(), station.sys().Scrambler);
            LoadSystemParams(station.sys());
        } catch (const DbError& e) {
            // A database error while loading becomes a fatal failure in SetUp, which keeps the
            // test body from running.
            FAIL() << e.text().toStdString();
        }
        station.sys().PrintPointNo = u"01"_s;
        station.sys().CurClerkNo = u"B01"_s;
        station.sys().CurClerkName = u"周敏"_s;
    }
    TestStation station;
    // Declared after station, so the station already exists when the client and the cursors are
    // built from it.
    WineServiceClient wine{station.sys()};
    // The lambdas capture this, so each reload reads this station's current database.
    DocumentListCursor transfers{[this] { return LoadTransferDocuments(station.sys()); }};
    DocumentListCursor profitLoss{[this] { return LoadProfitLossDocuments(station.sys()); }};
};

}  // namespace

// Every stock window at 1024 x 768 as the counter shows it: each button, box, drop-down,
// row, tree item, calendar cell and scroll bar takes a finger, and the window lies inside
// the screen.
TEST_F(InventoryScreens, EveryWindowFitsTheCounterByFinger) {
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Each entry pairs the screenshot name with a factory. Windows are built one at a time in the
    // loop below, so each factory runs only after the previous window has closed.
    const std::pair<QString, Make> windows[] = {
        {u"inventory-transfer-list"_s, [&] { return std::make_unique<TfrmDiaoBoDanLieBiao>(station.sys(), nullptr, u"金樽KTV"_s); }},
        {u"inventory-transfer-edit"_s, [&] {
             transfers.reload();
             auto w = std::make_unique<TfrmDiaoBoDanEdit>(station.sys(), transfers, nullptr, u"金樽KTV"_s);
             w->loadCurrent();
             return w;
         }},
        {u"inventory-profitloss-list"_s, [&] { return std::make_unique<TfrmKuCunPanDianLieBiao>(station.sys(), nullptr, u"金樽KTV"_s); }},
        {u"inventory-profitloss-edit"_s, [&] {
             profitLoss.reload();
             auto w = std::make_unique<TfrmKuCunPanDianDanEdit>(station.sys(), profitLoss, nullptr, u"金樽KTV"_s);
             w->loadCurrent();
             return w;
         }},
        {u"inventory-batch-add"_s, [&] {
             auto w = std::make_unique<TfrmPiLiangTianJiaMingXi>(station.sys());
             // The batch picker is given its holder, warehouse 01, before it is checked.
             w->setup(u"01"_s, HolderKind::Warehouse, u"总仓库"_s);
             return w;
         }},
        {u"inventory-category-picker"_s, [&] { return std::make_unique<TfrmXuanZeHuoPinLeiBie>(station.sys()); }},
        {u"inventory-goods-picker"_s, [&] { return std::make_unique<TfrmSelectWave>(station.sys()); }},
        {u"stock-ledger"_s, [&] { return std::make_unique<TfrmBaTaiJinXiaoCun>(station.sys(), LedgerWindowSeams{}); }},
        {u"realtime-stock"_s, [&] { return std::make_unique<TfrmShiShiKuCun>(station.sys(), wine); }},
        {u"realtime-stock-modify"_s, [&] {
             return std::make_unique<TfrmModifyKeJieCunJiu>(station.sys(), TChuPinDianRec{u"01"_s, u"一楼吧台"_s, u"01"_s},
                                                            u"10201"_s);
         }},
        {u"inventory-document-picker"_s, [&] {
             return std::make_unique<StockDocumentPicker>(station.sys(), u"调拨单"_s, LoadTransferDocuments, u"退拨"_s);
         }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> window;
        try {
            // A database error while building one window is recorded, and the loop moves on so the
            // remaining windows are still checked.
            window = make();
        } catch (const DbError& e) {
            ADD_FAILURE() << e.text().toStdString();
            continue;
        }
        // CounterScreenProblems lists each rule the window breaks; an empty list passes.
        EXPECT_EQ(CounterScreenProblems(*window), QStringList());
        SaveScreenshot(*window, name);
        // Each window is closed after its screenshot, before the next one is built.
        window->close();
    }
}
