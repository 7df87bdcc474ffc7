#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace servora {

// A report design in our own format (see docs/report-designs.md): a page, datasets and
// bands of text and line items. Every length is in millimetres.

struct ReportFont {
    QString family;  // empty: the design's default face
    double size = 0;  // points; 0: the design's default size
    bool bold = false;
    bool italic = false;
};

enum class ReportAlign { Left, Center, Right };

struct ReportItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    // Text: the box; line: from (x, y) to (x2, y2).
    double x = 0, y = 0, width = 0, height = 0;
    double x2 = 0, y2 = 0;
    QString text;         // "[rmRoomNo]", "[Items.FoodName]", "[Items.F_Money|0.00]" ...
    QString format;       // default format for the values of bracketed expressions
    QString printIf;      // printed only when this expression is not blank
    ReportFont font;
    ReportAlign align = ReportAlign::Left;
    bool wrap = false;    // wraps at the box width and lets the band grow
    double thickness = 0.2;  // lines
    bool dashed = false;
};

enum class BandKind { Title, PageHeader, MasterData, Summary, PageFooter };

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    double height = 0;
    QString dataset;  // master data: one band per row of this dataset; empty: printed once
    QString printIf;  // the band is left out when this expression is blank
    QList<ReportItem> items;
};

struct ReportDatasetDef {
    QString name;
    // T-SQL text; ":name" placeholders are bound to the report variable of that name.
    // "[rmSQL]" alone takes the statement handed to the report under that variable.
    QString sql;
};

struct ReportPageDef {
    double width = 210;
    double height = 297;  // 0: continuous paper, the page is as long as its content
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
};

struct ReportDesign {
    static constexpr int kFormatVersion = 1;
    int version = kFormatVersion;
    QString title;
    ReportPageDef page;
    ReportFont font{QStringLiteral("Noto Sans CJK SC"), 10, false, false};
    QList<ReportDatasetDef> datasets;
    QList<ReportBand> bands;

    bool isEmpty() const { return bands.isEmpty(); }
};

// Whether the bytes look like a design of ours (a JSON object naming our format).
bool IsServoraDesign(const QByteArray& bytes);

// Reads a design; on failure answers false and says why in *error.
bool ParseReportDesign(const QByteArray& json, ReportDesign* design, QString* error);

// Writes a design as indented JSON; ParseReportDesign reads it back unchanged.
QByteArray SerializeReportDesign(const ReportDesign& design);

QString BandKindName(BandKind kind);

}  // namespace servora
