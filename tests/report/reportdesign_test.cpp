/*
 * Checks the reader and writer of JSON report designs. ParseReportDesign fills a ReportDesign, or
 * returns false with a reason in its error string, and SerializeReportDesign writes one back out.
 * The sample covers page, margins, font, a dataset, and title, masterData and summary bands with
 * text and line items, so one parse reaches every part.
 */
#include <gtest/gtest.h>

#include "platform/report/reportdesign.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kReceipt = R"({
  "format": "servora-report", "version": 1, "title": "出品单",
  "page": {"width": 72, "height": 0, "margins": {"left": 1, "top": 2, "right": 1, "bottom": 3}},
  "font": {"family": "Noto Sans CJK SC", "size": 9},
  "datasets": [{"name": "Items", "sql": "[rmSQL]"}],
  "bands": [
    {"type": "title", "height": 8, "items": [
      {"type": "text", "x": 0, "y": 0, "width": 70, "height": 7, "text": "房台: [rmRoomNo]",
       "align": "center", "font": {"size": 14, "bold": true}}]},
    {"type": "masterData", "dataset": "Items", "height": 5, "items": [
      {"type": "text", "x": 0, "y": 0, "width": 40, "height": 5, "text": "[Items.FoodName]", "wrap": true},
      {"type": "text", "x": 50, "y": 0, "width": 20, "height": 5, "text": "[Items.F_Money]",
       "format": "0", "align": "right", "printIf": "[Items.F_Money]"}]},
    {"type": "summary", "height": 2, "printIf": "[rmTotalMoney]", "items": [
      {"type": "line", "x": 0, "y": 1, "x2": 70, "y2": 1, "thickness": 0.3, "dashed": true}]}
  ]
})";

}  // namespace

TEST(ReportDesign, ReadsEveryPart) {
    ReportDesign d;
    QString error;
    ASSERT_TRUE(ParseReportDesign(kReceipt, &d, &error)) << error.toStdString();
    EXPECT_EQ(d.title, u"出品单"_s);
    EXPECT_DOUBLE_EQ(d.page.width, 72);
    // A page height of 0 is read as 0 and not replaced.
    EXPECT_DOUBLE_EQ(d.page.height, 0);
    EXPECT_DOUBLE_EQ(d.page.marginBottom, 3);
    EXPECT_DOUBLE_EQ(d.font.size, 9);
    ASSERT_EQ(d.datasets.size(), 1);
    EXPECT_EQ(d.datasets[0].sql, u"[rmSQL]"_s);
    ASSERT_EQ(d.bands.size(), 3);
    EXPECT_EQ(d.bands[0].kind, BandKind::Title);
    EXPECT_TRUE(d.bands[0].items[0].font.bold);
    EXPECT_EQ(d.bands[0].items[0].align, ReportAlign::Center);
    EXPECT_EQ(d.bands[1].dataset, u"Items"_s);
    EXPECT_TRUE(d.bands[1].items[0].wrap);
    EXPECT_EQ(d.bands[1].items[1].format, u"0"_s);
    EXPECT_EQ(d.bands[2].printIf, u"[rmTotalMoney]"_s);
    EXPECT_EQ(d.bands[2].items[0].kind, ReportItem::Kind::Line);
    EXPECT_TRUE(d.bands[2].items[0].dashed);
}

TEST(ReportDesign, WritesWhatItReads) {
    ReportDesign first;
    QString error;
    ASSERT_TRUE(ParseReportDesign(kReceipt, &first, &error));
    const QByteArray written = SerializeReportDesign(first);
    ReportDesign second;
    ASSERT_TRUE(ParseReportDesign(written, &second, &error)) << error.toStdString();
    // The written text is compared with itself after a second parse, not with kReceipt, whose
    // spacing and key order need not survive; equal output shows nothing was lost on the way.
    EXPECT_EQ(SerializeReportDesign(second), written);
    EXPECT_TRUE(IsServoraDesign(written));
}

TEST(ReportDesign, RejectsBrokenDesignsWithAReason) {
    // Some expected reasons are Chinese words: 对象 for a top level that is not an object, 版本 for an
    // unknown version, 重名 for a duplicate name, 边距 for margins.
    const struct {
        const char* json;
        const char* reasonContains;
    } cases[] = {
        {"not json", "JSON"},
        {"[1,2]", "对象"},
        {R"({"version":1})", "servora-report"},
        {R"({"format":"servora-report","version":7})", "版本"},
        {R"({"format":"servora-report","version":1,"pgae":{}})", "pgae"},
        {R"({"format":"servora-report","version":1,"bands":[{"type":"detail"}]})", "detail"},
        {R"({"format":"servora-report","version":1,"bands":[{"type":"title","items":[{"type":"text","x":0,"y":0,"width":10,"height":5,"txet":"a"}]}]})",
         "txet"},
        {R"({"format":"servora-report","version":1,"bands":[{"type":"title","items":[{"type":"text","width":0,"height":5}]}]})",
         "width"},
        {R"({"format":"servora-report","version":1,"bands":[{"type":"title","items":[{"type":"text","width":5,"height":5,"align":"middle"}]}]})",
         "align"},
        {R"({"format":"servora-report","version":1,"bands":[{"type":"summary","dataset":"Items"}]})", "masterData"},
        {R"({"format":"servora-report","version":1,"datasets":[{"name":"A","sql":"select 1"},{"name":"a","sql":"select 2"}]})",
         "重名"},
        {R"({"format":"servora-report","version":1,"page":{"width":10,"margins":{"left":6,"right":6}}})", "边距"},
    };
    // Each broken design is refused with a reason containing the given word. A misspelled key such
    // as pgae or txet is named, not ignored. A dataset on a band other than masterData is refused.
    // Dataset names A and a clash. Left and right margins of 6 each cannot fit a width of 10.
    for (const auto& c : cases) {
        QString error;
        ReportDesign d;
        EXPECT_FALSE(ParseReportDesign(c.json, &d, &error)) << c.json;
        // fromUtf8 because the expected words are UTF-8 char literals.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reasonContains))) << c.json << " -> " << error.toStdString();
    }
}
