#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include "platform/core/textutil.h"

namespace servora {

// One cell of the room board: a room (or hall table) with its current bill, as the room
// query delivers it. Money is kept as the whole-number texts the cells show.
struct TRoomState {
    QString MasterId;            // empty when the room has no current bill
    QString RoomNo;
    QString RoomTypeName;
    int RoomFlag = 0;            // 0 empty, 1 guest being led, 4 cleaning, 6 merged
    QString MinimumCharge;
    QString SettleModeText;      // "先结" / "后结"
    QString GuestName;
    QString ShortPhone;          // "T:" + last four digits of the mobile
    QString ReserveClerk;
    QString ReserveClerkWithTitle;
    QString ReserveClerkGroup;
    QString Note;
    QString RewardClerk;
    QString RewardClerkWithTitle;
    QDateTime CheckInTime;       // null stands for the zero date-time
    QDateTime SettleTime;
    bool PreSettled = false;
    QDateTime ReserveTime;
    QDateTime ArriveTime;
    QString MasterState;         // "R", "I", "S", "L" or empty
    QString FoodMoney;
    QString FoodMoneyInLowLimitAfterDis;
    QString FreeMoney;
    QString UnsettledFoodMoney;
    bool HasUnsettledFood = false;
    bool UnderRepair = false;
    bool ReserveFlag = false;
    bool GroupFlag = false;
    int OpenCount = 0;
    QString RoomPersonCount;
    int GuestCount = 0;
    QString Services;
    QString RepairReason;
    QString TransferredInFrom;
    QString TransferredOutTo;
    QString MergedIn;
    QString MergedWith;
    QString LeaderName;

    // The text a cell slot shows for a display code (0..20); other codes show nothing.
    QString displayText(int code) const;

    bool operator==(const TRoomState&) const = default;
};

class SqlQuery;

// The columns of one room-query row that the board uses, in the reader's order.
using RoomRow = QList<QVariant>;

// Reads rows of the room query into room records. The column positions are looked up once
// from the result's header, and only the columns the board uses are copied out of each row.
// Throws DbError for a missing column or a value that is not what the column should hold.
class RoomRowReader {
public:
    explicit RoomRowReader(const QSqlRecord& header);
    RoomRow extract(const SqlQuery& query) const;
    TRoomState read(const RoomRow& row) const;

    // Columns of the reservation check that are not part of the record.
    bool reserveIfAutoCancel(const RoomRow& row) const;
    QDateTime autoCancelTime(const RoomRow& row) const;

private:
    int index(const QSqlRecord& header, const char16_t* column);
    QList<int> indexes_;
};

// Whole-number money text ("0" pattern, halves away from zero); NULL gives "0".
QString WholeMoneyText(const QVariant& value);

}  // namespace servora
