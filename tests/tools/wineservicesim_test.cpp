#include <gtest/gtest.h>

#include <QTcpServer>

#include "link/net/fakewineservice_fixture.h"
#include "link/net/wineserviceclient.h"
#include "link/db/sysset.h"
#include "sim/wineservicesim.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

// The station's link against the simulated service in each of its modes.
class WineServiceSimTest : public ::testing::Test {
protected:
    // Starts the service on a free port of 127.0.0.1 and points the station at it.
    std::unique_ptr<sim::WineServiceSim> start(sim::WineServiceConfig config) {
        // Port 0 lets the service bind any free port, which port() then reports. EXPECT is used
        // rather than ASSERT because gtest's ASSERT macros only work in functions returning void.
        config.port = 0;
        auto service = std::make_unique<sim::WineServiceSim>(config);
        EXPECT_TRUE(service->start());
        station.sys().DbHost = u"127.0.0.1"_s;
        station.sys().WineServicePort = service->port();
        return service;
    }
    // Created on first use from the station settings, so it must come after start(). The
    // connection counts every handled frame in handled.
    WineServiceClient& client() {
        if (!client_) {
            client_ = std::make_unique<WineServiceClient>(station.sys());
            client_->setRecalcWindow(&window);
            QObject::connect(client_.get(), &WineServiceClient::frameHandled, client_.get(),
                             [this](int) { ++handled; });
        }
        return *client_;
    }

    // A file-backed station, so the service can open the same database through databasePath().
    TestStation station{TestStation::Storage::File};
    RecordingRecalcWindow window;
    int handled = 0;
    std::unique_ptr<WineServiceClient> client_;
};

TEST_F(WineServiceSimTest, AnswersInEveryMode) {
    struct Case {
        const char* what;
        sim::WineServiceConfig config;
        int frames;
        QStringList prompts;
    };
    // Builds a default configuration and lets the given lambda change the fields for one case.
    auto with = [](auto change) {
        sim::WineServiceConfig c;
        change(c);
        return c;
    };
    const QList<Case> cases = {
        {"success", {}, 1, {u"重新计算成功！"_s}},
        {"failure with a reason", with([](auto& c) { c.fail = true; c.failureReason = u"盘点未结束"_s; }), 1,
         {u"重新计算失败:盘点未结束"_s}},
        {"failure without a reason", with([](auto& c) { c.fail = true; }), 1, {u"重新计算失败!"_s}},
        {"split", with([](auto& c) { c.split = true; }), 1, {u"重新计算成功！"_s}},
        {"twice at once", with([](auto& c) { c.twice = true; }), 2,
         {u"重新计算成功！"_s, u"重新计算成功！"_s}},
        {"delayed", with([](auto& c) { c.delayMs = 200; }), 1, {u"重新计算成功！"_s}},
    };
    // Each case gets a new service, cleared counters and prompts, and a new client aimed at the
    // new port.
    for (const Case& c : cases) {
        auto service = start(c.config);
        handled = 0;
        station.prompter().clear();
        client_.reset();
        ASSERT_EQ(client().RequestRecalc(), WineServiceClient::Ready::Connected) << c.what;
        ASSERT_TRUE(WaitUntil([&] { return handled >= c.frames; })) << c.what;
        // After the expected frames arrive, 50 ms more lets any extra frame show up before the
        // exact count is checked. With twice set, one request must give two frames and two
        // prompts.
        WaitMs(50);
        EXPECT_EQ(handled, c.frames) << c.what;
        EXPECT_EQ(station.prompter().texts, c.prompts) << c.what;
        EXPECT_FALSE(client().awaitingRecalc()) << c.what;
        // A split, delayed or doubled reply must still come from a single request.
        EXPECT_EQ(service->requests(), 1) << c.what;
    }
}

TEST_F(WineServiceSimTest, BadCheckByteAndClosedConnectionEndAsFailures) {
    // A one-second reply timeout keeps the failing cases short, well inside the 4000 ms wait
    // below.
    station.sys().WineReplyTimeoutSeconds = 1;
    // false sends a reply with a bad check byte and true closes the connection instead. Both must
    // end the wait with no handled frame and the plain failure prompt.
    for (const bool closeInstead : {false, true}) {
        sim::WineServiceConfig config;
        config.badCheck = !closeInstead;
        config.closeInstead = closeInstead;
        auto service = start(config);
        client_.reset();
        station.prompter().clear();
        ASSERT_EQ(client().RequestRecalc(), WineServiceClient::Ready::Connected);
        ASSERT_TRUE(WaitUntil([&] { return !client().awaitingRecalc(); }, 4000)) << closeInstead;
        EXPECT_EQ(handled, 0);
        EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算失败!"_s});
    }
}

// The stock at the start of business is the bar ledger's figure for the business day before
// the day's sales: snapshot in force + every open document up to today (approved or not) +
// forfeited wine; the day's sales stay for the real-time list to take off.
TEST_F(WineServiceSimTest, RecomputesTheBarsStockAtTheStartOfBusiness) {
    station.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
    // The carry-forward date picks the snapshot in force, 30, so the older snapshot's 99 is left
    // out.
    station.insert(u"CK_CanShu"_s, {{"CKCS_Name", u"结转日期"_s}, {"CKCS_Value", u"2026-03-01"_s}});
    // PFS_CangKuID ties print set 01 to 4, the PFS_No under which the results are read below.
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}, {"PFS_CangKuID", 4}});
    // FD_WaveInterFaceCode links food 10101 to goods 1 and food 10102 to goods 2. Food 20101 has
    // none, which is why the table ends with two rows.
    station.insert(u"Food"_s, {{"FD_No", u"10101"_s}, {"FD_Name", u"百威啤酒"_s}, {"FD_WaveInterFaceCode", u"1"_s}});
    station.insert(u"Food"_s, {{"FD_No", u"10102"_s}, {"FD_Name", u"青岛纯生"_s}, {"FD_WaveInterFaceCode", u"2"_s}});
    station.insert(u"Food"_s, {{"FD_No", u"20101"_s}, {"FD_Name", u"大果盘"_s}});
    for (const char16_t* goods : {u"1", u"2"})
        station.insert(u"CK_HuoPin"_s, {{"HP_No", QString::fromUtf16(goods)}, {"HP_Name", u"酒"_s}});
    // Bar snapshots: an old one and the one in force.
    const QList<std::pair<QString, int>> snapshots = {{u"2026-02-28"_s, 99}, {u"2026-03-01"_s, 30}};
    for (const auto& [day, qty] : snapshots)
        station.insert(u"CK_KuCunJieZhuan"_s, {{"HP_No", 1}, {"CK_No", u"01"_s}, {"KCJZ_ChangKuLeiBie", 1},
                                               {"KCJZ_JieZhuanRiQi", day}, {"KCJZ_KuCunShuLiang", qty}});
    auto document = [&](int id, int kind, int direction, int approved, int carried, const QString& date) {
        station.insert(u"CK_DanJu"_s, {{"DJ_ID", id}, {"DJ_No", QString(u"D"_s + QString::number(id))},
                                       {"DJ_DanJuLeiBie", kind}, {"DJ_FangXiang", direction},
                                       {"DJ_ChuPinDianNo", u"01"_s}, {"DJ_ShenHeBiaoZhi", approved},
                                       {"DJ_JieZhuanBiaoZhi", carried}, {"DJ_DanJuRiQi", date}});
    };
    auto line = [&](int id, int documentId, int goods, int qty) {
        station.insert(u"CK_DanJuMingXi"_s, {{"DJMX_ID", id}, {"DJ_ID", documentId}, {"HP_No", goods},
                                             {"DJMX_ShuLiang", qty}});
    };
    document(1, 3, 1, 1, 0, u"2026-03-10"_s);  // approved transfer in: +24, +12
    line(1, 1, 1, 24);
    line(2, 1, 2, 12);
    document(2, 5, -1, 1, 0, u"2026-03-11"_s);  // approved breakage: -2
    line(3, 2, 1, 2);
    document(3, 3, 1, 0, 0, u"2026-03-12"_s);  // not approved yet, counts all the same: +100
    line(4, 3, 1, 100);
    document(4, 3, 1, 1, 1, u"2026-03-02"_s);  // carried forward: in the snapshot already
    line(5, 4, 1, 1000);
    document(5, 4, -1, 1, 0, u"2026-03-13"_s);  // yesterday's sales issue: -7
    line(6, 5, 1, 7);
    document(6, 3, 1, 0, 0, u"2026-03-14"_s);  // today's transfer in: +5
    line(7, 6, 1, 5);
    // Forfeited wine not yet carried forward (SWC_JieZhuanBiaoZhi 0) adds its 2 to food 10101's
    // figure.
    station.insert(u"StoredWineChongGong"_s, {{"SWC_FoodNo", u"10101"_s}, {"SWC_Quantity", 2},
                                              {"SWC_PrintSetNo", u"01"_s}, {"SWC_TheDate", u"2026-03-12"_s},
                                              {"SWC_JieZhuanBiaoZhi", 0}});
    // Today's sale of 3 stays out of the figure: the real-time list takes it off.
    station.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"MT_Date", u"2026-03-14"_s}});
    station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"FD_No", u"10101"_s}, {"F_Quantity", 3}, {"F_Flag", u"N"_s},
                                {"F_IfPackChild", 0}, {"F_OutPrintSetNo", u"01"_s}});
    // The existing row for 10101 starts at 1; the recalculation must overwrite it with the
    // computed figure.
    station.insert(u"CKY_ZuiXinBaTaiKuCun"_s, {{"PFS_No", u"4"_s}, {"FD_No", u"10101"_s},
                                               {"CKZXBTKC_KuCunShu", 1}, {"CKZXBTKC_KeJieCunJiu", 2}});

    sim::WineServiceConfig config;
    // The service reads the station's own database file.
    config.databasePath = station.databasePath();
    auto service = start(config);
    ASSERT_EQ(client().RequestRecalc(), WineServiceClient::Ready::Connected);
    ASSERT_TRUE(WaitUntil([&] { return handled == 1; }));
    EXPECT_EQ(station.prompter().texts, QStringList{u"重新计算成功！"_s});
    // 30 + 24 - 2 + 100 - 7 + 5 + 2
    EXPECT_EQ(station.scalar(u"Select CKZXBTKC_KuCunShu From CKY_ZuiXinBaTaiKuCun Where PFS_No='4' And FD_No='10101'"_s).toInt(), 152);
    EXPECT_EQ(station.scalar(u"Select CKZXBTKC_KeJieCunJiu From CKY_ZuiXinBaTaiKuCun Where PFS_No='4' And FD_No='10101'"_s).toInt(), 2);
    // Goods 2 has no snapshot, so its figure is only the 12 from the approved transfer in.
    EXPECT_EQ(station.scalar(u"Select CKZXBTKC_KuCunShu From CKY_ZuiXinBaTaiKuCun Where PFS_No='4' And FD_No='10102'"_s).toInt(), 12);
    EXPECT_EQ(station.scalar(u"Select Count(*) From CKY_ZuiXinBaTaiKuCun"_s).toInt(), 2);
}

TEST_F(WineServiceSimTest, ABrokenVenueIsAnsweredAsAFailureWithItsReason) {
    sim::WineServiceConfig config;
    // A path inside a directory that does not exist, so the service cannot open the venue.
    config.databasePath = station.dir() + u"/missing/venue.db"_s;
    auto service = start(config);
    ASSERT_EQ(client().RequestRecalc(), WineServiceClient::Ready::Connected);
    ASSERT_TRUE(WaitUntil([&] { return handled == 1; }));
    ASSERT_EQ(station.prompter().texts.size(), 1);
    EXPECT_TRUE(station.prompter().texts.first().startsWith(u"重新计算失败:"_s));
    // The failure prefix is seven characters, so a longer text means a reason follows it.
    EXPECT_GT(station.prompter().texts.first().size(), 7);
}

}  // namespace
}  // namespace servora::testing
