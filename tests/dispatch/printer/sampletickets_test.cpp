#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "dispatch/layoutticket.h"
#include "platform/printing/foldercanvas.h"
#include "support/teststation.h"
#include "../ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

// Renders a group ticket and its item tickets as PNG files at 203 dpi, the way a station
// without a printer keeps them. With SERVORA_TICKET_SAMPLES set, the files go to that
// folder (docs/tickets holds the committed ones).
TEST(SampleTickets, GroupAndItemTicketsRenderAsReceipts) {
    TestStation st;
    TSysset& s = st.sys();
    s.PrintPointNo = u"01"_s;
    s.PrintTimes = 2;
    s.MergeWay = 1;
    s.SecondMode = 1;
    s.FirstName = u"厨房联"_s;
    s.TicketLayout = 1;
    s.TicketFontSize = 10;
    s.QtyColumnX = 300;  // a bar's own positions for 80 mm paper
    s.AmountColumnX = 390;
    s.RemarkColumnX = 460;
    s.PrintTotalAmount = 1;
    s.PrintRunnerSignLine = 1;
    s.TransNeedCard = true;

    QList<GroupItem> items = {MakeItem(u"百威啤酒"_s, "15", "6", u"瓶"_s),
                              MakeItem(u"芝华士12年"_s, "680", "1", u"瓶"_s),
                              MakeItem(u"精品果盘"_s, "88", "1", u"份"_s),
                              MakeItem(u"  爆米花"_s, "0", "2", u"份"_s)};
    items[0].F_AddsName1 = u"冰镇"_s;
    items[1].F_Note = u"加冰块"_s;
    LayoutTicketValues values;
    values.MasterID = u"M2026031400012"_s;
    values.RoomNo = u"V08"_s;
    values.PrintGroupID = u"27"_s;
    values.RunnerName = u"阿强"_s;
    values.Total = Money::fromWhole(858);

    const QByteArray samples = qgetenv("SERVORA_TICKET_SAMPLES");
    const QString dir = samples.isEmpty() ? st.dir() + u"/tickets"_s : QString::fromLocal8Bit(samples);
    QDir(dir).removeRecursively();
    FolderCanvas canvas(dir, FolderCanvas::Format::Png);
    ASSERT_TRUE(DoFunDirectPrint(s, canvas, u"星光KTV"_s, items, values));

    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 5);  // the group ticket, then one item ticket per item
    for (const QString& name : files) {
        const QImage image(QDir(dir).filePath(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.width(), kTicketWidthDots);
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, kTicketDpi, 1);
    }
    EXPECT_GT(QImage(QDir(dir).filePath(files[0])).height(), QImage(QDir(dir).filePath(files[1])).height());
}
