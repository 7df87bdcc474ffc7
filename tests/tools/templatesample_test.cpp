/*
 * Renders the 03101 ticket design through RunDesignCommand with four sample bar items and a full
 * set of bill variables, then checks the shape of the picture it produces. The items JSON goes to
 * a temporary file and is passed as the Items rows. Each target path gets its own render and its
 * own check.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "admin/designcommands.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

// A group as the bar counter sees it on a Saturday night.
constexpr char kSampleItems[] = R"json([
  {"F_ID": 9001, "FoodName": "青岛纯生啤酒", "F_Price": 15, "F_Quantity": 12, "F_Money": 180, "F_Monad": "瓶", "F_AddsName1": "冰镇", "F_Note": ""},
  {"F_ID": 9002, "FoodName": "芝华士12年(700ml)", "F_Price": 498, "F_Quantity": 1, "F_Money": 498, "F_Monad": "瓶", "F_AddsName1": "", "F_Note": "配绿茶六支"},
  {"F_ID": 9003, "FoodName": "  绿茶", "F_Price": 0, "F_Quantity": 6, "F_Money": 0, "F_Monad": "支", "F_AddsName1": "", "F_Note": ""},
  {"F_ID": 9004, "FoodName": "豪华水果拼盘", "F_Price": 88, "F_Quantity": 1, "F_Money": 88, "F_Monad": "份", "F_AddsName1": "", "F_Note": ""}
])json";

// Builds the render command line: the design file from the source tree, the output path, and the
// rows file bound under the name Items. Each string value follows as a --var, and typed values use
// --int and --bool. rmTotalMoney and rmYingShouJinE are 766, the sum of the sample F_Money values:
// 180 + 498 + 0 + 88.
QStringList sampleArgs(const QString& rowsFile, const QString& out) {
    return {u"render"_s, QStringLiteral(SERVORA_SOURCE_DIR) + u"/db/designs/03101.json"_s,
            u"--out"_s, out, u"--rows"_s, u"Items="_s + rowsFile,
            u"--var"_s, u"rmBillName"_s + u"=吧台联"_s,
            u"--var"_s, u"rmUserName=星光KTV(旗舰店)"_s,
            u"--var"_s, u"rmRoomNo=V08"_s,
            u"--var"_s, u"rmPrintSetNo=01"_s,
            u"--var"_s, u"rmMasterID=0314027"_s,
            u"--var"_s, u"rmPrintGroupID=56"_s,
            u"--var"_s, u"rmTotalMoney=766"_s,
            u"--var"_s, u"rmZuiDiXiaoFei=0"_s,
            u"--var"_s, u"rmYingShouJinE=766"_s,
            u"--var"_s, u"rmTransClerk=小王"_s,
            u"--var"_s, u"rmInputClerk=李娜"_s,
            u"--var"_s, u"rmPayName=现金"_s,
            u"--var"_s, u"rmReturnAutherClerk="_s,
            u"--int"_s, u"rmDaTingLuoDanShouKuanFangShi=0"_s,
            u"--bool"_s, u"rmShouKuanHuiZongFlag=false"_s};
}

}  // namespace

// Renders the default group ticket through the admin command, as the venue's IT person
// would. With SERVORA_UPDATE_SAMPLES set the picture is also written to docs/tickets/.
TEST(SampleTicket, DefaultGroupTicketRendersAsAReceipt) {
    QTemporaryDir dir;
    const QString rows = dir.filePath(u"items.json"_s);
    {
        // The inner scope closes the file, flushing the JSON to disk before the render command
        // reads it.
        QFile f(rows);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSampleItems);
    }
    // The temporary target is always rendered. The source-tree copy is added only when
    // SERVORA_UPDATE_SAMPLES is set, so a normal run leaves docs/tickets untouched.
    QStringList targets{dir.filePath(u"template-03101.png"_s)};
    if (qEnvironmentVariableIsSet("SERVORA_UPDATE_SAMPLES"))
        targets << QStringLiteral(SERVORA_SOURCE_DIR) + u"/docs/tickets/template-03101.png"_s;
    for (const QString& target : targets) {
        // mkpath creates the target's directory when it is missing; for the temporary target it
        // already exists.
        QDir().mkpath(QFileInfo(target).path());
        QString out, err;
        QTextStream o(&out), e(&err);
        // A non-zero exit fails this target and prints whatever the command wrote to err.
        ASSERT_EQ(RunDesignCommand(sampleArgs(rows, target), o, e), 0) << err.toStdString();
        const QImage image(target);
        // The receipt picture must be exactly 576 pixels wide.
        EXPECT_EQ(image.width(), 576);
        EXPECT_GT(image.height(), image.width());  // a strip of receipt paper
    }
}
