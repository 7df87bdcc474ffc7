/*
 * Tests MultiReturnFolio, the window that returns part of a bill item. A confirmed return writes a
 * Folio_ReturnList record, adds a negative Folio row pointing back through F_Return_OldFolioID and
 * raises the original's F_ReturnedQuantity. An out-of-range quantity or a "no" writes nothing, and
 * a settled item gets only an unexecuted record. Other tests cover package rows under one input
 * group, a clerk's free allowance, negated commission shares, member refunds through gifts.getUrl,
 * typed quantities, and RecalcMasterPayments keeping Master's figures in step. The ReturnVenue
 * fixture supplies the database, prompter and gifts.
 */
#include <gtest/gtest.h>

#include "link/db/query.h"
#include "members/giftreturn.h"
#include "platform/core/gbk.h"
#include "returns/masterpayments.h"
#include "returns/multireturn.h"
#include "returns/returnvenue_fixture.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

class MultiReturnTest : public ::testing::Test {
protected:
    // Opens a fresh window per call in the order setup, quantity, reason, confirm, and saves its
    // row count and editability before the window goes out of scope.
    MultiReturnFolio::Result returnItem(qint64 fId, const QString& group, const QString& food, const char* canReturn,
                                        const char* quantity, bool openRoom = false) {
        MultiReturnFolio window(v.st.sys(), v.gifts);
        window.setup(group, food, openRoom, Money::fromText(QString::fromLatin1(canReturn)), fId);
        window.setReturnQuantity(Money::fromText(QString::fromLatin1(quantity)));
        window.reason = u"点错"_s;
        lastRows = int(window.rows().size());
        lastEditable = window.quantityEditable();
        return window.confirm();
    }
    // Pastes column and condition into the SQL text and binds only the values, returning the first
    // value found.
    QVariant folio(const QString& column, const QString& where, std::initializer_list<QVariant> values = {}) {
        return v.st.scalar(u"select "_s + column + u" from Folio where "_s + where, values);
    }

    ReturnVenue v;
    int lastRows = 0;
    bool lastEditable = false;
};

TEST_F(MultiReturnTest, ReturningTwoOfFiveWritesRecordNegativeRowAndReturnedQuantity) {
    const qint64 id = v.addItem(ItemRow{});
    // The default item has 5 left; returning 2 should leave 3.
    EXPECT_EQ(returnItem(id, u"100"_s, u"10101"_s, "5", "2"), MultiReturnFolio::Result::Ok);
    EXPECT_EQ(lastRows, 1);
    EXPECT_TRUE(lastEditable);

    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList where F_ID=? and FRL_TuiDanShu=2 and FRL_ExecuteFlag=1 "
                      u"and FRL_TuiDanZhiXingRen='周敏' and FRL_TuiDanQianShouFlag=1 and FRL_LuRuDiDian='出品点' "
                      u"and FRL_SysDate='2026-03-14'"_s, {id}), 1);
    // The original row records the 2 now returned.
    EXPECT_EQ(folio(u"F_ReturnedQuantity"_s, u"F_ID=?"_s, {id}).toInt(), 2);
    const QString ret = u"F_Return_OldFolioID=?"_s;
    // The return row carries the quantity with its sign flipped.
    EXPECT_EQ(folio(u"F_Quantity"_s, ret, {id}).toInt(), -2);
    EXPECT_EQ(folio(u"F_PrinterNo"_s, ret, {id}).toString(), u"11"_s);
    EXPECT_EQ(folio(u"F_IfPrinted"_s, ret, {id}).toInt(), 0);
    EXPECT_EQ(folio(u"F_InputGroupCount"_s, ret, {id}).toInt(), 0);
    EXPECT_EQ(folio(u"F_InputLocate"_s, ret, {id}).toString(), u"收银"_s);
    EXPECT_EQ(folio(u"F_Note"_s, ret, {id}).toString(), u"少冰周敏[退]"_s);
    EXPECT_EQ(folio(u"F_ReturnReason"_s, ret, {id}).toString(), u"点错"_s);
    // The return row is written with the station's sign-off fields and a fresh input group, as the
    // checks below show.
    EXPECT_EQ(folio(u"F_CancelCheckOutTimes"_s, ret, {id}).toInt(), 2);
    EXPECT_EQ(folio(u"F_ReceivedFlag"_s, ret, {id}).toInt(), 1);
    EXPECT_EQ(folio(u"F_Flag"_s, ret, {id}).toString(), u"N"_s);
    EXPECT_EQ(folio(u"F_InputGroupID"_s, ret, {id}).toInt(), 1);  // first "INPUTGROUPID" number
    EXPECT_EQ(folio(u"F_InputTime"_s, ret, {id}).toString().left(10), u"2026-03-14"_s);
}

TEST_F(MultiReturnTest, QuantityOutOfRangeOrNoWritesNothing) {
    const qint64 id = v.addItem(ItemRow{});
    struct Case {
        const char* quantity;
        int answer;
        MultiReturnFolio::Result result;
    };
    // 0 and 6 (above the 5 left) give Nothing even after a yes; 2 answered no keeps the window
    // open.
    for (const Case& c : {Case{"0", PromptYes, MultiReturnFolio::Result::Nothing},
                          Case{"6", PromptYes, MultiReturnFolio::Result::Nothing},
                          Case{"2", PromptNo, MultiReturnFolio::Result::StayOpen}}) {
        // One queued answer per case, cleared afterwards so an unused one cannot reach the next
        // case.
        v.st.prompter().answerNext(c.answer);
        EXPECT_EQ(returnItem(id, u"100"_s, u"10101"_s, "5", c.quantity), c.result) << c.quantity;
        v.st.prompter().answers.clear();
    }
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList"_s), 0);
    EXPECT_EQ(v.count(u"select count(*) from Folio"_s), 1);
    EXPECT_EQ(folio(u"F_ReturnedQuantity"_s, u"F_ID=?"_s, {id}).toInt(), 0);
    // The question still names 2 bottles and 2 x 25 = 50, from the last case.
    EXPECT_EQ(v.st.prompter().texts.back(), u"退 2 瓶 百威啤酒, 金额 50?"_s);
}

// A settled item gets a record only, with no negative row.
TEST_F(MultiReturnTest, SettledItemWritesOnlyAnUnexecutedRecord) {
    ItemRow row;
    row.settleFlag = 1;
    const qint64 id = v.addItem(row);
    EXPECT_EQ(returnItem(id, u"100"_s, u"10101"_s, "5", "1"), MultiReturnFolio::Result::Ok);
    // The record stays unexecuted: no executor and no execution time.
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList where FRL_ExecuteFlag=0 and FRL_TuiDanZhiXingRen is null "
                      u"and FRL_TuiDanZhiXingShiJian is null"_s), 1);
    EXPECT_EQ(v.count(u"select count(*) from Folio"_s), 1);
    EXPECT_EQ(folio(u"F_ReturnedQuantity"_s, u"F_ID=?"_s, {id}).toInt(), 0);
}

// Returning a package returns each child row with what is left of it, under one input group.
TEST_F(MultiReturnTest, PackageReturnsEveryRowUnderOneGroupWithItsOwnQuantity) {
    ItemRow pack;
    pack.foodNo = u"30101"_s;
    pack.name = u"啤酒欢唱套餐"_s;
    pack.quantity = "1";
    pack.isPack = 1;
    const qint64 parent = v.addItem(pack);
    ItemRow child;
    child.packChild = 1;
    child.parentFoodNo = u"30101"_s;
    child.quantity = "6";
    const qint64 beer = v.addItem(child);
    child.foodNo = u"20201"_s;
    child.name = u"爆米花"_s;
    child.quantity = "1";
    const qint64 popcorn = v.addItem(child);
    // The popcorn is already fully returned.
    v.st.exec(u"update Folio set F_ReturnedQuantity=1 where F_ID=?"_s, {popcorn});  // nothing left of it

    EXPECT_EQ(returnItem(parent, u"100"_s, u"30101"_s, "1", "1"), MultiReturnFolio::Result::Ok);
    // Parent plus two children are listed, and the quantity cannot be changed for a package.
    EXPECT_EQ(lastRows, 3);
    EXPECT_FALSE(lastEditable);
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList"_s), 1);
    EXPECT_EQ(v.count(u"select count(*) from Folio where F_Return_OldFolioID is not null"_s), 3);
    EXPECT_EQ(v.count(u"select count(distinct F_InputGroupID) from Folio where F_Return_OldFolioID is not null"_s), 1);
    // Every return row counts all three rows of its group.
    EXPECT_EQ(v.count(u"select count(*) from Folio where F_Return_OldFolioID is not null and F_InputGroupCount=3"_s), 3);
    EXPECT_EQ(folio(u"F_Quantity"_s, u"F_Return_OldFolioID=?"_s, {beer}).toInt(), -6);
    // The fully returned popcorn still gets a row, with quantity 0.
    EXPECT_EQ(folio(u"F_Quantity"_s, u"F_Return_OldFolioID=?"_s, {popcorn}).toInt(), 0);
    EXPECT_EQ(folio(u"F_ReturnedQuantity"_s, u"F_ID=?"_s, {beer}).toInt(), 6);
}

// Returning 3 free items at 25 gives back 75 to both allowances: 200 - 75 = 125 and 1000 - 75 =
// 925.
TEST_F(MultiReturnTest, FreeItemsLowerTheGivingClerksAllowance) {
    v.st.insert(u"Clerk"_s, {{"C_No", u"D001"_s}, {"C_DayFreeMoney", 200}, {"C_MonthFreeMoney", 1000}});
    ItemRow row;
    row.flag = u"F"_s;
    const qint64 id = v.addItem(row);
    v.st.exec(u"update Folio set F_FreeClerkNo='D001' where F_ID=?"_s, {id});
    EXPECT_EQ(returnItem(id, u"100"_s, u"10101"_s, "5", "3"), MultiReturnFolio::Result::Ok);
    EXPECT_EQ(v.st.scalar(u"select C_DayFreeMoney from Clerk"_s).toInt(), 125);
    EXPECT_EQ(v.st.scalar(u"select C_MonthFreeMoney from Clerk"_s).toInt(), 925);
}

TEST_F(MultiReturnTest, FlowerItemCarriesNegativeCommissionShares) {
    v.st.insert(u"RS_DangAn"_s, {{"DA_ID", u"D009"_s}, {"GGTMP_ID", 4}});
    // The template's own set wins over the open one (first row of the union).
    v.st.insert(u"GongGuanHuaDanTiChengSet"_s, {{"GGHDTCS_ID", 1}, {"GGHDTCS_FoodNo", u"50101"_s}, {"GGHDTCS_LimitTPFA", 1},
                                               {"GGHDTCS_DingFangRen", 10}, {"GGHDTCS_DaiFangRen", 5}, {"GGHDTCS_BenRen", 33},
                                               {"GGHDTCS_LingDui", 2}, {"GGHDTCS_GongSi", 50}, {"GGHDTCS_Sale", 0}});
    // Links share set 1 to template 4, the template of the D009 record inserted above.
    v.st.insert(u"GongGuanHuaDanTiChengTPFA"_s, {{"GGHDTCS_ID", 1}, {"GGTMP_ID", 4}});
    v.st.insert(u"GongGuanHuaDanTiChengSet"_s, {{"GGHDTCS_ID", 2}, {"GGHDTCS_FoodNo", u"50101"_s}, {"GGHDTCS_LimitTPFA", 0},
                                               {"GGHDTCS_DingFangRen", 99}});
    ItemRow row;
    row.foodNo = u"50101"_s;
    row.name = u"鲜花"_s;
    row.price = "15";
    row.quantity = "3";
    const qint64 id = v.addItem(row);
    v.st.exec(u"update Folio set F_FlowerFlag=1, F_CXMT_No='D009', F_DingFangXianChouE=12 where F_ID=?"_s, {id});
    EXPECT_EQ(returnItem(id, u"100"_s, u"50101"_s, "3", "3"), MultiReturnFolio::Result::Ok);
    // Each share gives back what the sale of 45 earned: 10% 4.5 -> 5, 5% 2.25 -> 2,
    // 33% 14.85 -> 15, 2% 0.9 -> 1, 50% 22.5 -> 23.
    SqlQuery q(v.st.db(), u"select F_HDTC_DingFangRen,F_HDTC_DaiFangRen,F_HDTC_CuXiaoBenRen,F_HDTC_LingDui,F_HDTC_GongSi,"
                          u"F_HDTC_Sale,F_DingFangXianChouE,F_FlowerFlag from Folio where F_Return_OldFolioID=?"_s);
    q.bind(id).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(u"F_HDTC_DingFangRen"_s), -5);
    EXPECT_EQ(q.toInt(u"F_HDTC_DaiFangRen"_s), -2);
    EXPECT_EQ(q.toInt(u"F_HDTC_CuXiaoBenRen"_s), -15);
    EXPECT_EQ(q.toInt(u"F_HDTC_LingDui"_s), -1);
    EXPECT_EQ(q.toInt(u"F_HDTC_GongSi"_s), -23);
    EXPECT_EQ(q.toInt(u"F_HDTC_Sale"_s), 0);
    // The fixed amount is negated as it stands: 12 becomes -12.
    EXPECT_EQ(q.toInt(u"F_DingFangXianChouE"_s), -12);
    EXPECT_EQ(q.toInt(u"F_FlowerFlag"_s), 1);
}

// A refused member refund shows the service's message, keeps the return record, and writes no
// negative row.
TEST_F(MultiReturnTest, RefusedMemberRefundKeepsTheRecordAndWritesNoRow) {
    v.st.exec(u"insert into Sys_SysInfo (SI_VIPWithCenter, SI_CS_ID, SI_CS_Name) values (1, 77, '总部')"_s);
    QByteArray sent;
    // Keeps the request body so the test can check a request was sent at all.
    v.gifts.getUrl = [&](const QUrl&, const QByteArray& body) {
        sent = body;
        // The service answers in GBK with a nonzero EC.
        return toGbk(u"{\"EC\":\"3\",\"EM\":\"卡赠已过期\"}"_s);
    };
    ItemRow row;
    row.flag = u"F"_s;
    const qint64 id = v.addItem(row);
    v.st.exec(u"update Folio set F_FreeType=2, F_VIPID='V0001' where F_ID=?"_s, {id});
    EXPECT_EQ(returnItem(id, u"100"_s, u"10101"_s, "5", "1"), MultiReturnFolio::Result::Ok);
    EXPECT_TRUE(v.st.prompter().texts.contains(u"卡赠已过期"_s));
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList where F_ID=?"_s, {id}), 1);
    EXPECT_EQ(v.count(u"select count(*) from Folio"_s), 1);
    EXPECT_EQ(folio(u"F_ReturnedQuantity"_s, u"F_ID=?"_s, {id}).toInt(), 0);
    EXPECT_FALSE(sent.isEmpty());
}

TEST_F(MultiReturnTest, AcceptedMemberRefundCopiesTheMemberAndRecalculatesTheBill) {
    v.st.exec(u"insert into Sys_SysInfo (SI_VIPWithCenter, SI_CS_ID, SI_CS_Name) values (1, 77, '总部')"_s);
    // EC "0" means the refund is accepted.
    v.gifts.getUrl = [](const QUrl&, const QByteArray&) { return QByteArray(R"({"EC":"0","EM":""})"); };
    v.st.insert(u"PayWay"_s, {{"PW_No", u"12"_s}, {"PW_Name", u"会员卡"_s}});
    // A payment of 80 under pay way 12 on bill M1, which the return recalculates.
    v.st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"FD_No", u"12"_s}, {"F_Flag", u"P"_s}, {"F_Price", 80},
                             {"F_InputGroupID", 101}});
    ItemRow row;
    row.flag = u"F"_s;
    const qint64 id = v.addItem(row);
    v.st.exec(u"update Folio set F_FreeType=2, F_VIPID='V0001', F_VIPCardNo='C1', F_VIPName='张三', "
              u"F_VIPTypeName='金卡', F_VIPBalance=9 where F_ID=?"_s, {id});
    EXPECT_EQ(returnItem(id, u"100"_s, u"10101"_s, "5", "2"), MultiReturnFolio::Result::Ok);
    SqlQuery q(v.st.db(), u"select F_VIPID,F_VIPName,F_VIPBalance from Folio where F_Return_OldFolioID=?"_s);
    q.bind(id).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"F_VIPID"_s), u"V0001"_s);
    EXPECT_EQ(q.text(u"F_VIPName"_s), u"张三"_s);
    // The member's balance is not copied: 9 becomes 0 on the return row.
    EXPECT_EQ(q.toInt(u"F_VIPBalance"_s), 0);
    q.finish();
    EXPECT_EQ(v.st.scalar(u"select MT_PayMoney12 from Master where MT_ID='M1'"_s).toInt(), 80);
    EXPECT_EQ(v.st.scalar(u"select MT_PayedMoney from Master where MT_ID='M1'"_s).toInt(), 80);
}

TEST_F(MultiReturnTest, PayWayTwelveAddsItsColumnOnceToBothBillTables) {
    v.st.insert(u"PayWay"_s, {{"PW_No", u"12"_s}, {"PW_NotSum", 1}});
    v.st.insert(u"PayWay"_s, {{"PW_No", u"3"_s}});
    v.st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"FD_No", u"12"_s}, {"F_Flag", u"P"_s}, {"F_Price", u"50.5"_s}});
    v.st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"FD_No", u"3"_s}, {"F_Flag", u"P"_s}, {"F_Price", 100}});
    // Called twice to show MT_PayMoney12 is added to each table only once.
    RecalcMasterPayments(v.st.sys(), u"M1"_s);
    RecalcMasterPayments(v.st.sys(), u"M1"_s);
    for (const QString& table : {u"Master"_s, u"His_Master"_s})
        EXPECT_EQ(v.count(u"select count(*) from pragma_table_info(?) where name='MT_PayMoney12'"_s, {table}), 1) << table.toStdString();
    EXPECT_EQ(v.st.scalar(u"select MT_PayMoney12 from Master"_s).toInt(), 51);
    EXPECT_EQ(v.st.scalar(u"select MT_PayMoney3 from Master"_s).toInt(), 100);
    EXPECT_EQ(v.st.scalar(u"select MT_PayedMoney from Master"_s).toInt(), 151);
    // MT_PayedMoney_NoSum holds only the payment whose way has PW_NotSum set.
    EXPECT_EQ(v.st.scalar(u"select MT_PayedMoney_NoSum from Master"_s).toInt(), 51);
}


// The quantity box holds text typed on the keypad: an empty or zero quantity is refused with
// a message instead of becoming the whole remaining quantity.
TEST_F(MultiReturnTest, TypedQuantityIsTakenOnlyWhenItIsAWholeNumberInRange) {
    const qint64 id = v.addItem(ItemRow{});
    MultiReturnFolio window(v.st.sys(), v.gifts);
    window.setup(u"100"_s, u"10101"_s, false, Money::fromWhole(5), id);
    struct Case {
        QString typed;
        QString refusal;  // empty: taken
        int quantity;     // the return quantity afterwards
    };
    // Each refused entry leaves the quantity at 5 from setup; " 1 " is trimmed and taken.
    const Case cases[] = {
        {u""_s, u"请输入退单数量!"_s, 5},        {u"0"_s, u"退单数量不能为0!"_s, 5},
        {u"1.5"_s, u"退单数量请输入整数!"_s, 5}, {u"-1"_s, u"退单数量请输入整数!"_s, 5},
        {u"6"_s, u"退单数量不能大于可退数量 5!"_s, 5}, {u" 1 "_s, {}, 1},
        {u"5"_s, {}, 5},
    };
    for (const Case& c : cases) {
        // An empty string means the typed text was taken.
        EXPECT_EQ(window.takeTypedQuantity(c.typed), c.refusal) << c.typed.toStdString();
        EXPECT_EQ(window.returnQuantity(), Money::fromWhole(c.quantity)) << c.typed.toStdString();
    }
}

// "退单项目" and its footer show what this return takes back, not what the item had; the
// question says it with the amount.
TEST_F(MultiReturnTest, ListAndQuestionShowTheQuantityAndAmountBeingReturned) {
    ItemRow corona;
    corona.name = u"科罗娜"_s;
    const qint64 id = v.addItem(corona);
    // With discount rate 0.8, one item at 25 shows as 20.
    v.st.exec(u"update Folio set F_DisRate=0.8 where F_ID=?"_s, {id});
    MultiReturnFolio window(v.st.sys(), v.gifts);
    window.setup(u"100"_s, u"10101"_s, false, Money::fromWhole(5), id);
    ASSERT_TRUE(window.takeTypedQuantity(u"1"_s).isEmpty());
    const QList<QSqlRecord> shown = window.records();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(Money::fromVariant(shown.first().value(u"F_Quantity"_s)), Money::fromWhole(1));
    EXPECT_EQ(Money::fromVariant(shown.first().value(u"F_Money"_s)), Money::fromWhole(20));
    EXPECT_EQ(window.confirmationText(), u"退 1 瓶 科罗娜, 金额 20?"_s);

    // A package: every row goes back with what is left of it.
    ItemRow pack;
    pack.foodNo = u"P1"_s;
    pack.name = u"啤酒套餐"_s;
    pack.price = "100";
    pack.quantity = "1";
    pack.group = 200;
    pack.isPack = 1;
    const qint64 packId = v.addItem(pack);
    ItemRow child;
    child.name = u"百威啤酒"_s;
    child.price = "0";
    child.quantity = "6";
    child.group = 200;
    child.packChild = 1;
    child.parentFoodNo = u"P1"_s;
    v.addItem(child);
    MultiReturnFolio package(v.st.sys(), v.gifts);
    package.setup(u"200"_s, u"P1"_s, false, Money::fromWhole(1), packId);
    // The package question lists parent and child joined by "、", with only the parent's 100.
    EXPECT_EQ(package.confirmationText(), u"退 1 瓶 啤酒套餐、6 瓶 百威啤酒, 金额 100?"_s);
}

// After a return the bill's figures (what the board and the consumption viewer show) equal
// what its lines add up to, in the same transaction as the return row.
TEST_F(MultiReturnTest, ReturnTakesItsAmountOffTheBillsTotals) {
    // Seeded to match the lines added below: beer 5 x 25 plus fruit 1 x 25 is 150, and the gift 2
    // x 15 is 30 free.
    v.st.exec(u"update Master set MT_FoodMoney=150, MT_FoodMoneyNoSettle=150, MT_FoodMoneyNoSettleAfterDis=150, "
              u"MT_FoodMoneyInLowlimitAfterDis=150, MT_FreeMoney=30 where MT_ID='M1'"_s);
    const qint64 beer = v.addItem(ItemRow{});  // 5 x 25
    ItemRow fruit;
    fruit.foodNo = u"20101"_s;
    fruit.name = u"果盘"_s;
    fruit.quantity = "1";
    fruit.group = 101;
    v.addItem(fruit);  // 1 x 25
    ItemRow gift;
    gift.foodNo = u"30101"_s;
    gift.name = u"小食"_s;
    gift.price = "15";
    gift.quantity = "2";
    gift.flag = u"F"_s;
    gift.group = 102;
    const qint64 free = v.addItem(gift);

    // Returning one beer takes 25 off the food figures; returning one gift takes 15 off the free
    // money.
    EXPECT_EQ(returnItem(beer, u"100"_s, u"10101"_s, "5", "1"), MultiReturnFolio::Result::Ok);
    EXPECT_EQ(returnItem(free, u"102"_s, u"30101"_s, "2", "1"), MultiReturnFolio::Result::Ok);
    struct Figure {
        const char* column;
        int value;
    };
    for (const Figure& f : {Figure{"MT_FoodMoney", 125}, Figure{"MT_FoodMoneyNoSettle", 125},
                            Figure{"MT_FoodMoneyNoSettleAfterDis", 125}, Figure{"MT_FoodMoneyInLowlimitAfterDis", 125},
                            Figure{"MT_FreeMoney", 15}})
        EXPECT_EQ(v.st.scalar(u"select "_s + QString::fromLatin1(f.column) + u" from Master where MT_ID='M1'"_s).toInt(),
                  f.value)
            << f.column;
    // Lines flagged N are beer 125, fruit 25 and the -25 return row; the gift's F flag keeps it
    // out, leaving 125.
    const int lines = v.st.scalar(u"select sum(F_Price*F_Quantity*F_DisRate) from Folio where MT_ID='M1' and F_Flag='N'"_s)
                          .toInt();
    EXPECT_EQ(lines, 125);
}

}  // namespace
}  // namespace servora::testing
