/*
 * Tests how TRoomState turns its fields into the board's display texts by code, and how money and
 * time values from the database are converted. everyField fills each field that a code reads, so
 * codes 0 to 20 can be checked against one table.
 */
#include <gtest/gtest.h>

#include "board/boardvenue_fixture.h"
#include "board/roomstate.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

TRoomState everyField() {
    TRoomState r;
    r.GuestName = u"王先生"_s;
    r.ReserveClerkWithTitle = u"张敏经理"_s;
    r.ReserveClerkGroup = u"营销一部"_s;
    r.ReserveClerk = u"张敏"_s;
    r.RewardClerk = u"李娜"_s;
    r.RewardClerkWithTitle = u"主管李娜"_s;
    r.ReserveTime = QDateTime(QDate(2026, 3, 14), QTime(18, 5, 9));
    r.ArriveTime = QDateTime(QDate(2026, 3, 14), QTime(21, 0));
    r.CheckInTime = QDateTime(QDate(2026, 3, 14), QTime(19, 45, 10));
    r.SettleTime = QDateTime(QDate(2026, 3, 15), QTime(1, 2, 3));
    r.FoodMoney = u"1288"_s;
    r.Note = u"生日"_s;
    r.SettleModeText = u"先结"_s;
    r.LeaderName = u"陈总"_s;
    r.Services = u"果盘"_s;
    r.MergedIn = u"A06"_s;
    r.TransferredInFrom = u"B02"_s;
    r.FreeMoney = u"50"_s;
    r.UnsettledFoodMoney = u"120"_s;
    r.FoodMoneyInLowLimitAfterDis = u"1180"_s;
    r.ShortPhone = u"T:5678"_s;
    return r;
}

}  // namespace

TEST(RoomStateDisplayText, EveryCodeShowsItsText) {
    const TRoomState r = everyField();
    // Times show as HH:mm:ss after a one-character prefix, and money gets a currency sign. Codes 8
    // and 15 both show the food money.
    const QString expected[] = {
        u"王先生"_s,   u"张敏经理"_s, u"营销一部"_s, u"张敏"_s,      u"李娜"_s,
        u"订:18:05:09"_s, u"抵:21:00:00"_s, u"开:19:45:10"_s, u"￥1288"_s, u"生日"_s,
        u"结:01:02:03"_s, u"先结"_s,   u"陈总"_s,     u"果盘"_s,      u"A06∞"_s,
        u"￥1288"_s,   u"赠:50"_s,    u"￥120"_s,    u"￥1180"_s,    u"T:5678"_s,
        u"主管李娜"_s,
    };
    for (int code = 0; code <= 20; ++code) EXPECT_EQ(r.displayText(code), expected[code]) << code;
    // Codes outside 0 to 20 give empty text rather than failing.
    for (int code : {-1, 21, 99}) EXPECT_TRUE(r.displayText(code).isEmpty()) << code;
}

TEST(RoomStateDisplayText, RoomMovesPreferTheMergedRoom) {
    TRoomState r;
    // Code 14 is empty when neither room is set. It shows the source room with an arrow when only
    // the transfer is set, and switches to the merged room once that is set too.
    EXPECT_EQ(r.displayText(14), QString());
    r.TransferredInFrom = u"B02"_s;
    EXPECT_EQ(r.displayText(14), u"B02→"_s);
    r.MergedIn = u"A06"_s;
    EXPECT_EQ(r.displayText(14), u"A06∞"_s);
    // Times a room without a bill does not have read as midnight.
    EXPECT_EQ(r.displayText(7), u"开:00:00:00"_s);
}

TEST(RoomStateValues, MoneyAndTimesAsTheDatabaseGivesThem) {
    // Whole-money text rounds halves away from zero, so 12.5 becomes 13 and -3.5 becomes -4. It
    // reads numeric strings and shows a null value as 0.
    const std::pair<QVariant, QString> money[] = {
        {QVariant(), u"0"_s},     {QVariant(12.5), u"13"_s}, {QVariant(u"99.49"_s), u"99"_s},
        {QVariant(-3.5), u"-4"_s}, {QVariant(300), u"300"_s}};
    for (const auto& [value, text] : money) EXPECT_EQ(WholeMoneyText(value), text) << value.toString().toStdString();

    const QDateTime evening(QDate(2026, 3, 14), QTime(19, 45));
    // Minutes only, minutes with seconds, and the ISO form with T and milliseconds all give the
    // same time. A null value or unreadable text gives an invalid QDateTime.
    const std::pair<QVariant, QDateTime> times[] = {
        {QVariant(u"2026-03-14 19:45"_s), evening},
        {QVariant(u"2026-03-14 19:45:00"_s), evening},
        {QVariant(u"2026-03-14T19:45:00.000"_s), evening},
        {QVariant(evening), evening},
        {QVariant(), QDateTime()},
        {QVariant(u"tonight"_s), QDateTime()}};
    for (const auto& [value, time] : times) EXPECT_EQ(DateTimeFromVariant(value), time) << value.toString().toStdString();
}
