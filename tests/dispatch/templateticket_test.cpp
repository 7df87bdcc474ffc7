#include <gtest/gtest.h>

#include <QFile>

#include "dispatch/templateticket.h"
#include "dispatchvenue_fixture.h"
#include "platform/report/designenvelope.h"
#include "platform/report/recordingreportprinter.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

QByteArray packedDefault(const QString& no) {
    QFile f(QStringLiteral(SERVORA_SOURCE_DIR) + u"/db/designs/"_s + no + u".json"_s);
    return f.open(QIODevice::ReadOnly) ? PackDesign(f.readAll()) : QByteArray();
}

// A print point printing from the stored designs, with a recorder in place of the printer.
class TemplateVenue : public DispatchVenue {
public:
    TemplateVenue() {
        st.sys().BillFormat = 1;
        storeDesign(u"03101"_s, packedDefault(u"03101"_s));
        storeDesign(u"03102"_s, packedDefault(u"03102"_s));
        output.templatePrinter = [this](TSysset& sys, TicketCanvas&, const TemplateTicketArgs& args) {
            PrintTicketByTemplate(sys, reports, args);
        };
        cycle.setTicketOutput(output);
    }
    void storeDesign(const QString& no, const QVariant& bytes) {
        st.exec(u"delete from Sys_ReportDesign where RD_No=?"_s, {no});
        st.insert(u"Sys_ReportDesign"_s, {{"RD_No", no}, {"RD_Name", u"出品单"_s}, {"RD_DesignData", bytes}});
    }
    RecordingReportPrinter reports;
};

}  // namespace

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
    QByteArray damaged = packedDefault(u"03101"_s);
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

TEST(TemplateTicketDispatch, AFirstReprintOfAReturnIsMarked) {
    TestStation st;
    st.sys().PrintTimes = 1;
    st.sys().MergeWay = 1;
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"03101"_s}, {"RD_DesignData", packedDefault(u"03101"_s)}});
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
