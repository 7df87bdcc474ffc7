/*
 * Tests printing tickets from stored report designs. PrintTicketByTemplate fills a report with
 * named variables and datasets for each copy, reading design 03101 for the group ticket and 03102
 * for item tickets from Sys_ReportDesign. The TemplateVenue tests run the dispatch cycle with the
 * template printer wired in, then check which jobs reach the recorder and how the Folio rows are
 * marked. The TemplateTicketTest tests call the printer directly through a ReportEngine over the
 * station database, with items read by TemplateItemsStatement. They cover variable order, copy
 * labels, repeat marks, missing or damaged designs and errors passed up to the caller.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "dispatch/templateticket.h"
#include "dispatchvenue_fixture.h"
#include "link/db/query.h"
#include "menu/sqlreportdatasource.h"
#include "platform/report/designenvelope.h"
#include "platform/report/recordingreportprinter.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "report/designbomb_fixture.h"
#include "support/reportdesigns.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// A print point printing from the stored designs, with a recorder in place of the printer.
class TemplateVenue : public DispatchVenue {
public:
    // Stores both default designs. The output's templatePrinter ignores the canvas and sends each
    // ticket to PrintTicketByTemplate with the recorder, and the output is handed to the cycle
    // only after that printer is set.
    TemplateVenue() {
        st.sys().BillFormat = 1;
        storeDesign(u"03101"_s, PackedDefaultDesign(u"03101"_s));
        storeDesign(u"03102"_s, PackedDefaultDesign(u"03102"_s));
        output.templatePrinter = [this](TSysset& sys, TicketCanvas&, const TemplateTicketArgs& args) {
            PrintTicketByTemplate(sys, reports, args);
        };
        cycle.setTicketOutput(output);
    }
    // Deletes before inserting, so each design number keeps a single row however often it is
    // stored.
    void storeDesign(const QString& no, const QVariant& bytes) {
        st.exec(u"delete from Sys_ReportDesign where RD_No=?"_s, {no});
        st.insert(u"Sys_ReportDesign"_s, {{"RD_No", no}, {"RD_Name", u"出品单"_s}, {"RD_DesignData", bytes}});
    }
    RecordingReportPrinter reports;
};

}  // namespace

// MergeWay 0 gives one 03102 job per item, in order. Each job carries its own rmF_ID and the
// shared print group 1, and the items are then marked printed with that group.
TEST(TemplateTicketDispatch, MergeWayZeroPrintsOneItemTicketPerItem) {
    TemplateVenue v;
    v.st.sys().MergeWay = 0;
    const qint64 a = v.order({.name = u"百威啤酒"_s});
    const qint64 b = v.order({.name = u"果盘"_s, .price = "68"});
    const qint64 c = v.order({.name = u"爆米花"_s, .price = "20"});
    v.ticks(1);
    ASSERT_EQ(v.reports.jobs.size(), 3);
    const qint64 ids[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.reports.jobs[i].designName, u"03102"_s);
        EXPECT_EQ(v.reports.jobs[i].variable(u"rmF_ID"_s).toString(), QString::number(ids[i]));
        EXPECT_EQ(v.reports.jobs[i].variable(u"rmPrintGroupID"_s).toString(), u"1"_s);
    }
    EXPECT_EQ(v.folio(a, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(v.folio(c, u"F_PrintGroupID"_s).toString(), u"1"_s);
}

// A flower item is left out of rmTotalMoney, which prints 0, while rmYingShouJinE still shows the
// 520 due.
TEST(TemplateTicketDispatch, AGroupOfOnlyFlowersTotalsZero) {
    TemplateVenue v;
    const qint64 rose = v.order({.name = u"玫瑰花束"_s, .price = "520"});
    v.st.exec(u"update Folio set F_FlowerFlag=1 where F_ID=?"_s, {rose});
    v.ticks(1);
    ASSERT_EQ(v.reports.jobs.size(), 1);
    EXPECT_EQ(v.reports.jobs[0].designName, u"03101"_s);
    EXPECT_EQ(v.reports.jobs[0].variable(u"rmTotalMoney"_s).toString(), u"0"_s);
    EXPECT_EQ(v.reports.jobs[0].variable(u"rmYingShouJinE"_s).toString(), u"520"_s);
}

// With two copies and SecondMode 1, the second copy would use 03102. Deleting that design leaves
// only the 03101 job, yet the item is still marked printed, so the group counts as done.
TEST(TemplateTicketDispatch, AMissingDesignPrintsNothingForThatCopyAndTheGroupIsDone) {
    TemplateVenue v;
    v.st.sys().PrintTimes = 2;
    v.st.sys().SecondMode = 1;  // copy 2: item tickets
    v.st.exec(u"delete from Sys_ReportDesign where RD_No='03102'"_s);
    const qint64 id = v.order({});
    v.ticks(1);
    ASSERT_EQ(v.reports.jobs.size(), 1);
    EXPECT_EQ(v.reports.jobs[0].designName, u"03101"_s);
    EXPECT_EQ(v.folio(id, u"F_IfPrinted"_s).toInt(), 1);
}

TEST(TemplateTicketDispatch, ADesignThatCannotPrintLeavesTheGroupPendingAndLogged) {
    TemplateVenue v;
    // One changed byte in the packed design makes it unprintable. The cycle records no job, leaves
    // F_IfPrinted at 0 and logs an error line naming DoFunPrint and the design.
    QByteArray damaged = PackedDefaultDesign(u"03101"_s);
    damaged[40] = static_cast<char>(damaged.at(40) ^ 0x01);
    v.storeDesign(u"03101"_s, damaged);
    const qint64 id = v.order({});
    v.ticks(1);
    EXPECT_TRUE(v.reports.jobs.isEmpty());
    EXPECT_EQ(v.folio(id, u"F_IfPrinted"_s).toInt(), 0);
    const QStringList lines = ErrorLines(v.st.sys());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(u"DoFunPrint"_s));
    EXPECT_TRUE(lines.last().contains(u"03101"_s));
}

// Calls the printer directly with one copy and MergeWay 1, so one 03101 job results. A reprint of
// an item with quantity -2 puts the combined return-and-reprint mark first as rmRepeatName and
// takes rmReturnAutherClerk from the item's authorizing clerk.
TEST(TemplateTicketDispatch, AFirstReprintOfAReturnIsMarked) {
    TestStation st;
    st.sys().PrintTimes = 1;
    st.sys().MergeWay = 1;
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03101"_s}, {"RD_DesignData", PackedDefaultDesign(u"03101"_s)}});
    GroupItem returned = MakeItem(u"百威啤酒"_s, "15", "-2");
    returned.F_ID = 41;
    returned.F_AuthorizeClerkName = u"王经理"_s;
    TemplateTicketArgs args;
    args.Items = {returned};
    args.MasterID = u"M2026031400027"_s;
    args.RoomNo = u"V01"_s;
    args.PrintGroupID = u"9"_s;
    args.Reprint = true;
    args.VenueName = u"星光KTV"_s;
    RecordingReportPrinter reports;
    PrintTicketByTemplate(st.sys(), reports, args);
    ASSERT_EQ(reports.jobs.size(), 1);
    EXPECT_EQ(reports.jobs[0].variables.first(), (ReportVariable{u"rmRepeatName"_s, u"退单--重打"_s}));
    EXPECT_EQ(reports.jobs[0].variable(u"rmReturnAutherClerk"_s).toString(), u"王经理"_s);
    EXPECT_EQ(reports.jobs[0].variable(u"rmUserName"_s).toString(), u"星光KTV"_s);
    const ReportDataset& items = reports.jobs[0].datasets.value(u"items"_s);
    ASSERT_EQ(items.rows.size(), 1);
    EXPECT_EQ(items.rows[0][items.columnIndex(u"F_Quantity"_s)].toString(), u"-2"_s);
}

// The designs' variables, datasets and copies, on an engine that records what it prints.

namespace {

class TemplateTicketTest : public ::testing::Test {
protected:
    // One copy, merged items and both default designs by default; the engine prints through the
    // recorder until a test swaps the printer.
    TemplateTicketTest() {
        TSysset& sys = st.sys();
        sys.PrintPointNo = u"01"_s;
        sys.PrintTimes = 1;
        sys.MergeWay = 1;
        sys.SecondMode = 0;
        sys.HallPayMode = 1;
        sys.ShouKuanHuiZongFlag = true;
        storeDesign(u"03101"_s, PackedDefaultDesign(u"03101"_s));
        storeDesign(u"03102"_s, PackedDefaultDesign(u"03102"_s));
        engine.setPrinter(&printer);
    }
    void storeDesign(const QString& no, const QVariant& bytes) {
        st.exec(u"delete from Sys_ReportDesign where RD_No=?"_s, {no});
        st.insert(u"Sys_ReportDesign"_s, {{"RD_No", no}, {"RD_Name", u"出品单"_s}, {"RD_DesignData", bytes}});
    }
    // Inserts one Folio row for master M2026031400027 in input group 77 and returns its id as the
    // largest F_ID, which is the new row while rows are only added.
    qint64 addItem(const QString& name, double quantity, double price, int flower = 0, int packChild = 0) {
        st.insert(u"Folio"_s, {{"MT_ID", u"M2026031400027"_s}, {"F_FoodName", name}, {"F_Quantity", quantity},
                               {"F_Price", price}, {"F_Monad", u"瓶"_s}, {"F_InputGroupID", 77},
                               {"F_InputClerk", u"李娜"_s}, {"F_FlowerFlag", flower},
                               {"F_IfPackChild", packChild}, {"F_PayWayName", u"现金"_s},
                               {"F_AuthorizeClerkName", u"王经理"_s}});
        return st.scalar(u"select max(F_ID) from Folio"_s).toLongLong();
    }
    // The group's rows as the program reads them.
    TemplateTicketArgs group() {
        // Collects every Folio id in order and lets TemplateItemsStatement build the program's
        // query for them, binding its positional values. The items therefore carry the columns
        // that query computes, such as the indented package-child name.
        QList<GroupItem> ids;
        SqlQuery all(st.db(), u"select F_ID from Folio order by F_ID"_s);
        all.exec();
        while (all.next()) {
            GroupItem item;
            item.F_ID = all.value(0).toLongLong();
            ids << item;
        }
        const ReportStatement s = TemplateItemsStatement(st.sys(), ids);
        SqlQuery q(st.db(), s.sql);
        for (const QVariant& v : s.positional) q.bind(v);
        q.exec();
        TemplateTicketArgs in;
        for (const QSqlRecord& r : q.fetchAll()) in.Items << GroupItem::fromRecord(r);
        in.MasterID = u"M2026031400027"_s;
        in.RoomNo = u"V08"_s;
        in.PrintGroupID = u"56"_s;
        in.RunnerName = u"小王"_s;
        // The variable tests expect these numbers back: low limit 300, amount due 230, and a total
        // of 120.5 that shows as 121.
        in.LowLimitMoney = Money::fromWhole(300);
        in.Total = Money::fromText(u"120.5"_s);
        in.AmountDue = Money::fromWhole(230);
        in.VenueName = u"星光KTV"_s;
        return in;
    }
    void print(const TemplateTicketArgs& in) { PrintTicketByTemplate(st.sys(), engine, in); }

    TestStation st;
    RecordingReportPrinter printer;
    // Members are built in declaration order. The data source needs st's database and the engine
    // needs the data source and the clock, so st must stay declared first.
    SqlReportDataSource data{st.db()};
    ReportEngine engine{&data, st.clock()};
};

}  // namespace

TEST_F(TemplateTicketTest, ItemTicketsOnePerItemWithTheirOwnId) {
    st.sys().MergeWay = 0;
    const qint64 a = addItem(u"青岛啤酒"_s, 2, 15);
    const qint64 b = addItem(u"果盘"_s, 1, 68);
    // The third item is a package child priced at 0.
    const qint64 c = addItem(u"绿茶"_s, 6, 0, 0, 1);
    print(group());
    ASSERT_EQ(printer.jobs.size(), 3);
    const qint64 ids[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const auto& job = printer.jobs[i];
        EXPECT_EQ(job.designName, u"03102"_s);
        EXPECT_EQ(job.variable(u"rmF_ID"_s).toString(), QString::number(ids[i]));
        const ReportDataset& item = job.datasets.value(u"item"_s);
        ASSERT_EQ(item.rows.size(), 1);
        EXPECT_EQ(item.rows[0][item.columnIndex(u"F_ID"_s)].toLongLong(), ids[i]);
        EXPECT_EQ(job.datasets.value(u"items"_s).rows.size(), 3);
        QStringList names;
        for (const ReportVariable& v : job.variables) names << v.name;
        // Item tickets define exactly these nine variables in this order.
        EXPECT_EQ(names, (QStringList{u"rmUserName"_s, u"rmRoomNo"_s, u"rmPrintSetNo"_s, u"rmMasterID"_s,
                                      u"rmPrintGroupID"_s, u"rmF_ID"_s, u"rmInputClerk"_s, u"rmRepeatName"_s,
                                      u"rmBillName"_s}));
        EXPECT_EQ(job.variable(u"rmRepeatName"_s), QVariant(QString()));
        // rmRepeatName is defined even when empty, so a design that reads it on a plain item
        // ticket still finds it.
        EXPECT_TRUE(job.defines(u"rmRepeatName"_s));
        // rmMasterID holds 1400027, the last seven characters of M2026031400027.
        EXPECT_EQ(job.variable(u"rmMasterID"_s).toString(), u"1400027"_s);
    }
    // The package child comes indented, as in the group query.
    const ReportDataset& items = printer.jobs[0].datasets.value(u"items"_s);
    EXPECT_EQ(items.rows[2][items.columnIndex(u"FoodName"_s)].toString(), u"  绿茶"_s);
}

TEST_F(TemplateTicketTest, GroupTicketVariablesInOrder) {
    addItem(u"青岛啤酒"_s, 2, 15);
    print(group());
    ASSERT_EQ(printer.jobs.size(), 1);
    const auto& job = printer.jobs[0];
    EXPECT_EQ(job.designName, u"03101"_s);
    // The group ticket defines these variables in this order. rmTotalMoney rounds 120.5 to 121,
    // rmZuiDiXiaoFei shows the low limit and rmYingShouJinE the amount due. The hall pay mode and
    // the summary flag keep their int and bool types, as the next two checks require.
    const QList<ReportVariable> expected{
        {u"rmBillName"_s, u"第1联"_s},
        {u"rmUserName"_s, u"星光KTV"_s},
        {u"rmRoomNo"_s, u"V08"_s},
        {u"rmPrintSetNo"_s, u"01"_s},
        {u"rmMasterID"_s, u"1400027"_s},
        {u"rmPrintGroupID"_s, u"56"_s},
        {u"rmSQL"_s, TemplateItemsStatement(st.sys(), group().Items).sql},
        {u"rmTotalMoney"_s, u"121"_s},
        {u"rmZuiDiXiaoFei"_s, u"300"_s},
        {u"rmYingShouJinE"_s, u"230"_s},
        {u"rmTransClerk"_s, u"小王"_s},
        {u"rmInputClerk"_s, u"李娜"_s},
        {u"rmPayName"_s, u"现金"_s},
        {u"rmReturnAutherClerk"_s, QString()},
        {u"rmDaTingLuoDanShouKuanFangShi"_s, 1},
        {u"rmShouKuanHuiZongFlag"_s, true}};
    EXPECT_EQ(job.variables, expected);
    EXPECT_EQ(job.variable(u"rmDaTingLuoDanShouKuanFangShi"_s).typeId(), QMetaType::Int);
    EXPECT_EQ(job.variable(u"rmShouKuanHuiZongFlag"_s).typeId(), QMetaType::Bool);
}

TEST_F(TemplateTicketTest, RepeatNameForReprintsAndReturns) {
    // Each case prints two copies, a group ticket and then an item ticket. A reprint gives the
    // reprint mark, a return gives the return mark, and a reprinted return gives both. The group
    // ticket defines rmRepeatName, as its first variable, only when there is a mark, while the
    // item ticket always holds it, empty when there is none.
    const struct {
        bool reprint;
        double quantity;
        const char* group;  // nullptr: not defined
        const char* item;
    } cases[] = {
        {false, 1, nullptr, ""},
        {true, 1, "重打", "重打"},
        {false, -1, "退单", "退单"},
        {true, -2, "退单--重打", "退单--重打"},
        {false, -0.4, nullptr, ""},  // a quantity that rounds to 0 is no return
    };
    for (const auto& c : cases) {
        st.exec(u"delete from Folio"_s);
        addItem(u"青岛啤酒"_s, c.quantity, 15);
        printer.jobs.clear();
        st.sys().PrintTimes = 2;
        st.sys().MergeWay = 1;
        st.sys().SecondMode = 1;
        TemplateTicketArgs in = group();
        in.Reprint = c.reprint;
        print(in);
        ASSERT_EQ(printer.jobs.size(), 2);
        const auto& groupJob = printer.jobs[0];
        if (c.group) {
            EXPECT_EQ(groupJob.variables.first(), (ReportVariable{u"rmRepeatName"_s, QString::fromUtf8(c.group)}));
        } else {
            EXPECT_FALSE(groupJob.defines(u"rmRepeatName"_s)) << c.quantity;
        }
        EXPECT_EQ(printer.jobs[1].variable(u"rmRepeatName"_s).toString(), QString::fromUtf8(c.item));
        // -0.4 rounds to 0 and is no return, so the test treats -0.5 and below as a return. Only
        // returns carry the authorizing clerk.
        const bool isReturn = c.quantity <= -0.5;
        EXPECT_EQ(groupJob.variable(u"rmReturnAutherClerk"_s).toString(), isReturn ? u"王经理"_s : QString());
    }
}

TEST_F(TemplateTicketTest, FlowerOnlyGroupPrintsTheGroupTotalAlone) {
    addItem(u"鲜花(99朵)"_s, 1, 520, 1);
    TemplateTicketArgs in = group();
    in.Total = Money();  // the group total leaves flower items out
    print(in);
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].variable(u"rmTotalMoney"_s).toString(), u"0"_s);
}

TEST_F(TemplateTicketTest, CopyLabelsAndPayText) {
    // Three copies: the first takes FirstName, the empty SecondName falls back to 第2联, and the
    // third is simply numbered. A settled item's pay text is 已支付. PrintTimes 0 then prints
    // nothing.
    st.sys().PrintTimes = 3;
    st.sys().FirstName = u"吧台联"_s;
    st.sys().SecondName.clear();
    addItem(u"青岛啤酒"_s, 2, 15);
    st.exec(u"update Folio set F_SettleFlag=1"_s);
    print(group());
    ASSERT_EQ(printer.jobs.size(), 3);
    EXPECT_EQ(printer.jobs[0].variable(u"rmBillName"_s).toString(), u"吧台联"_s);
    EXPECT_EQ(printer.jobs[1].variable(u"rmBillName"_s).toString(), u"第2联"_s);
    EXPECT_EQ(printer.jobs[2].variable(u"rmBillName"_s).toString(), u"第3联"_s);
    EXPECT_EQ(printer.jobs[0].variable(u"rmPayName"_s).toString(), u"已支付"_s);

    printer.jobs.clear();
    st.sys().PrintTimes = 0;
    print(group());
    EXPECT_TRUE(printer.jobs.isEmpty());
}

TEST_F(TemplateTicketTest, AMissingDesignPrintsNothingForThatCopy) {
    st.sys().PrintTimes = 2;
    st.sys().MergeWay = 1;
    st.sys().SecondMode = 1;
    addItem(u"青岛啤酒"_s, 2, 15);
    addItem(u"果盘"_s, 1, 68);
    // A row holding a null byte array and no row at all both count as missing: the second copy
    // prints nothing and the first still prints.
    for (const QVariant& missing : {QVariant(QMetaType(QMetaType::QByteArray)), QVariant()}) {
        printer.jobs.clear();
        if (missing.isValid()) storeDesign(u"03102"_s, missing);  // a row without design bytes
        else st.exec(u"delete from Sys_ReportDesign where RD_No='03102'"_s);  // no row
        print(group());
        ASSERT_EQ(printer.jobs.size(), 1);
        EXPECT_EQ(printer.jobs[0].designName, u"03101"_s);
    }
}

namespace {

// Removes the group design once the first report has printed.
class DesignRemovingPrinter final : public ReportPrinter {
public:
    explicit DesignRemovingPrinter(TestStation& st) : st_(st) {}
    // Records the design name, then deletes design 03101, so any later copy finds no group design.
    void printReport(ReportEngine& report) override {
        printed << report.designName();
        st_.exec(u"delete from Sys_ReportDesign where RD_No='03101'"_s);
    }
    QStringList printed;

private:
    TestStation& st_;
};

}  // namespace

TEST_F(TemplateTicketTest, TheDesignRowIsReadAfreshForEveryCopy) {
    st.sys().PrintTimes = 3;
    addItem(u"青岛啤酒"_s, 2, 15);
    DesignRemovingPrinter removing(st);
    engine.setPrinter(&removing);
    print(group());
    // Three copies are asked for but only the first prints, which shows the design row is fetched
    // again for each copy.
    EXPECT_EQ(removing.printed, QStringList{u"03101"_s});
}

TEST_F(TemplateTicketTest, ErrorsReachTheCaller) {
    addItem(u"青岛啤酒"_s, 2, 15);
    st.sys().PrintTimes = 2;
    // As the counts show, the recorder fails from the second job on. The ReportError reaches
    // print's caller and the first job stays recorded.
    printer.failFrom = 1;
    EXPECT_THROW(print(group()), ReportError);
    EXPECT_EQ(printer.jobs.size(), 1);

    // One changed byte in the stored design makes loading fail before any job is recorded, and the
    // error names the design.
    QByteArray damaged = PackedDefaultDesign(u"03101"_s);
    damaged[30] = static_cast<char>(damaged.at(30) ^ 0x40);
    storeDesign(u"03101"_s, damaged);
    printer.failFrom = -1;
    printer.jobs.clear();
    try {
        print(group());
        FAIL() << "a damaged design printed";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(u"03101"_s));
    }
    EXPECT_TRUE(printer.jobs.isEmpty());
}

TEST_F(TemplateTicketTest, ADesignCanReadTheItemsThroughRmSql) {
    addItem(u"青岛啤酒"_s, 2, 15);
    addItem(u"别桌的酒"_s, 1, 99);
    // The dataset's SQL is [rmSQL], so the design runs the group's own statement. Dropping the
    // second item from the group leaves one row, with F_Money 2 x 15 = 30.
    storeDesign(u"03101"_s, PackDesign(R"({"format":"servora-report","version":1,
        "datasets":[{"name":"Fresh","sql":"[rmSQL]"}],
        "bands":[{"type":"masterData","dataset":"Fresh","height":5,"items":[]}]})"));
    TemplateTicketArgs in = group();
    in.Items.removeLast();  // the group holds only the first item
    print(in);
    ASSERT_EQ(printer.jobs.size(), 1);
    const ReportDataset& fresh = printer.jobs[0].datasets.value(u"fresh"_s);
    ASSERT_EQ(fresh.rows.size(), 1);
    EXPECT_EQ(fresh.rows[0][fresh.columnIndex(u"FoodName"_s)].toString(), u"青岛啤酒"_s);
    EXPECT_EQ(fresh.rows[0][fresh.columnIndex(u"F_Money"_s)].toDouble(), 30.0);
}

// One damaged design row must not take the station's memory on every ticket: the printer
// refuses it with the reason, and prints nothing.
TEST_F(TemplateTicketTest, ADesignThatInflatesPastTheCapIsRefused) {
    addItem(u"青岛啤酒"_s, 2, 15);
    // Zero bytes one past kMaxDesignBytes, packed, so they inflate past the cap. The error names
    // the design and states the 16 MiB limit, and no job is recorded.
    storeDesign(u"03101"_s, servora::testing::PackedZeros(kMaxDesignBytes + 1));
    try {
        print(group());
        FAIL() << "an oversized design printed";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(u"03101"_s));
        EXPECT_TRUE(e.text().contains(u"16 MiB"_s)) << e.text().toStdString();
    }
    EXPECT_TRUE(printer.jobs.isEmpty());
}
