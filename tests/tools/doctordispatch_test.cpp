// servora-admin doctor's dispatch checks: the journal's folder and print points that
// would print the same orders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "admin/doctordispatch.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::admin;

TEST(DoctorDispatch, StateFolderIsCheckedAndSaidInWords) {
    servora::testing::TestStation station;
    TSysset& sys = station.sys();
    // An empty ordinary file, for the case where the state folder names something that is not a
    // folder.
    const QString file = QDir(station.dir()).filePath(u"plain"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        const char* name;
        QString stateDir;
        bool ok;
        QString says;
    };
    const QList<Case> cases = {
        {"not set", QString(), true, u"log folder"_s},
        {"usable", station.dir(), true, station.dir()},
        {"a file", file, false, u"不是文件夹"_s},
        {"missing", QDir(station.dir()).filePath(u"nowhere/state"_s), false, u"不存在"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys.StateDir = c.stateDir;
        const DoctorLine line = CheckStateFolder(sys);
        EXPECT_EQ(line.ok, c.ok);
        EXPECT_EQ(line.check, u"state folder"_s);
        EXPECT_TRUE(line.detail.contains(c.says)) << line.detail.toStdString();
        // A fix is given exactly when the check fails.
        EXPECT_EQ(line.fix.isEmpty(), c.ok);
    }
    // The doctor changes nothing: the missing folder is still missing.
    EXPECT_FALSE(QDir(QDir(station.dir()).filePath(u"nowhere"_s)).exists());
}

TEST(DoctorDispatch, PrintPointsThatPrintTheSameOrdersAreNamed) {
    servora::testing::TestStation station;
    TSysset& sys = station.sys();
    // Adds a print point whose printer numbers are held in PFS_SetCode.
    auto point = [&](const QString& no, const QString& name, const QString& printers) {
        station.insert(u"PrintFoodSet"_s, {{"PFS_No", no}, {"PFS_Name", name}, {"PFS_SetCode", printers}});
    };
    // Separators may carry spaces ("31; 32"); with no number shared, a single passing line is
    // returned.
    point(u"01"_s, u"吧台"_s, u"11;12;13"_s);
    point(u"02"_s, u"厨房"_s, u"31; 32"_s);
    QList<DoctorLine> lines = CheckPrintPointOverlaps(sys, {});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].ok) << lines[0].detail.toStdString();

    // 03 has no printer numbers, so it prints every printer's tickets and overlaps all others; 01
    // now shares 31 with 02.
    point(u"03"_s, u"二楼吧台"_s, QString());
    station.exec(u"update PrintFoodSet set PFS_SetCode='31' where PFS_No='01'"_s);
    lines = CheckPrintPointOverlaps(sys, {});
    QStringList details;
    for (const DoctorLine& line : lines) {
        EXPECT_FALSE(line.ok);
        EXPECT_EQ(line.check, u"print point printers"_s);
        EXPECT_FALSE(line.fix.isEmpty());
        details << line.detail;
    }
    EXPECT_EQ(details, (QStringList{u"出品点 01 吧台 与 出品点 02 厨房 共用打印机编号 31, 两处会打印同一出品单"_s,
                                    u"出品点 03 二楼吧台 没有设置打印机编号, 会打印所有打印机的出品单, 与出品点 01, 02 重复出品"_s}));
    // Asked about one print point, only what concerns it.
    station.exec(u"update PrintFoodSet set PFS_SetCode='12' where PFS_No='01'"_s);
    // With 01 on 12 it no longer shares a number with 02, so only 03's line remains, and it lists
    // only 01 even though 03 also overlaps 02.
    lines = CheckPrintPointOverlaps(sys, u"01"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].detail,
              u"出品点 03 二楼吧台 没有设置打印机编号, 会打印所有打印机的出品单, 与出品点 01 重复出品"_s);
}
