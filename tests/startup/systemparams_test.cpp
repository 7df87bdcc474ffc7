/*
 * Tests LoadSystemParams, which reads name/value rows from the OK_SysPara and CK_CanShu tables of
 * the station's database into TSysset. It first resets those fields to their defaults, overwriting
 * whatever the caller had set. OK_SysPara names match after trimming blanks, but CK_CanShu names
 * match only exactly. For a repeated name the later row wins, unknown names are ignored, and a
 * non-numeric value for a numeric parameter throws DbError.
 */
#include <gtest/gtest.h>

#include "link/db/dberror.h"
#include "startup/stationconfig.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

// These two fields are set away from their defaults first, so the checks below prove the load
// overwrites them even with no rows present.
TEST(SystemParams, DefaultsBeforeAnyRow) {
    TestStation station;
    TSysset& sys = station.sys();
    sys.PrintUnitPrice = false;
    sys.StoreInterfaceMode = 3;
    LoadSystemParams(sys);
    EXPECT_EQ(sys.CardReaderOn, 1);
    EXPECT_TRUE(sys.PrintUnitPrice);
    EXPECT_EQ(sys.StoreInterfaceMode, 0);
    EXPECT_EQ(sys.HallPayMode, 0);
    EXPECT_FALSE(sys.TrainingDbEnabled);
    EXPECT_TRUE(sys.CarryForwardDate.isEmpty());
}

TEST(SystemParams, ReadsEveryParameterWithTrimmedNames) {
    TestStation station;
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"大厅点单收款方式", u"2"},           {u"大厅落单出品方式", u"1"},
        {u"大厅消费不足最低消费收款方式", u"1"}, {u"M1读卡器型号", u"2"},
        {u"  启用培训库 ", u"1"},              {u"培训库主机名", u"trainhost"},
        {u"培训库数据库名", u"oktrain"},       {u"当前是否正在使用培训库", u"256"},
        {u"出品单上是否打印单价", u"0"},       {u"仓库接口模式", u"1"},
        {u"不认识的参数", u"x"},
    };
    // Each pair becomes one OK_SysPara row; the unknown name at the end must be ignored without an
    // error.
    for (const auto& [name, value] : rows)
        station.insert(u"OK_SysPara"_s, {{"SP_Name", QString::fromUtf16(name)},
                                         {"SP_Value", QString::fromUtf16(value)}});
    // The carry-forward date lives in a second table, and this row's padded name is expected not
    // to match.
    station.insert(u"CK_CanShu"_s, {{"CKCS_Name", u" 结转日期 "_s}, {"CKCS_Value", u"2025-12-31"_s}});
    TSysset& sys = station.sys();
    LoadSystemParams(sys);
    EXPECT_EQ(sys.HallPayMode, 2);
    EXPECT_EQ(sys.HallDispatchMode, 1);
    EXPECT_EQ(sys.HallBelowMinPayMode, 1);
    EXPECT_EQ(sys.M1ReaderModel, 2);
    EXPECT_TRUE(sys.TrainingDbEnabled);  // blanks around the name still match
    EXPECT_EQ(sys.TrainingDbHost, u"trainhost"_s);
    EXPECT_EQ(sys.TrainingDbName, u"oktrain"_s);
    // Only the value's low byte counts as the flag: 256 is 0x100, so the flag is off.
    EXPECT_FALSE(sys.UsingTrainingDb);   // 256: the low byte is 0
    EXPECT_FALSE(sys.PrintUnitPrice);
    EXPECT_EQ(sys.StoreInterfaceMode, 1);
    EXPECT_TRUE(sys.CarryForwardDate.isEmpty());  // blanks around 结转日期 do not match

    // An exact name now matches, and loading again into the same sys picks the date up.
    station.insert(u"CK_CanShu"_s, {{"CKCS_Name", u"结转日期"_s}, {"CKCS_Value", u"2026-01-31"_s}});
    LoadSystemParams(sys);
    EXPECT_EQ(sys.CarryForwardDate, u"2026-01-31"_s);
}

TEST(SystemParams, LaterRowsWinAndBadNumbersAreErrors) {
    TestStation station;
    station.insert(u"OK_SysPara"_s, {{"SP_Name", u"大厅点单收款方式"_s}, {"SP_Value", u"1"_s}});
    // The trailing blank is trimmed, so this row names the same parameter, and being inserted
    // later its 2 replaces the 1.
    station.insert(u"OK_SysPara"_s, {{"SP_Name", u"大厅点单收款方式 "_s}, {"SP_Value", u"2"_s}});
    LoadSystemParams(station.sys());
    EXPECT_EQ(station.sys().HallPayMode, 2);
    // "yes" for a numeric parameter makes the whole load throw DbError.
    station.insert(u"OK_SysPara"_s, {{"SP_Name", u"仓库接口模式"_s}, {"SP_Value", u"yes"_s}});
    EXPECT_THROW(LoadSystemParams(station.sys()), DbError);
}
