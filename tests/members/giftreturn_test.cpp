/*
 * Tests booking the return of a member's gift-funded purchase. Without a central service, the
 * return is written locally: credit lines (flag F) get the amount back, and a new negative use
 * line (flag D) is added. With Sys_SysInfo pointing at a center, the record is posted as JSON to a
 * simulated service instead, and nothing is written locally. Local tests seed
 * VIP_KaZengXianGouDetail and its MultDec split rows before calling BookVipGiftReturn through
 * book(). Central tests start the simulator in SetUp before any booking.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "link/db/query.h"
#include "members/assignnewid.h"
#include "members/giftreturn.h"
#include "members/vipcenter.h"
#include "sim/membercentersim.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

// Returning 1 of item 10101 (price 30) bought in input group 55.
VipGiftRecord returnOfOne(int price = 30) {
    // The fields follow the order the central JSON is expected to keep, checked in CentralRequest
    // below. A return is negative money and quantity: price 30 gives DRMoney -30 and FoodQuantity
    // -1.
    VipGiftRecord r;
    r.VipID = u"V0001"_s;
    r.SysDate = u"2026-03-14"_s;
    r.DateTime = u"2026-03-14 20:30"_s;
    r.Descript = u"退卡赠消费"_s;
    r.DRMoney = -price;
    r.FolioMasterID = u"M1"_s;
    r.RoomNo = u"101"_s;
    // 900 is the group the return itself is booked under; the original purchase is found through
    // InputGroupID_BeforeReturn, carried as text ("55").
    r.InputGroupID = 900;
    r.InputGroupID_BeforeReturn = u"55"_s;
    r.ClerkName = u"周敏"_s;
    r.FoodNo = u"10101"_s;
    r.FoodName = u"百威啤酒"_s;
    r.FoodPrice = price;
    r.FoodQuantity = -1;
    return r;
}

class LocalGiftReturn : public ::testing::Test {
protected:
    void creditLine(int id, const char* balance) {
        // The balance is stored from text, so each test chooses the starting amount (for example
        // "40") independently of the fixed CRMoney of 100.
        st.insert(u"VIP_KaZengXianGouDetail"_s, {{"VKZXGD_ID", id}, {"VCM_ID", u"V0001"_s}, {"VKZXGD_Flag", u"F"_s},
                                                {"VKZXGD_CRMoney", 100}, {"VKZXGD_KaZengBalance", QString::fromLatin1(balance)}});
    }
    // A purchase of 30 (input group 55, item 10101, use line 3) spread over two empty credit
    // lines: 20 taken from line 1 and 10 from line 2, under MultID 8.
    void spreadPurchaseOfThirty() {
        creditLine(1, "0");
        creditLine(2, "0");
        st.insert(u"VIP_KaZengXianGouDetail"_s, {{"VKZXGD_ID", 3}, {"VKZXGD_Flag", u"D"_s}, {"VKZXGD_DRMoney", 30},
                                                {"VKZXGD_F_InputGroupID", 55}, {"VKZXGD_FoodNo", u"10101"_s},
                                                {"VKZXGD_KouKaZeng_MultID", 8}});
        st.insert(u"VIP_KaZengXianGouDetail_MultDec"_s, {{"VKZXGDM_ID", 1}, {"VKZXGDM_VKZXGD_ID", 1}, {"VKZXGDM_MultID", 8}, {"VKZXGDM_JinE", 20}});
        st.insert(u"VIP_KaZengXianGouDetail_MultDec"_s, {{"VKZXGDM_ID", 2}, {"VKZXGDM_VKZXGD_ID", 2}, {"VKZXGDM_MultID", 8}, {"VKZXGDM_JinE", 10}});
    }
    int balance(int id) {
        // The balance is read back as an int, so the expectations compare whole amounts.
        return st.scalar(u"select VKZXGD_KaZengBalance from VIP_KaZengXianGouDetail where VKZXGD_ID=?"_s, {id}).toInt();
    }
    bool book(const VipGiftRecord& r) {
        QString error;
        const bool ok = BookVipGiftReturn(st.sys(), gifts, r, &error);
        // Even a successful booking must leave the error text empty; a message alongside a true
        // result would fail here.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return ok;
    }
    TestStation st;
    MemberGifts gifts;
};

TEST_F(LocalGiftReturn, SingleCreditLineGetsTheAmountBack) {
    creditLine(1, "40");
    st.insert(u"VIP_KaZengXianGouDetail"_s, {{"VKZXGD_ID", 2}, {"VCM_ID", u"V0001"_s}, {"VKZXGD_Flag", u"D"_s},
                                            {"VKZXGD_DRMoney", 60}, {"VKZXGD_F_InputGroupID", 55},
                                            {"VKZXGD_FoodNo", u"10101"_s}, {"VKZXGD_KouKaZeng_VKZXGD_ID", 1}});
    ASSERT_TRUE(book(returnOfOne()));
    // The returned price goes back, not the purchase's 60: 40 + 30 = 70.
    EXPECT_EQ(balance(1), 70);
    // The use line of the return: numbered after the highest line, pointing at the credit line.
    SqlQuery q(st.db(), u"select * from VIP_KaZengXianGouDetail where VKZXGD_F_InputGroupID=900"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    // The highest ID in the table is 2, so the new use line is numbered 3.
    EXPECT_EQ(q.toInt(u"VKZXGD_ID"_s), 3);
    EXPECT_EQ(q.text(u"VKZXGD_Flag"_s), u"D"_s);
    EXPECT_EQ(q.toInt(u"VKZXGD_DRMoney"_s), -30);
    EXPECT_EQ(q.toInt(u"VKZXGD_Balance"_s), 30);
    EXPECT_EQ(q.toInt(u"VKZXGD_CRMoney"_s), 0);
    EXPECT_EQ(q.toInt(u"VKZXGD_KouKaZeng_VKZXGD_ID"_s), 1);
    EXPECT_TRUE(q.isNull(u"VKZXGD_KouKaZeng_MultID"_s));
    EXPECT_EQ(q.text(u"VKZXGD_Descript"_s), u"退卡赠消费"_s);
    EXPECT_EQ(q.toInt(u"VKZXGD_FoodQuantity"_s), -1);
}

TEST_F(LocalGiftReturn, SpreadPurchaseIsGivenBackLineByLine) {
    spreadPurchaseOfThirty();
    ASSERT_TRUE(book(returnOfOne(30)));
    EXPECT_EQ(balance(1), 20);
    EXPECT_EQ(balance(2), 10);
    SqlQuery q(st.db(), u"select VKZXGDM_ID,VKZXGDM_VKZXGD_ID,VKZXGDM_JinE from VIP_KaZengXianGouDetail_MultDec "
                        u"where VKZXGDM_JinE<0 order by VKZXGDM_ID"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.text(u"VKZXGDM_ID"_s) + u":"_s + q.text(u"VKZXGDM_VKZXGD_ID"_s) + u":"_s + q.money(u"VKZXGDM_JinE"_s).toText();
    EXPECT_EQ(rows, (QStringList{u"3:1:-20"_s, u"4:2:-10"_s}));
    // The new use line reuses the purchase's MultID, so it links to the same split as the negative
    // rows above.
    EXPECT_EQ(st.scalar(u"select VKZXGD_KouKaZeng_MultID from VIP_KaZengXianGouDetail where VKZXGD_F_InputGroupID=900"_s).toInt(), 8);
}

TEST_F(LocalGiftReturn, PurchaseNotFoundStillAddsTheUseLine) {
    creditLine(1, "40");
    ASSERT_TRUE(book(returnOfOne()));
    // With no purchase in group 55 to match, no credit line changes, but a use line of -30 is
    // still written, as the count of 1 shows.
    EXPECT_EQ(balance(1), 40);
    EXPECT_EQ(st.scalar(u"select count(*) from VIP_KaZengXianGouDetail where VKZXGD_Flag='D' and VKZXGD_DRMoney=-30"_s).toInt(), 1);
}

// A venue whose server assigns the gift-detail keys (IDENTITY): the inserts leave the key
// column out, as SQL Server refuses any value for it, NULL included; no counter is drawn.
TEST_F(LocalGiftReturn, DatabaseAssignedKeysAreLeftOutOfTheInserts) {
    // SQLite stands in for the server's key assignment here: each table is recreated with
    // AUTOINCREMENT on its key.
    for (const QString& table : {u"VIP_KaZengXianGouDetail"_s, u"VIP_KaZengXianGouDetail_MultDec"_s}) {
        const QString create = st.scalar(u"select sql from sqlite_master where type='table' and name=?"_s, {table}).toString();
        // The replace below would do nothing silently if the schema text differed, so its presence
        // is asserted first.
        ASSERT_TRUE(create.contains(u"INTEGER PRIMARY KEY,"_s));
        st.exec(u"drop table "_s + table);
        st.exec(QString(create).replace(u"INTEGER PRIMARY KEY,"_s, u"INTEGER PRIMARY KEY AUTOINCREMENT,"_s));
    }
    spreadPurchaseOfThirty();

    // The recorder captures every statement run while it exists, which lets the column lists of
    // the inserts be inspected.
    StatementRecorder recorder;
    ASSERT_TRUE(book(returnOfOne(30)));
    EXPECT_EQ(balance(1), 20);
    EXPECT_EQ(balance(2), 10);
    EXPECT_EQ(st.scalar(u"select group_concat(VKZXGDM_ID || ':' || VKZXGDM_JinE) from VIP_KaZengXianGouDetail_MultDec "
                        u"where VKZXGDM_JinE<0"_s).toString(), u"3:-20,4:-10"_s);
    EXPECT_EQ(st.scalar(u"select VKZXGD_ID from VIP_KaZengXianGouDetail where VKZXGD_F_InputGroupID=900"_s).toInt(), 4);
    // No AssignNewId counter row is created when the database assigns keys.
    EXPECT_EQ(st.scalar(u"select count(*) from AutoSerialNo"_s).toInt(), 0);
    int inserts = 0;
    for (const StatementRecorder::Statement& s : recorder.statements()) {
        // This prefix also matches the MultDec table, so both tables' inserts are counted: one use
        // line plus two split rows make 3.
        if (!s.asRun.startsWith(u"Insert Into VIP_KaZengXianGouDetail"_s)) continue;
        ++inserts;
        EXPECT_FALSE(s.asRun.contains(u"VKZXGD_ID,VCM_ID"_s)) << s.asRun.toStdString();
        EXPECT_FALSE(s.asRun.contains(u"VKZXGDM_ID,"_s)) << s.asRun.toStdString();
    }
    EXPECT_EQ(inserts, 3);
}

TEST(AssignNewIdTest, CountsFromTheHighestIdAndLeavesIdentityColumnsToTheDatabase) {
    TestStation st;
    st.insert(u"VIP_KaZengXianGouDetail"_s, {{"VKZXGD_ID", 41}});
    // The first value is the highest existing ID plus one (41 + 1). After that, the counter kept
    // in AutoSerialNo is used, so the next call gives 43.
    EXPECT_EQ(AssignNewId(st.sys(), u"VIP_KaZengXianGouDetail"_s, u"VKZXGD_ID"_s), 42);
    EXPECT_EQ(AssignNewId(st.sys(), u"VIP_KaZengXianGouDetail"_s, u"VKZXGD_ID"_s), 43);
    EXPECT_EQ(st.scalar(u"select ASN_NO from AutoSerialNo where ASN_TYPE='VKZXGD_ID_VIP_KaZengXianGouDetail'"_s).toInt(), 43);
    // The test's name treats Folio_ReturnList as a table whose key the database assigns, and for
    // it no number is returned.
    EXPECT_EQ(AssignNewId(st.sys(), u"Folio_ReturnList"_s, u"FRL_ID"_s), std::nullopt);
    // A table name that is not a plain identifier throws instead of reaching SQL.
    EXPECT_THROW(AssignNewId(st.sys(), u"Folio; drop table Folio"_s, u"F_ID"_s), std::invalid_argument);
}

TEST(VipCenterSettingsTest, ReadOncePerRun) {
    TestStation st;
    st.exec(u"insert into Sys_SysInfo (SI_VIPWithCenter, SI_CS_ID, SI_CS_Name) values (1, 77, '总部')"_s);
    VipCenterSettings settings;
    LoadVipCenterSettings(st.sys(), settings);
    EXPECT_TRUE(settings.Loaded);
    EXPECT_TRUE(settings.VipWithCenter);
    EXPECT_EQ(settings.CenterSiteId, 77);
    st.exec(u"update Sys_SysInfo set SI_CS_ID=NULL"_s);
    // A second load into the same already-loaded object does not reread the table, so
    // VipWithCenter stays true after SI_CS_ID is cleared.
    LoadVipCenterSettings(st.sys(), settings);
    EXPECT_TRUE(settings.VipWithCenter);
    VipCenterSettings nextRun;
    // A fresh object reads again; with SI_CS_ID now NULL, it reports no center.
    LoadVipCenterSettings(st.sys(), nextRun);
    EXPECT_FALSE(nextRun.VipWithCenter);
}

TEST(CentralRequest, RecordMembersInTheServiceOrderThenTheSite) {
    VipGiftRecord r = returnOfOne();
    // Each of these characters takes 2 GBK bytes, so 40 of them are 80 bytes and fit within 81,
    // while 41 would be 82 and do not.
    r.FoodName = QString(100, u'酒');  // cut to 81 GBK bytes: 40 characters
    const QString json = CentralRecordJson(r, 77);
    EXPECT_TRUE(json.startsWith(u"{\"VipID\":\"V0001\",\"SysDate\":\"2026-03-14\",\"DateTime\":\"2026-03-14 20:30\","
                                u"\"Descript\":\"退卡赠消费\",\"DRMoney\":-30,\"FolioMasterID\":\"M1\",\"RoomNo\":\"101\","
                                u"\"InputGroupID\":900,\"InputGroupID_BeforeReturn\":\"55\",\"ClerkName\":\"周敏\","
                                u"\"FoodNo\":\"10101\",\"FoodName\":\""_s))
        << json.toStdString();
    // The site ID 77 passed in is appended last, as CSID, after the record's own members.
    EXPECT_TRUE(json.endsWith(u"\",\"FoodPrice\":30,\"FoodQuantity\":-1,\"CSID\":77}"_s));
    EXPECT_TRUE(json.contains(QString(40, u'酒') + u"\""_s));
    EXPECT_FALSE(json.contains(QString(41, u'酒')));
    const QByteArray body = CentralRequestBody(r, 77);
    EXPECT_FALSE(body.contains('\n'));
    // The simulator decodes the single-line body back into exactly the JSON text, so the two
    // encodings must match.
    EXPECT_EQ(sim::MemberCenterSim::DecodeBody(body), json);
}

// The station's side against the simulated central service on 127.0.0.1.
class CentralGiftReturn : public ::testing::Test {
protected:
    void SetUp() override {
        sim::MemberCenterConfig config;
        // Port 0 lets the system choose a free port; the service address is then built from the
        // port actually bound.
        config.port = 0;
        center = std::make_unique<sim::MemberCenterSim>(config);
        ASSERT_TRUE(center->start());
        // A center flag of 1 with site 77 sends bookings to the service, and 77 arrives as CSID.
        st.exec(u"insert into Sys_SysInfo (SI_VIPWithCenter, SI_CS_ID, SI_CS_Name) values (1, 77, '总部')"_s);
        gifts.serviceAddress = u"http://127.0.0.1:"_s + QString::number(center->port());
        // 700 ms bounds how long the Silent and Garbage cases wait before giving up.
        gifts.timeoutMs = 700;
    }
    bool book(QString* error) { return BookVipGiftReturn(st.sys(), gifts, returnOfOne(), error); }

    TestStation st;
    MemberGifts gifts;
    std::unique_ptr<sim::MemberCenterSim> center;
};

TEST_F(CentralGiftReturn, AgreedRefundWritesNothingLocally) {
    QString error;
    EXPECT_TRUE(book(&error));
    ASSERT_EQ(center->records().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(center->records().first().toUtf8()).object();
    EXPECT_EQ(sent.value(u"CSID"_s).toInt(), 77);
    EXPECT_EQ(sent.value(u"FoodName"_s).toString(), u"百威啤酒"_s);
    // An agreed refund leaves the local gift table completely empty.
    EXPECT_EQ(st.scalar(u"select count(*) from VIP_KaZengXianGouDetail"_s).toInt(), 0);
}

TEST_F(CentralGiftReturn, RefusalGarbageAndSilenceAnswerTheirTexts) {
    struct Case {
        sim::MemberCenterMode mode;
        QString text;
    };
    // Garbage, silence and a closed port all yield this one text; only an explicit refusal passes
    // on the service's own refusal wording.
    const QString unreachable = QString::fromUtf16(kMemberCenterUnreachable);
    for (const Case& c : {Case{sim::MemberCenterMode::Refuse, center->config().refusal},
                          Case{sim::MemberCenterMode::Garbage, unreachable},
                          Case{sim::MemberCenterMode::Silent, unreachable}}) {
        // The mode is switched on the running simulator, so all cases share one server and port.
        center->config().mode = c.mode;
        QString error;
        EXPECT_FALSE(book(&error));
        EXPECT_EQ(error, c.text);
    }
    // Nobody listening at all.
    gifts.serviceAddress = u"http://127.0.0.1:1"_s;
    QString error;
    EXPECT_FALSE(book(&error));
    EXPECT_EQ(error, unreachable);
}

TEST_F(CentralGiftReturn, WaitingForASilentServiceKeepsTheEventLoopRunning) {
    center->config().mode = sim::MemberCenterMode::Silent;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.start(50);
    QString error;
    EXPECT_FALSE(book(&error));
    // Over a 700 ms wait a 50 ms timer could fire about 14 times; at least 5 ticks show that the
    // wait runs events rather than blocking.
    EXPECT_GE(ticks, 5);  // timers kept firing: the window would have stayed alive
}

}  // namespace
}  // namespace servora::testing
