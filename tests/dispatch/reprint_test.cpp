/*
 * Checks reprinting through the DispatchVenue fixture: ReprintGroup prints a dispatched group
 * again with marked copies and writes nothing to the database. LoadPrintedFolio lists the printed
 * rows for the current mode, and FilterPrintedRows narrows them by room and item. The fixture's
 * tests take their first row from the printed list and build a ReprintRequest from its columns.
 */
#include <gtest/gtest.h>

#include "dispatch/dispatchvenue_fixture.h"
#include <QSqlField>

#include "dispatch/reprint.h"

using namespace Qt::StringLiterals;

namespace servora::testing {
namespace {

// Every column of every Folio row, and the counters: what a reprint must leave alone.
QStringList snapshot(TestStation& st) {
    // The Folio rows, both counter tables and the return list are flattened to one string per row,
    // so equal snapshots show that a reprint changed none of them.
    QStringList out;
    for (const QString& table : {u"Folio"_s, u"AutoSerialNo"_s, u"AutoSerialNo_PrintID"_s, u"Folio_ReturnList"_s}) {
        SqlQuery q(st.db(), u"select * from "_s + table);
        q.exec();
        while (q.next()) {
            QStringList values;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
            out << table + u":"_s + values.join(u'|');
        }
    }
    return out;
}

class ReprintTest : public ::testing::Test {
protected:
    ReprintTest() {
        // Two named copies with SecondMode 0 let the test see which copy carries which name.
        v.st.sys().PrintTimes = 2;
        v.st.sys().SecondMode = 0;
        v.st.sys().FirstName = u"吧台联"_s;
        v.st.sys().SecondName = u"传菜联"_s;
    }
    // The first dispatched row of the printed-items list and its print group.
    QSqlRecord firstPrinted() {
        const QList<QSqlRecord> rows = LoadPrintedFolio(v.st.sys(), v.cycle.PrinterNos);
        // value(0) on an empty list gives an empty record, so the test reports a failure instead
        // of crashing.
        EXPECT_FALSE(rows.isEmpty());
        return rows.value(0);
    }
    bool reprint(const QSqlRecord& row) {
        ReprintRequest request;
        // The group ID, runner and reserve clerk are read from the columns of the listed row.
        request.printGroupId = row.value(u"F_PrintGroupID"_s).toString();
        request.runnerName = row.value(u"F_TransClerk"_s).toString();
        request.reserveClerk = row.value(u"MT_ReserveClerk"_s).toString();
        return ReprintGroup(v.st.sys(), v.output, v.cycle.PrinterNos, request);
    }
    DispatchVenue v;
};

TEST_F(ReprintTest, PrintsTheFirstPrintsCopiesMarkedAndWritesNothing) {
    v.order(OrderLine{});
    OrderLine second;
    second.name = u"可乐"_s;
    v.order(second);
    // One tick dispatches both orders as one group, printed as two copies.
    v.ticks(1);
    ASSERT_EQ(v.ticketsPrinted(), 2);
    const QStringList before = snapshot(v.st);

    ASSERT_TRUE(reprint(firstPrinted()));
    // The reprint adds two documents, numbers 2 and 3, each holding both items and the 重打 mark.
    ASSERT_EQ(v.ticketsPrinted(), 4);
    for (int doc : {2, 3}) {
        EXPECT_TRUE(v.ticketHas(doc, u"重打"_s)) << doc;
        EXPECT_TRUE(v.ticketHas(doc, u"百威啤酒"_s));
        EXPECT_TRUE(v.ticketHas(doc, u"可乐"_s));
    }
    // The copies keep their names in order: first 吧台联, then 传菜联.
    EXPECT_TRUE(v.ticketHas(2, u"吧台联"_s));
    EXPECT_TRUE(v.ticketHas(3, u"传菜联"_s));
    EXPECT_EQ(snapshot(v.st), before);
}

TEST_F(ReprintTest, AGroupStartingWithAReturnPrintsAsReturnReprint) {
    OrderLine ret;
    // A negative quantity makes the order a return, so the reprinted group is marked 退单--重打.
    ret.quantity = "-2";
    v.order(ret);
    v.ticks(1);
    ASSERT_TRUE(reprint(firstPrinted()));
    EXPECT_TRUE(v.ticketHas(v.ticketsPrinted() - 1, u"退单--重打"_s));
}

TEST_F(ReprintTest, NothingToPrintForAnUnknownGroup) {
    v.order(OrderLine{});
    v.ticks(1);
    const int printed = v.ticketsPrinted();
    QSqlRecord row = firstPrinted();
    // A group ID with no rows and an empty group ID both print nothing and return false.
    row.setValue(u"F_PrintGroupID"_s, u"999"_s);
    EXPECT_FALSE(reprint(row));
    row.setValue(u"F_PrintGroupID"_s, QString());
    EXPECT_FALSE(reprint(row));
    EXPECT_EQ(v.ticketsPrinted(), printed);
}

TEST_F(ReprintTest, PrintedListFollowsTheModesDoneCondition) {
    const qint64 printedHere = v.order(OrderLine{});
    v.ticks(1);
    OrderLine other;
    other.group = 2;
    const qint64 elsewhere = v.order(other);
    // This row is marked as printed by point 02, so it does not appear in this point's list.
    v.st.exec(u"update Folio set F_IfPrinted=1, F_OutPrintSetNo='02', F_PrintGroupID='1' where F_ID=?"_s, {elsewhere});

    QList<QSqlRecord> rows = LoadPrintedFolio(v.st.sys(), v.cycle.PrinterNos);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(u"F_ID"_s).toLongLong(), printedHere);

    // Mix-print: rows not marked F_IfMixPrinted whose mix printer column names this point.
    v.st.sys().IfMixPrint = true;
    v.st.sys().MixPrintTimes = u"2"_s;
    v.st.exec(u"update Folio set F_MixPrinterNo2='01', F_PrintGroupID_Mix2='5' where F_ID=?"_s, {elsewhere});
    rows = LoadPrintedFolio(v.st.sys(), v.cycle.PrinterNos);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(u"F_ID"_s).toLongLong(), elsewhere);
    // With MixPrintTimes 2 the row is found through F_MixPrinterNo2, and F_PrintGroupID_Mix2 is
    // returned as F_PrintGroupID.
    EXPECT_EQ(rows.first().value(u"F_PrintGroupID"_s).toString(), u"5"_s);
    // MixPrintTimes is put into column names, so text that is not a number is rejected with
    // std::invalid_argument.
    v.st.sys().MixPrintTimes = u"2;--"_s;
    EXPECT_THROW(LoadPrintedFolio(v.st.sys(), v.cycle.PrinterNos), std::invalid_argument);
}

TEST(PrintedFolioFilter, RoomAndItemNarrowTheLoadedRows) {
    auto row = [](const QString& room, const QString& food) {
        QSqlRecord r;
        r.append(QSqlField(u"R_No"_s, QMetaType(QMetaType::QString)));
        r.append(QSqlField(u"FD_No"_s, QMetaType(QMetaType::QString)));
        r.setValue(0, room);
        r.setValue(1, food);
        return r;
    };
    // The first item number has a trailing blank, yet it still counts as 10101, so the comparison
    // trims it.
    const QList<QSqlRecord> rows{row(u"101"_s, u"10101 "_s), row(u"102"_s, u"10101"_s), row(u"101"_s, u"10301"_s)};
    struct Case {
        QString room, food;
        qsizetype count;
    };
    // 全部房台 keeps every room: all three rows, then the two 10101 rows; room 101 alone keeps two
    // rows, room 101 with 10101 keeps one, and room 103 keeps none.
    for (const Case& c : {Case{u"全部房台"_s, QString(), 3}, Case{u"101"_s, QString(), 2},
                          Case{u"全部房台"_s, u"10101"_s, 2}, Case{u"101"_s, u"10101"_s, 1}, Case{u"103"_s, QString(), 0}})
        EXPECT_EQ(FilterPrintedRows(rows, c.room, c.food).size(), c.count) << c.room.toStdString();
}

}  // namespace
}  // namespace servora::testing
