/*
 * Tests listing and signing off return records, and listing room changes. SetUp gives the beer two
 * unsigned cashier records, one on the station's day and one the day before, and a cola a record
 * that AddReturnRecord signs at once. LoadReturnList returns only the station day's records,
 * either unsigned ones or all of them newest first, and CanSignOff tells per row whether it may
 * still be signed. TuiDanQianShou asks first and then signs every record of an item.
 * LoadRoomChanges lists one chosen day newest first.
 */
#include <gtest/gtest.h>

#include "link/db/query.h"
#include "returns/multireturn.h"
#include "returns/returnrecord.h"
#include "returns/returnsignoff.h"
#include "returns/returnvenue_fixture.h"
#include "returns/roomchanges.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

class SignOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The beer is created first so its id exists for the records that follow.
        beer = v.addItem(ItemRow{});
        // A return entered at the cashier: executed there, not signed off yet.
        v.st.exec(u"insert into Folio_ReturnList (FRL_SysDate,F_ID,FRL_TuiDanShu,FRL_LuRuDiDian,FRL_LuRuRen,FRL_LuRuShiJian,"
                  u"FRL_ExecuteFlag,FRL_TuiDanQianShouFlag) values ('2026-03-14',?,1,'收银','刘芳','2026-03-14 20:10:00',1,0)"_s,
                  {beer});
        // Dated the day before, so it stays out of today's lists.
        v.st.exec(u"insert into Folio_ReturnList (FRL_SysDate,F_ID,FRL_TuiDanShu,FRL_LuRuDiDian,FRL_LuRuRen,"
                  u"FRL_ExecuteFlag,FRL_TuiDanQianShouFlag) values ('2026-03-13',?,1,'收银','刘芳',1,0)"_s,
                  {beer});
        ItemRow cola;
        cola.foodNo = u"10301"_s;
        cola.name = u"可乐"_s;
        cola.group = 101;
        colaId = v.addItem(cola);
        // A return entered here: signed off at once.
        AddReturnRecord(v.st.sys(), colaId, u"出品点"_s, Money::fromWhole(1), true, true);
    }
    ReturnVenue v;
    qint64 beer = 0;
    qint64 colaId = 0;
};

TEST_F(SignOffTest, UnsignedHidesWhatThePrintPointSignedAllShowsItTicked) {
    // Named with a trailing underscore because unsigned is a keyword.
    const QList<QSqlRecord> unsigned_ = LoadReturnList(v.st.sys(), true);
    ASSERT_EQ(unsigned_.size(), 1);
    EXPECT_EQ(unsigned_.first().value(u"F_ID"_s).toLongLong(), beer);
    EXPECT_TRUE(CanSignOff(unsigned_, 0));

    const QList<QSqlRecord> all = LoadReturnList(v.st.sys(), false);
    ASSERT_EQ(all.size(), 2);  // today's only, newest first
    EXPECT_EQ(all.first().value(u"F_ID"_s).toLongLong(), colaId);
    EXPECT_EQ(all.first().value(u"FRL_TuiDanQianShouFlag"_s).toInt(), 1);
    // Row 0 is the signed cola, row 1 the unsigned beer; index 2 is past the end and also gives
    // false.
    EXPECT_FALSE(CanSignOff(all, 0));
    EXPECT_TRUE(CanSignOff(all, 1));
    EXPECT_FALSE(CanSignOff(all, 2));
}

TEST_F(SignOffTest, SigningOneRecordSignsEveryRecordOfItsItem) {
    TuiDanQianShou window(v.st.sys());
    window.setup(u"100"_s, QString(), false, beer, u"10101"_s);
    ASSERT_EQ(window.rows().size(), 2);  // the item once per return record
    // Answering no leaves both beer records unsigned.
    v.st.prompter().answerNext(PromptNo);
    EXPECT_EQ(window.confirm(), TuiDanQianShou::Result::StayOpen);
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList where FRL_TuiDanQianShouFlag=0"_s), 2);
    EXPECT_EQ(v.st.prompter().texts.back(), u"是否确认对:百威啤酒退单进行签收操作?"_s);

    // The second confirm is accepted and signs both records.
    EXPECT_EQ(window.confirm(), TuiDanQianShou::Result::Ok);
    // Both records gain the signer and a time to the minute.
    EXPECT_EQ(v.count(u"select count(*) from Folio_ReturnList where F_ID=? and FRL_TuiDanQianShouFlag=1 "
                      u"and FRL_TuiDanQianShouRen='周敏' and FRL_TuiDanQianShouShiJian like '2026-__-__ __:__'"_s, {beer}), 2);
    // Nothing unsigned is left for today.
    EXPECT_TRUE(LoadReturnList(v.st.sys(), true).isEmpty());
}

TEST_F(SignOffTest, PackageListsParentAndChildrenWithPositiveQuantities) {
    ItemRow pack;
    pack.foodNo = u"30101"_s;
    pack.name = u"啤酒欢唱套餐"_s;
    pack.quantity = "1";
    pack.isPack = 1;
    pack.group = 200;
    const qint64 parent = v.addItem(pack);
    ItemRow child;
    child.group = 200;
    child.packChild = 1;
    child.parentFoodNo = u"30101"_s;
    child.quantity = "6";
    v.addItem(child);
    MultiReturnFolio ret(v.st.sys(), v.gifts);
    ret.setup(u"200"_s, u"30101"_s, false, Money::fromWhole(1), parent);
    // The package return gives the parent a record to sign off.
    ASSERT_EQ(ret.confirm(), MultiReturnFolio::Result::Ok);

    TuiDanQianShou window(v.st.sys());
    window.setup(u"200"_s, u"G1"_s, false, parent, u"30101"_s);
    ASSERT_EQ(window.rows().size(), 2);
    EXPECT_EQ(window.rows().at(0).value(u"F_FoodName"_s).toString(), u"啤酒欢唱套餐"_s);
    // Children are indented by two spaces under the parent.
    EXPECT_EQ(window.rows().at(1).value(u"F_FoodName"_s).toString(), u"  百威啤酒"_s);
    // Quantities show positive, though the return rows hold them negative.
    EXPECT_EQ(Money::fromVariant(window.rows().at(0).value(u"F_Quantity"_s)), Money::fromWhole(1));
    EXPECT_EQ(Money::fromVariant(window.rows().at(1).value(u"F_Quantity"_s)), Money::fromWhole(6));
}

TEST(RoomChanges, ListsTheChosenDayNewestFirst) {
    ReturnVenue v;
    v.st.exec(u"insert into ChangeRoomList (CRL_Date,CRL_OLdRoom,CRL_NewRoom,CRL_Type,CRL_DateTime,CRL_ExecuteClerk) values "
              u"('2026-03-14','113','111','并台','2026-03-14 19:00:00','刘芳'),"
              u"('2026-03-14','台07','台05','转台','2026-03-14 20:00:00','刘芳'),"
              u"('2026-03-13','102','103','转台','2026-03-13 22:00:00','陈思')"_s);
    const QList<QSqlRecord> today = LoadRoomChanges(v.st.sys(), QDate(2026, 3, 14));
    ASSERT_EQ(today.size(), 2);
    // The newest change of the day comes first.
    EXPECT_EQ(today.first().value(u"CRL_OLdRoom"_s).toString(), u"台07"_s);
    EXPECT_EQ(LoadRoomChanges(v.st.sys(), QDate(2026, 3, 13)).size(), 1);
    // A day with no changes gives an empty list.
    EXPECT_TRUE(LoadRoomChanges(v.st.sys(), QDate(2026, 3, 12)).isEmpty());
}

}  // namespace
}  // namespace servora::testing
