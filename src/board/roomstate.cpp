/*
 * Turns rows of the room query into room records and gives each cell slot its text. RoomRowReader
 * looks up every name in kColumnNames in the result header once, when it is built. extract() then
 * copies only those values, in Column order, into a RoomRow. read() and the two auto-cancel
 * accessors index that row by Column. A RoomRow therefore means something only to a reader built
 * from the same header, and Column and kColumnNames must stay in step. Money columns become
 * whole-number texts through WholeMoneyText, and displayText() adds the prefixes the cells show.
 */
#include "board/roomstate.h"

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Positions in a RoomRow, not in the query result: each enumerator must sit at the same index as
// its name in kColumnNames, and cColumnCount sizes both.
enum Column : int {
    cMT_ID, cR_NO, cRT_Name, cR_Flag, cR_IfBad, cR_OpenTimes, cR_ManCount, cR_SettleMode,
    cR_LowRoomPrice, cR_Services, cR_TransOutRoomNo, cR_BadReason, cR_MergeRoomNo,
    cMT_State, cMT_SettleMode, cMT_LowLimitMoney, cMT_GuestName, cMT_MobileNo,
    cMT_ReserveFlag, cMT_ReserveClerkNo, cMT_ReserveClerk, cMT_ReserveClerkGroup,
    cMT_RewardClerkNo, cRewardZW, cRewardClerkXingMing, cMT_Note, cMT_CheckInDateTime,
    cMT_SettleDateTime, cMT_PreSettleFlag, cMT_ReserveDateTime, cMT_ArriveDateTime,
    cMT_FoodMoney, cMT_FoodMoneyInLowlimitAfterDis, cMT_FreeMoney, cMT_FoodMoneyNoSettle,
    cMT_IFGroup, cMT_GuestsCount, cMT_TransInRoomNo, cMT_MergeInRoomNo,
    cMT_GongGuanLeaderName, cMT_ReserveIfAutoCancelRoom, cMT_AutoCancelTime, cColumnCount
};

// Looked up in the query header in this order; any name the header lacks makes the reader's
// constructor throw.
constexpr const char16_t* kColumnNames[cColumnCount] = {
    u"MT_ID", u"R_NO", u"RT_Name", u"R_Flag", u"R_IfBad", u"R_OpenTimes", u"R_ManCount",
    u"R_SettleMode", u"R_LowRoomPrice", u"R_Services", u"R_TransOutRoomNo", u"R_BadReason",
    u"R_MergeRoomNo", u"MT_State", u"MT_SettleMode", u"MT_LowLimitMoney", u"MT_GuestName",
    u"MT_MobileNo", u"MT_ReserveFlag", u"MT_ReserveClerkNo", u"MT_ReserveClerk",
    u"MT_ReserveClerkGroup", u"MT_RewardClerkNo", u"RewardZW", u"RewardClerkXingMing",
    u"MT_Note", u"MT_CheckInDateTime", u"MT_SettleDateTime", u"MT_PreSettleFlag",
    u"MT_ReserveDateTime", u"MT_ArriveDateTime", u"MT_FoodMoney",
    u"MT_FoodMoneyInLowlimitAfterDis", u"MT_FreeMoney", u"MT_FoodMoneyNoSettle", u"MT_IFGroup",
    u"MT_GuestsCount", u"MT_TransInRoomNo", u"MT_MergeInRoomNo", u"MT_GongGuanLeaderName",
    u"MT_ReserveIfAutoCancelRoom", u"MT_AutoCancelTime",
};

// A NULL column reads as an empty string.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Only the time of day is shown; an invalid date-time shows as 00:00:00 rather than an empty text.
QString timeOfDay(const QDateTime& t) {
    // The zero date-time of a room without a bill is midnight.
    return t.isValid() ? t.time().toString(u"hh:mm:ss"_s) : u"00:00:00"_s;
}

}  // namespace

// Zero decimals, so a value of 12.5 shows as "13" under the rounding the header states.
QString WholeMoneyText(const QVariant& value) {
    return Money::fromVariant(value).toText(0);
}

// Codes 8 and 15 give the same text. With FoodMoney "128", code 8 gives "￥128", and a check-in at
// 19:07:05 gives "开:19:07:05" for code 7.
QString TRoomState::displayText(int code) const {
    switch (code) {
        case 0: return GuestName;
        case 1: return ReserveClerkWithTitle;
        case 2: return ReserveClerkGroup;
        case 3: return ReserveClerk;
        case 4: return RewardClerk;
        case 5: return u"订:"_s + timeOfDay(ReserveTime);
        case 6: return u"抵:"_s + timeOfDay(ArriveTime);
        case 7: return u"开:"_s + timeOfDay(CheckInTime);
        case 8: return u"￥"_s + FoodMoney;
        case 9: return Note;
        case 10: return u"结:"_s + timeOfDay(SettleTime);
        case 11: return SettleModeText;
        case 12: return LeaderName;
        case 13: return Services;
        case 14:
            // A merge wins over a transfer: a room with both shows only the merged-in room and
            // "∞".
            if (!MergedIn.isEmpty()) return MergedIn + u"∞"_s;
            if (!TransferredInFrom.isEmpty()) return TransferredInFrom + u"→"_s;
            return {};
        case 15: return u"￥"_s + FoodMoney;
        case 16: return u"赠:"_s + FreeMoney;
        case 17: return u"￥"_s + UnsettledFoodMoney;
        case 18: return u"￥"_s + FoodMoneyInLowLimitAfterDis;
        case 19: return ShortPhone;
        case 20: return RewardClerkWithTitle;
        default: return {};
    }
}

RoomRowReader::RoomRowReader(const QSqlRecord& header) {
    indexes_.reserve(cColumnCount);
    // Every column is resolved here, so a query that lacks one fails once, at construction, rather
    // than on each row.
    for (const char16_t* name : kColumnNames) indexes_.append(index(header, name));
}

int RoomRowReader::index(const QSqlRecord& header, const char16_t* column) {
    const QString name = QString::fromUtf16(column);
    const int i = header.indexOf(name);
    // The message names the missing column.
    if (i < 0) throw DbError(u"房态查询缺少列 "_s + name, false);
    return i;
}

RoomRow RoomRowReader::extract(const SqlQuery& query) const {
    RoomRow row;
    row.reserve(indexes_.size());
    // Values are taken at the query's current position, so the caller must already have moved it
    // onto a row.
    for (const int index : indexes_) row.append(query.value(index));
    return row;
}

TRoomState RoomRowReader::read(const RoomRow& row) const {
    auto v = [&](Column c) -> const QVariant& { return row.at(c); };
    auto text = [&](Column c) { return textOf(v(c)); };
    // The column name goes to VariantToInt with the value, so a value of the wrong kind can be
    // reported by column.
    auto integer = [&](Column c) { return VariantToInt(v(c), QString::fromUtf16(kColumnNames[c])); };
    auto flag = [&](Column c) { return integer(c) != 0; };

    TRoomState r;
    r.MasterId = text(cMT_ID);
    r.RoomNo = text(cR_NO).trimmed();
    r.RoomTypeName = text(cRT_Name).trimmed();
    r.RoomFlag = integer(cR_Flag);
    // A NULL MT_State marks a room with no bill. Its settle mode then comes from the room's
    // R_SettleMode instead of the bill's.
    const bool stateIsNull = v(cMT_State).isNull();
    r.MasterState = text(cMT_State);
    // A bill past reservation uses the bill's low limit: "I" uses MT_LowLimitMoney. "R" or an
    // empty state falls back to the room's R_LowRoomPrice.
    r.MinimumCharge = !r.MasterState.isEmpty() && r.MasterState != u"R"_s
                          ? WholeMoneyText(v(cMT_LowLimitMoney))
                          : WholeMoneyText(v(cR_LowRoomPrice));
    const int settleMode = stateIsNull ? integer(cR_SettleMode) : integer(cMT_SettleMode);
    // Only 1 means 先结; every other value, 0 included, gives 后结.
    r.SettleModeText = settleMode == 1 ? u"先结"_s : u"后结"_s;
    r.GuestName = text(cMT_GuestName);
    const QString mobile = text(cMT_MobileNo);
    // "13800001234" gives "T:1234"; a number shorter than four characters is kept whole.
    r.ShortPhone = mobile.isEmpty() ? QString() : u"T:"_s + mobile.right(4);

    // Staff who booked and who earns the reward; "?" marks a name typed in by hand rather
    // than picked from the staff register.
    r.ReserveFlag = flag(cMT_ReserveFlag);
    // The title from RewardZW is used for both clerks. It goes after the booking clerk's name and
    // before the reward clerk's name.
    const QString rewardTitle = text(cRewardZW);
    if (r.ReserveFlag) {
        const QString clerk = text(cMT_ReserveClerk);
        // A name with no clerk number counts as typed in; an empty name never gets the "?".
        const bool typedIn = text(cMT_ReserveClerkNo).isEmpty() && !clerk.isEmpty();
        r.ReserveClerk = typedIn ? u"?"_s + clerk : clerk;
        r.ReserveClerkWithTitle = r.ReserveClerk + rewardTitle;
        r.ReserveClerkGroup = text(cMT_ReserveClerkGroup);
    } else {
        // Without ReserveFlag both booking texts read 客订, and ReserveClerkGroup stays empty.
        r.ReserveClerk = u"客订"_s;
        r.ReserveClerkWithTitle = u"客订"_s;
    }
    const QString reward = text(cRewardClerkXingMing);
    // The same typed-in rule applies, and here the "?" goes before the title as well: "?" + title
    // + name.
    if (text(cMT_RewardClerkNo).isEmpty() && !reward.isEmpty()) {
        r.RewardClerk = u"?"_s + reward;
        r.RewardClerkWithTitle = u"?"_s + rewardTitle + reward;
    } else {
        r.RewardClerk = reward;
        r.RewardClerkWithTitle = rewardTitle + reward;
    }

    r.Note = text(cMT_Note);
    r.CheckInTime = DateTimeFromVariant(v(cMT_CheckInDateTime));
    r.SettleTime = DateTimeFromVariant(v(cMT_SettleDateTime));
    r.PreSettled = flag(cMT_PreSettleFlag);
    r.ReserveTime = DateTimeFromVariant(v(cMT_ReserveDateTime));
    r.ArriveTime = DateTimeFromVariant(v(cMT_ArriveDateTime));
    r.FoodMoney = WholeMoneyText(v(cMT_FoodMoney));
    r.FoodMoneyInLowLimitAfterDis = WholeMoneyText(v(cMT_FoodMoneyInLowlimitAfterDis));
    r.FreeMoney = WholeMoneyText(v(cMT_FreeMoney));
    r.UnsettledFoodMoney = WholeMoneyText(v(cMT_FoodMoneyNoSettle));
    // A whole-number text that does not parse as an integer gives 0, and so false; "1" or more
    // gives true, and "0" or a negative amount gives false.
    r.HasUnsettledFood = r.UnsettledFoodMoney.toLongLong() >= 1;
    r.UnderRepair = flag(cR_IfBad);
    r.GroupFlag = flag(cMT_IFGroup);
    r.OpenCount = integer(cR_OpenTimes);
    r.RoomPersonCount = text(cR_ManCount);
    r.GuestCount = integer(cMT_GuestsCount);
    r.Services = text(cR_Services);
    r.RepairReason = text(cR_BadReason);
    r.TransferredInFrom = text(cMT_TransInRoomNo);
    r.TransferredOutTo = text(cR_TransOutRoomNo);
    r.MergedIn = text(cMT_MergeInRoomNo);
    r.MergedWith = text(cR_MergeRoomNo);
    r.LeaderName = text(cMT_GongGuanLeaderName);
    return r;
}

// These are read from the same row but kept outside TRoomState, so they take no part in its
// defaulted equality.
bool RoomRowReader::reserveIfAutoCancel(const RoomRow& row) const {
    return VariantToInt(row.at(cMT_ReserveIfAutoCancelRoom)) != 0;
}

QDateTime RoomRowReader::autoCancelTime(const RoomRow& row) const {
    return DateTimeFromVariant(row.at(cMT_AutoCancelTime));
}

}  // namespace servora
