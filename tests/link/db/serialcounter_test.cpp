/*
 * Starts two serial_drawer processes against one file-backed station database, each drawing 500
 * numbers from the same counter. It then reads both outputs, one number a line, and checks that
 * the 1000 numbers are distinct and cover 1 to 1000. File storage is what lets the two processes
 * share one database.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include "support/teststation.h"

using namespace Qt::StringLiterals;
using servora::testing::TestStation;

// Two stations drawing from one counter at the same time never get the same number, and
// together they use every number.
TEST(NextSerialNo, TwoProcessesNeverShareANumber) {
    TestStation station(TestStation::Storage::File);
    const QString program = QString::fromUtf8(SERIAL_DRAWER);
    const QStringList args{station.databasePath(), u"出品单"_s, u"500"_s};
    QProcess a, b;
    a.start(program, args);
    b.start(program, args);
    ASSERT_TRUE(a.waitForFinished(300000));
    ASSERT_TRUE(b.waitForFinished(300000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    QSet<int> seen;
    int drawn = 0;
    for (QProcess* p : {&a, &b}) {
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            ++drawn;
            EXPECT_FALSE(seen.contains(line.toInt())) << "drawn twice: " << line.toInt();
            seen.insert(line.toInt());
        }
    }
    EXPECT_EQ(drawn, 1000);
    // With 1000 distinct values drawn and none missing from 1 to 1000, the counter neither skipped
    // nor repeated a number.
    for (int n = 1; n <= 1000; ++n) EXPECT_TRUE(seen.contains(n)) << "gap at " << n;
}
