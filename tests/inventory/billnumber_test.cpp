/*
 * Checks GetStockBillNo, which builds a stock document number from a prefix, the date's eight
 * digits and a counter per prefix and day kept in MasterAndBillNo, whose MB_Type is the prefix
 * plus the date. The tests step that counter across prefixes and days and past 999. They also feed
 * it an empty date and a dropped table, and run two separate processes that number the same prefix
 * and day at the same moment.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include "inventory/billnumber.h"
#include "inventory/stockdocument.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

// Each prefix and day counts on its own: the fifth case goes back to DB on 2009-05-09 after a PD
// number and another day have been taken, and gets 003.
TEST(GetStockBillNo, CountsPerPrefixAndDayFromOne) {
    TestStation st;
    struct Case {
        QString prefix, date, expected;
    };
    const Case cases[] = {
        {kTransferPrefix, u"2009-05-09"_s, u"DB20090509001"_s},
        {kTransferPrefix, u"2009-05-09"_s, u"DB20090509002"_s},
        {kProfitLossPrefix, u"2009-05-09"_s, u"PD20090509001"_s},
        {kTransferPrefix, u"2009-05-10"_s, u"DB20090510001"_s},
        {kTransferPrefix, u"2009-05-09"_s, u"DB20090509003"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStockBillNo(st.sys(), c.prefix, c.date), c.expected) << c.expected.toStdString();
    // The counter row keeps the last number handed out (3 after three DB numbers on the 9th)
    // together with the day it belongs to.
    EXPECT_EQ(st.scalar(u"select MB_No from MasterAndBillNo where MB_Type='DB20090509'"_s).toInt(), 3);
    EXPECT_EQ(st.scalar(u"select MB_Date from MasterAndBillNo where MB_Type='DB20090509'"_s).toString(),
              u"2009-05-09"_s);
    EXPECT_TRUE(st.prompter().texts.isEmpty());
}

TEST(GetStockBillNo, FourDigitsFromTheThousandth) {
    TestStation st;
    // A counter seeded at 998 gives 999 next, then 1000: the counter keeps three digits up to 999
    // and then simply grows to four.
    st.insert(u"MasterAndBillNo"_s, {{"MB_Type", u"DB20090509"_s}, {"MB_No", 998}, {"MB_Date", u"2009-05-09"_s}});
    EXPECT_EQ(GetStockBillNo(st.sys(), u"DB"_s, u"2009-05-09"_s), u"DB20090509999"_s);
    EXPECT_EQ(GetStockBillNo(st.sys(), u"DB"_s, u"2009-05-09"_s), u"DB200905091000"_s);
}

TEST(GetStockBillNo, EmptyDateOrFailureGivesNoNumber) {
    TestStation st;
    // An empty date gives an empty number and writes no counter row.
    EXPECT_EQ(GetStockBillNo(st.sys(), u"DB"_s, QString()), QString());
    EXPECT_EQ(st.scalar(u"select count(*) from MasterAndBillNo"_s).toInt(), 0);

    // With the table gone the call fails. It returns an empty number, raises exactly one prompt
    // and leaves no transaction open behind it.
    st.exec(u"drop table MasterAndBillNo"_s);
    EXPECT_EQ(GetStockBillNo(st.sys(), u"DB"_s, u"2009-05-09"_s), QString());
    ASSERT_EQ(st.prompter().texts.size(), 1);
    EXPECT_EQ(st.prompter().texts[0], u"数据保存失败,请检查网络连接是否正常"_s);
    EXPECT_FALSE(st.db().inTransaction());
}

// Two stations numbering documents of one prefix and day at the same moment.
TEST(GetStockBillNo, TwoStationsNeverShareANumber) {
    TestStation station(TestStation::Storage::File);
    const QString program = QString::fromUtf8(STOCK_BILL_NUMBERER);
    // Each process gets the venue file, the prefix, the day and a count of 200, and prints one
    // number per line. The 400 numbers from both must all differ, and include 001 and 400.
    const QStringList args{station.databasePath(), u"DB"_s, u"2026-03-14"_s, u"200"_s};
    QProcess a, b;
    a.start(program, args);
    b.start(program, args);
    ASSERT_TRUE(a.waitForFinished(300000));
    ASSERT_TRUE(b.waitForFinished(300000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    QSet<QString> seen;
    for (QProcess* p : {&a, &b}) {
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            const QString number = QString::fromUtf8(line);
            EXPECT_FALSE(seen.contains(number)) << "numbered twice: " << line.toStdString();
            seen.insert(number);
        }
    }
    EXPECT_EQ(seen.size(), 400);
    EXPECT_TRUE(seen.contains(u"DB20260314001"_s));
    EXPECT_TRUE(seen.contains(u"DB20260314400"_s));
}
