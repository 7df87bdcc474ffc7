/*
 * Reads the room board's style set from one Sys_MainFormSet row into a RoomBoardStyle. Five
 * constant tables pair column names with member pointers, one table per value type. fromRecord
 * walks each table and leaves a member at its base value whenever the column is absent, NULL or
 * unreadable. rowMissing overwrites a fixed group of layout and switch values for a set that names
 * no row. LoadRoomBoardStyle queries by MFS_ID and picks one of the two, always starting from the
 * style it is given, so any value not touched carries over.
 */
#include "board/roomboardstyle.h"

#include <QSqlField>
#include <QSqlRecord>

#include "board/colornotation.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "link/db/dbhelpers.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

using S = RoomBoardStyle;

// Pairs a column name with the member it fills, so fromRecord can read every column of one type in
// a single loop instead of naming each member.
struct IntColumn {
    const char16_t* column;
    int S::*member;
};
struct TextColumn {
    const char16_t* column;
    QString S::*member;
};
struct ColorColumn {
    const char16_t* column;
    QColor S::*member;
};
struct BoolColumn {
    const char16_t* column;
    bool S::*member;
};
// Holds a room state's suffix rather than a whole column name: fromRecord prefixes it with
// MFS_A1_, MFS_A2_, MFS_B1_, MFS_B2_ and MFS_C_, giving for example MFS_B1_SettleRoom.
struct SlotColumn {
    const char16_t* state;
    SlotCodes S::*member;
};

// Only the columns listed in these tables are read; a member gains a column by adding one row here
// with its name and member pointer.
constexpr IntColumn kIntColumns[] = {
    {u"MFS_JianBianSe_Selected", &S::JianBianSe_Selected},
    {u"MFS_JianBianSe_NotSelected", &S::JianBianSe_NotSelected},
    {u"MFS_Selected_PenWidth", &S::Selected_PenWidth},
    {u"MFS_FormLeft", &S::FormLeft},
    {u"MFS_FormTop", &S::FormTop},
    {u"MFS_FormWidth", &S::FormWidth},
    {u"MFS_FormHeight", &S::FormHeight},
    {u"MFS_GridLeft", &S::GridLeft},
    {u"MFS_GridTop", &S::GridTop},
    {u"MFS_GridWidth", &S::GridWidth},
    {u"MFS_GridHeight", &S::GridHeight},
    {u"MFS_GridRows", &S::GridRows},
    {u"MFS_GridCols", &S::GridCols},
    {u"MFS_GridCellWidth", &S::GridCellWidth},
    {u"MFS_GridCellHeight", &S::GridCellHeight},
    {u"MFS_ATop", &S::ATop},
    {u"MFS_AFontSize", &S::AFontSize},
    {u"MFS_BTop", &S::BTop},
    {u"MFS_BFontSize", &S::BFontSize},
    {u"MFS_RoomNoLeft", &S::RoomNoLeft},
    {u"MFS_RoomNoTop", &S::RoomNoTop},
    {u"MFS_RoomNoFontSize", &S::RoomNoFontSize},
    {u"MFS_RoomTypeTop", &S::RoomTypeTop},
    {u"MFS_RoomTypeFontSize", &S::RoomTypeFontSize},
    {u"MFS_OpenTimesTop", &S::OpenTimesTop},
    {u"MFS_OpenTimesFontSize", &S::OpenTimesFontSize},
    {u"MFS_ManCountTop", &S::ManCountTop},
    {u"MFS_ManCountFontSize", &S::ManCountFontSize},
};

constexpr TextColumn kTextColumns[] = {
    {u"MFS_AFontName", &S::AFontName},
    {u"MFS_BFontName", &S::BFontName},
    {u"MFS_RoomNoFontName", &S::RoomNoFontName},
    {u"MFS_RoomTypeFontName", &S::RoomTypeFontName},
    {u"MFS_OpenTimesFontName", &S::OpenTimesFontName},
    {u"MFS_ManCountFontName", &S::ManCountFontName},
};

// MFS_In_RoomNoColor_NoFood is handled on its own (its NULL has a meaning).
constexpr ColorColumn kColorColumns[] = {
    {u"MFS_BackColor_NullRoom", &S::BackColor_NullRoom},
    {u"MFS_FontColor_NullRoom", &S::FontColor_NullRoom},
    {u"MFS_BackColor_LockRoom", &S::BackColor_LockRoom},
    {u"MFS_FontColor_LockRoom", &S::FontColor_LockRoom},
    {u"MFS_BackColor_BadRoom", &S::BackColor_BadRoom},
    {u"MFS_FontColor_BadRoom", &S::FontColor_BadRoom},
    {u"MFS_BackColor_ReserveRoom", &S::BackColor_ReserveRoom},
    {u"MFS_FontColor_ReserveRoom", &S::FontColor_ReserveRoom},
    {u"MFS_BackColor_LeadRoom", &S::BackColor_LeadRoom},
    {u"MFS_FontColor_LeadRoom", &S::FontColor_LeadRoom},
    {u"MFS_BackColor_SettleRoom", &S::BackColor_SettleRoom},
    {u"MFS_FontColor_SettleRoom", &S::FontColor_SettleRoom},
    {u"MFS_FontColor_PreSettleRoom", &S::FontColor_PreSettleRoom},
    {u"MFS_BackColor_ClearRoom", &S::BackColor_ClearRoom},
    {u"MFS_FontColor_ClearRoom", &S::FontColor_ClearRoom},
    {u"MFS_BackColor_OpenedRoom", &S::BackColor_OpenedRoom},
    {u"MFS_MoneyFontColor_WithNoSettle", &S::MoneyFontColor_WithNoSettle},
    {u"MFS_MoneyFontColor_LowerOfLowLimit", &S::MoneyFontColor_LowerOfLowLimit},
    {u"MFS_MoneyFontColor_HigherOfLowLimit", &S::MoneyFontColor_HigherOfLowLimit},
    {u"MFS_TimesFontColor_Reserve", &S::TimesFontColor_Reserve},
    {u"MFS_TimesFontColor_NotReserve", &S::TimesFontColor_NotReserve},
    {u"MFS_TimesFontColor_Group", &S::TimesFontColor_Group},
};

// These are read as integers, so any nonzero number gives true and 0 gives false.
constexpr BoolColumn kBoolColumns[] = {
    {u"MFS_A1_IfShow", &S::A1_IfShow},
    {u"MFS_A2_IfShow", &S::A2_IfShow},
    {u"MFS_B1_IfShow", &S::B1_IfShow},
    {u"MFS_B2_IfShow", &S::B2_IfShow},
    {u"MFS_C_IfShow", &S::C_IfShow},
    {u"MFS_ShowLowLimitMoney", &S::ShowLowLimitMoney},
};

// rowMissing also walks this table, to reset the B1 code of all four states.
constexpr SlotColumn kSlotColumns[] = {
    {u"ReserveRoom", &S::ReserveRoom},
    {u"LeadRoom", &S::LeadRoom},
    {u"SettleRoom", &S::SettleRoom},
    {u"OpenedRoom", &S::OpenedRoom},
};

// The value of a column, or an invalid variant when the row lacks it or holds NULL.
QVariant present(const QSqlRecord& record, const QString& column) {
    // indexOf gives -1 when the row has no such column; that case and a NULL both yield an invalid
    // variant, which every reader takes as "keep the current value".
    const int index = record.indexOf(column);
    if (index < 0 || record.isNull(index)) return {};
    return record.value(index);
}

// Writes `out` only on success, which is how base values survive an absent, NULL or non-numeric
// column. For example, " 12 " gives 12, "70000" is clamped to 32767, and "abc" returns false with
// `out` untouched.
bool readInt(const QSqlRecord& record, const QString& column, int& out) {
    const QVariant v = present(record, column);
    if (!v.isValid()) return false;
    bool ok = false;
    const int value = v.toString().trimmed().toInt(&ok);
    if (!ok) return false;
    out = qBound(-32768, value, 32767);  // the style set's integers are 16-bit
    return true;
}

// Same contract as readInt: `out` changes only when ParseColorNotation yields a valid colour, so
// unreadable colour text keeps the previous colour.
bool readColor(const QSqlRecord& record, const QString& column, QColor& out) {
    const QVariant v = present(record, column);
    if (!v.isValid()) return false;
    const QColor c = ParseColorNotation(v.toString());
    if (!c.isValid()) return false;
    out = c;
    return true;
}

}  // namespace

// The member initialisers are the initial values (clBtnFace for empty rooms, the
// venue suite's default state colours, clBlack for every text).
RoomBoardStyle RoomBoardStyle::initial() { return RoomBoardStyle(); }

// Starts from `current`, not from initial(), so fonts, colours and every member not assigned below
// keep whatever the previous style set gave them.
RoomBoardStyle RoomBoardStyle::rowMissing(const RoomBoardStyle& current) {
    RoomBoardStyle s = current;
    s.FormLeft = 0;
    s.FormTop = 0;
    s.GridLeft = 2;
    s.GridTop = 26;
    s.GridWidth = 438;
    s.GridHeight = 498;
    s.GridRows = 10;
    s.GridCols = 6;
    s.GridCellWidth = 112;
    s.GridCellHeight = 48;
    s.BTop = 30;
    s.RoomNoLeft = 50;
    s.RoomNoTop = 0;
    s.RoomNoFontSize = 10;
    s.RoomTypeTop = 19;
    s.OpenTimesTop = 1;
    s.ManCountTop = 15;
    // Sets each state's B1 code to 1, leaving its other four codes as in `current`.
    for (const SlotColumn& c : kSlotColumns) (s.*c.member).B1 = 1;
    s.A1_IfShow = false;
    s.A2_IfShow = false;
    s.B1_IfShow = true;
    s.B2_IfShow = false;
    s.C_IfShow = false;
    s.ShowLowLimitMoney = false;
    return s;
}

// In_RoomNoColor_NoFood is handled last, so a NULL there copies the
// MoneyFontColor_HigherOfLowLimit that the colour loop has already taken from this same row.
RoomBoardStyle RoomBoardStyle::fromRecord(const QSqlRecord& record, const RoomBoardStyle& base) {
    RoomBoardStyle s = base;
    for (const IntColumn& c : kIntColumns) readInt(record, QString::fromUtf16(c.column), s.*c.member);
    for (const TextColumn& c : kTextColumns) {
        const QVariant v = present(record, QString::fromUtf16(c.column));
        // A blank or whitespace-only name keeps the base font name; a name that is kept is stored
        // trimmed.
        if (v.isValid() && !v.toString().trimmed().isEmpty()) s.*c.member = v.toString().trimmed();
    }
    for (const ColorColumn& c : kColorColumns)
        readColor(record, QString::fromUtf16(c.column), s.*c.member);
    for (const BoolColumn& c : kBoolColumns) {
        int value = 0;
        // A flag that is absent, NULL or not a number keeps its base value; readInt's clamp does
        // not matter here because only zero against nonzero is tested.
        if (readInt(record, QString::fromUtf16(c.column), value)) s.*c.member = value != 0;
    }
    // Reads five columns per state, each kept from `base` on its own when missing or unreadable.
    for (const SlotColumn& c : kSlotColumns) {
        SlotCodes& codes = s.*c.member;
        const QString state = QString::fromUtf16(c.state);
        readInt(record, u"MFS_A1_"_s + state, codes.A1);
        readInt(record, u"MFS_A2_"_s + state, codes.A2);
        readInt(record, u"MFS_B1_"_s + state, codes.B1);
        readInt(record, u"MFS_B2_"_s + state, codes.B2);
        readInt(record, u"MFS_C_"_s + state, codes.C);
    }
    const QString noFood = u"MFS_In_RoomNoColor_NoFood"_s;
    // There are three outcomes: a row without the column keeps base's colour, a NULL copies this
    // row's money colour, and text goes through readColor, which keeps the current colour if it
    // does not parse.
    if (record.indexOf(noFood) >= 0) {
        if (!present(record, noFood).isValid())
            s.In_RoomNoColor_NoFood = s.MoneyFontColor_HigherOfLowLimit;
        else
            readColor(record, noFood, s.In_RoomNoColor_NoFood);
    }
    return s;
}

bool LoadRoomBoardStyle(TSysset& sys, const QString& mainFormSetId, RoomBoardStyle& style) {
    // An empty identifier returns true without touching `style` or the database.
    if (mainFormSetId.isEmpty()) return true;
    // MFS_ID is a number: SQL Server would raise a conversion error for any other text, so
    // such an identifier names no set and is not asked for.
    const std::optional<qint64> id = SqlDialect::wholeNumber(mainFormSetId);
    // An identifier that is not a whole number is treated like an identifier with no row, so it
    // gets the fallback values.
    if (!id) {
        style = RoomBoardStyle::rowMissing(style);
        return true;
    }
    // The identifier is bound as a parameter rather than pasted into the statement text.
    SqlQuery q(sys.venueDb, u"Select * from Sys_MainFormSet Where MFS_ID=?"_s);
    q.bind(*id);
    // Returning here happens before any assignment, so `style` is left exactly as it came in.
    if (!SafeOpen(sys, q)) return false;
    // Only the first row is used if several share the identifier.
    if (q.next())
        style = RoomBoardStyle::fromRecord(q.record(), style);
    else
        style = RoomBoardStyle::rowMissing(style);
    q.finish();
    return true;
}

}  // namespace servora
