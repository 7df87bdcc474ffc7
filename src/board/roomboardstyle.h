#pragma once

#include <QColor>
#include <QString>

class QSqlRecord;

namespace servora {

class TSysset;

// The display codes of one room state's five text slots.
struct SlotCodes {
    int A1 = 0;
    int A2 = 0;
    int B1 = 0;
    int B2 = 0;
    int C = 0;
};

// The room board's style set: one row of Sys_MainFormSet (cell size, fonts, text positions,
// state colours, gradient switches and the text slots). Members carry the column names
// without their "MFS_" prefix. The station keeps one for the whole run; a login replaces it.
struct RoomBoardStyle {
    int JianBianSe_Selected = 0;
    int JianBianSe_NotSelected = 0;
    int Selected_PenWidth = 1;
    int FormLeft = 0, FormTop = 0, FormWidth = 1024, FormHeight = 738;
    int GridLeft = 3, GridTop = 141, GridWidth = 1009, GridHeight = 578;
    int GridRows = 8, GridCols = 9;
    int GridCellWidth = 111;
    int GridCellHeight = 70;

    int ATop = 2;
    QString AFontName = QStringLiteral("宋体");
    int AFontSize = 9;
    int BTop = 48;
    QString BFontName = QStringLiteral("宋体");
    int BFontSize = 9;
    int RoomNoLeft = 20;
    int RoomNoTop = 18;
    QString RoomNoFontName = QStringLiteral("宋体");
    int RoomNoFontSize = 12;
    int RoomTypeTop = 37;
    QString RoomTypeFontName = QStringLiteral("宋体");
    int RoomTypeFontSize = 9;
    int OpenTimesTop = 18;
    QString OpenTimesFontName = QStringLiteral("宋体");
    int OpenTimesFontSize = 9;
    int ManCountTop = 37;
    QString ManCountFontName = QStringLiteral("宋体");
    int ManCountFontSize = 9;

    QColor BackColor_NullRoom{240, 240, 240};
    QColor FontColor_NullRoom{0, 0, 0};
    QColor BackColor_LockRoom{202, 11, 202};
    QColor FontColor_LockRoom{0, 0, 0};
    QColor BackColor_BadRoom{228, 180, 12};
    QColor FontColor_BadRoom{0, 0, 0};
    QColor BackColor_ReserveRoom{104, 242, 57};
    QColor FontColor_ReserveRoom{0, 0, 0};
    SlotCodes ReserveRoom{1, 0, 2, 6, 11};
    QColor BackColor_LeadRoom{111, 247, 240};
    QColor FontColor_LeadRoom{0, 0, 0};
    SlotCodes LeadRoom{1, 0, 2, 6, 11};  // read, not used by the painter
    QColor BackColor_SettleRoom{0, 155, 155};
    QColor FontColor_SettleRoom{0, 0, 0};
    QColor FontColor_PreSettleRoom{0, 0, 0};
    SlotCodes SettleRoom{1, 2, 8, 7, 11};
    QColor BackColor_ClearRoom{128, 128, 255};
    QColor FontColor_ClearRoom{0, 0, 0};
    QColor BackColor_OpenedRoom{254, 126, 99};
    QColor MoneyFontColor_WithNoSettle{0, 0, 0};
    QColor MoneyFontColor_LowerOfLowLimit{0, 0, 0};
    QColor MoneyFontColor_HigherOfLowLimit{0, 0, 0};
    QColor TimesFontColor_Reserve{0, 0, 0};
    QColor TimesFontColor_NotReserve{0, 0, 0};
    QColor TimesFontColor_Group{0, 0, 0};
    QColor In_RoomNoColor_NoFood{0, 0, 0};
    SlotCodes OpenedRoom{1, 2, 8, 7, 11};

    bool A1_IfShow = true, A2_IfShow = true, B1_IfShow = true, B2_IfShow = true,
         C_IfShow = true;
    bool ShowLowLimitMoney = true;

    // The values before any style set is loaded.
    static RoomBoardStyle initial();
    // The values after a print point names a style set that does not exist: the listed
    // columns take their fallback, every other value stays as in `current`.
    static RoomBoardStyle rowMissing(const RoomBoardStyle& current);
    // The values of a Sys_MainFormSet row. A colour text that does not parse, a NULL and a
    // column the row lacks keep the value of `base`; a NULL MFS_In_RoomNoColor_NoFood takes
    // the row's MFS_MoneyFontColor_HigherOfLowLimit.
    static RoomBoardStyle fromRecord(const QSqlRecord& record,
                                     const RoomBoardStyle& base = initial());
};

// Loads the style set a print point names (its PFS_MainFormSetID). An empty identifier
// reads nothing and leaves `style` as it is; a missing row gives the fallback values.
// Answers false, leaving `style` unchanged, when the statement cannot be opened (the login
// then stops).
bool LoadRoomBoardStyle(TSysset& sys, const QString& mainFormSetId, RoomBoardStyle& style);

}  // namespace servora
