#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "dispatch/layoutticket.h"
#include "platform/printing/ticketrender.h"
#include "support/teststation.h"
#include "../ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// A ticket printer that keeps each document as drawn, measured with the fonts that print.
class KeepingCanvas final : public RasterPageCanvas {
public:
    QList<TicketPage> pages;
    QRect bounds(const TicketPageItem& item) {
        return QRect(item.x, item.y, metrics().width(item.font, item.text), metrics().lineHeight(item.font));
    }
    QImage image(int page) {
        return RenderTicketImage(pages.at(page), metrics()).convertToFormat(QImage::Format_Grayscale8);
    }

protected:
    void deliver(const TicketPage& page) override { pages << page; }
};

// The folder the pictures go to: SERVORA_TICKET_SAMPLES (docs/tickets holds the committed
// ones), else the test's own folder.
QString sampleFolder(const TestStation& st) {
    const QByteArray samples = qgetenv("SERVORA_TICKET_SAMPLES");
    const QString dir = samples.isEmpty() ? st.dir() + u"/tickets"_s : QString::fromLocal8Bit(samples);
    QDir().mkpath(dir);
    return dir;
}

// The column positions a bar sets for 80 mm paper (README, "Ticket columns").
void barSettings(TSysset& s) {
    s.PrintPointNo = u"01"_s;
    s.TicketLayout = 1;
    s.TicketFontSize = 10;
    s.QtyColumnX = 300;
    s.AmountColumnX = 390;
    s.RemarkColumnX = 460;
    s.PrintTotalAmount = 1;
}

QList<GroupItem> saturdayNight() {
    QList<GroupItem> items = {MakeItem(u"百威啤酒"_s, "15", "6", u"瓶"_s),
                              MakeItem(u"芝华士12年(700ml)"_s, "680", "1", u"瓶"_s),
                              MakeItem(u"法国波尔多拉菲古堡干红葡萄酒"_s, "3880", "2", u"瓶"_s),
                              MakeItem(u"精品果盘"_s, "88", "1", u"份"_s),
                              MakeItem(u"  爆米花"_s, "0", "2", u"份"_s)};
    items[0].F_AddsName1 = u"冰镇"_s;
    items[1].F_Note = u"加冰块，配绿茶六支"_s;
    return items;
}

// Prints, checks that nothing runs over anything or off the paper with the real fonts, and
// writes the pictures as `stem`.png, `stem`-2.png ...
void printAndKeep(TestStation& st, const QList<GroupItem>& items, const LayoutTicketValues& values,
                  int paper, const QString& stem, int expectedDocuments) {
    KeepingCanvas canvas;
    canvas.setPaperWidth(paper);
    ASSERT_TRUE(DoFunDirectPrint(st.sys(), canvas, u"星光KTV"_s, items, values));
    ASSERT_EQ(canvas.pages.size(), expectedDocuments);
    const QString dir = sampleFolder(st);
    for (int p = 0; p < canvas.pages.size(); ++p) {
        const QStringList faults =
            TicketCollisions(canvas.pages[p], [&canvas](const TicketPageItem& i) { return canvas.bounds(i); });
        EXPECT_TRUE(faults.isEmpty()) << stem.toStdString() << " " << p << ":\n" << faults.join(u'\n').toStdString();
        const QImage image = canvas.image(p);
        EXPECT_EQ(image.width(), paper);
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, kTicketDpi, 1);
        const QString name = stem + (p == 0 ? QString() : u'-' + QString::number(p + 1)) + u".png"_s;
        EXPECT_TRUE(image.save(QDir(dir).filePath(name)));
    }
}

}  // namespace

// A group ticket and its item tickets on 80 mm paper, as the bar prints them.
TEST(SampleTickets, GroupAndItemTicketsOn80mmPaper) {
    TestStation st;
    TSysset& s = st.sys();
    barSettings(s);
    s.PrintTimes = 2;
    s.MergeWay = 1;
    s.SecondMode = 1;
    s.FirstName = u"厨房联"_s;
    s.PrintRunnerSignLine = 1;
    s.TransNeedCard = true;
    LayoutTicketValues values;
    values.MasterID = u"M2026031400012"_s;
    values.RoomNo = u"V08"_s;
    values.PrintGroupID = u"27"_s;
    values.RunnerName = u"阿强"_s;
    values.Total = Money::fromWhole(8618);
    printAndKeep(st, saturdayNight(), values, kTicketWidthDots, u"layout-group-ticket"_s, 6);
}

// The same bar on 58 mm paper: the note goes under the name (layout 2), columns closer.
TEST(SampleTickets, GroupTicketOn58mmPaper) {
    TestStation st;
    TSysset& s = st.sys();
    barSettings(s);
    s.TicketLayout = 2;
    s.QtyColumnX = 210;
    s.AmountColumnX = 290;
    s.RemarkColumnX = 0;
    s.MergeWay = 1;
    LayoutTicketValues values;
    values.MasterID = u"M2026031400012"_s;
    values.RoomNo = u"V08"_s;
    values.PrintGroupID = u"28"_s;
    values.Total = Money::fromWhole(8618);
    printAndKeep(st, saturdayNight(), values, kNarrowTicketWidthDots, u"layout-group-ticket-58mm"_s, 1);
}

// A reprinted return of a long-numbered bill with the venue's default columns: the mark
// takes its own line, the quantity and amount move past each other.
TEST(SampleTickets, ReturnTicketWithDefaultColumns) {
    TestStation st;
    TSysset& s = st.sys();
    s.PrintPointNo = u"01"_s;
    s.MergeWay = 1;
    s.PrintTotalAmount = 1;
    QList<GroupItem> items = {MakeItem(u"芝华士12年(700ml)"_s, "680", "-1", u"瓶"_s),
                              MakeItem(u"百威啤酒"_s, "15", "-12", u"瓶"_s)};
    items[0].F_AuthorizeClerkName = u"王经理"_s;
    items[0].F_Note = u"客人不要了，原封未开"_s;
    LayoutTicketValues values;
    values.MasterID = u"M20260314000120000ABCD9"_s;
    values.RoomNo = u"V08"_s;
    values.PrintGroupID = u"29"_s;
    values.Total = Money::fromWhole(-860);
    values.Reprint = true;
    printAndKeep(st, items, values, kTicketWidthDots, u"layout-return-ticket"_s, 1);
}

// The README's picture of the three column positions of [出品] in Sysconf.ini.
TEST(SampleTickets, PictureOfTheColumnPositions) {
    TestStation st;
    TSysset& s = st.sys();
    barSettings(s);
    s.MergeWay = 1;
    LayoutTicketValues values;
    values.MasterID = u"M2026031400012"_s;
    values.RoomNo = u"V08"_s;
    values.PrintGroupID = u"27"_s;
    values.Total = Money::fromWhole(8618);
    KeepingCanvas canvas;
    ASSERT_TRUE(DoFunDirectPrint(s, canvas, u"星光KTV"_s, saturdayNight(), values));
    const QImage ticket = canvas.image(0).convertToFormat(QImage::Format_RGB32);
    const int band = 60;
    QImage picture(ticket.width() + 40, ticket.height() + band, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(20, band, ticket);
    painter.setPen(QPen(QColor(200, 40, 40), 2, Qt::DashLine));
    QFont font(QString::fromUtf16(kTicketFace));
    font.setPixelSize(15);
    painter.setFont(font);
    const struct {
        int x;
        QString label;
    } columns[] = {{0, u"0"_s},
                   {s.QtyColumnX, u"出品数量位置=%1"_s.arg(s.QtyColumnX)},
                   {s.AmountColumnX, u"出品金额位置=%1"_s.arg(s.AmountColumnX)},
                   {s.RemarkColumnX, u"出品备注位置=%1"_s.arg(s.RemarkColumnX)}};
    for (int i = 0; i < 4; ++i) {
        const int x = 20 + columns[i].x;
        painter.drawLine(x, band - 6, x, picture.height());
        painter.save();
        painter.setPen(QColor(200, 40, 40));
        const int width = QFontMetrics(font).horizontalAdvance(columns[i].label);
        const int left = x + 3 + width <= picture.width() ? x + 3 : x - 3 - width;
        painter.drawText(QPoint(left, 18 + (i % 3) * 17), columns[i].label);
        painter.restore();
    }
    painter.setPen(QPen(QColor(40, 40, 200), 2));
    painter.drawLine(20 + kTicketWidthDots, band - 6, 20 + kTicketWidthDots, picture.height());
    painter.end();
    EXPECT_TRUE(picture.save(QDir(sampleFolder(st)).filePath(u"ticket-columns.png"_s)));
}
