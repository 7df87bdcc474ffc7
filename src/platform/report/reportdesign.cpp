/*
 * Reads and writes report designs as JSON objects tagged with the servora-report format name.
 * ParseReportDesign checks the root, then a Reader walks the page, font, datasets and bands,
 * keeping only the first problem with its path while it goes on filling every field. The design
 * reaches the caller only when no problem was found. SerializeReportDesign writes the reverse and
 * leaves out fields that are at their defaults. One band-name table serves both directions.
 */
#include "platform/report/reportdesign.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

const QString kFormatName = u"servora-report"_s;

struct BandName {
    BandKind kind;
    QString name;
};

// The only table of band type names; reading and BandKindName both use it, so a written band type
// always reads back.
const QList<BandName>& bandNames() {
    static const QList<BandName> names{{BandKind::Title, u"title"_s},
                                       {BandKind::PageHeader, u"pageHeader"_s},
                                       {BandKind::MasterData, u"masterData"_s},
                                       {BandKind::Summary, u"summary"_s},
                                       {BandKind::PageFooter, u"pageFooter"_s}};
    return names;
}

// Reading with a path for messages ("bands[2].items[0]") and a check for unknown keys, so
// that a mistyped key in a hand-edited design is reported instead of silently ignored.
class Reader {
public:
    // Empty means no problem has been found so far.
    QString error;

    // Stops at the first unknown key; fail keeps its message only if no earlier one was stored.
    bool checkKeys(const QJsonObject& object, const QString& where, const QSet<QString>& known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key())) {
                fail(where + u": 未知的键 \""_s + it.key() + u'"');
                return false;
            }
        }
        return true;
    }
    double number(const QJsonObject& o, const QString& key, double fallback, const QString& where) {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return fallback;
        if (!v.isDouble()) fail(where + u'.' + key + u": 应为数字"_s);
        return v.toDouble(fallback);
    }
    QString text(const QJsonObject& o, const QString& key, const QString& where) {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return {};
        if (!v.isString()) fail(where + u'.' + key + u": 应为文本"_s);
        return v.toString();
    }
    bool flag(const QJsonObject& o, const QString& key, bool fallback, const QString& where) {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return fallback;
        if (!v.isBool()) fail(where + u'.' + key + u": 应为 true 或 false"_s);
        return v.toBool(fallback);
    }
    // Keeping only the first message makes the reported path point at the earliest problem in
    // reading order.
    void fail(const QString& message) {
        if (error.isEmpty()) error = message;
    }
    bool ok() const { return error.isEmpty(); }

    // An absent font gives a default ReportFont, and a missing size reads as 0; for the root font,
    // ParseReportDesign replaces that 0 with the design default.
    ReportFont font(const QJsonValue& value, const QString& where) {
        ReportFont f;
        if (value.isUndefined()) return f;
        if (!value.isObject()) {
            fail(where + u": 应为对象"_s);
            return f;
        }
        const QJsonObject o = value.toObject();
        checkKeys(o, where, {u"family"_s, u"size"_s, u"bold"_s, u"italic"_s});
        f.family = text(o, u"family"_s, where);
        f.size = number(o, u"size"_s, 0, where);
        f.bold = flag(o, u"bold"_s, false, where);
        f.italic = flag(o, u"italic"_s, false, where);
        if (f.size < 0) fail(where + u".size: 不能为负"_s);
        return f;
    }

    ReportItem item(const QJsonObject& o, const QString& where) {
        ReportItem it;
        // The type is read before checkKeys because the allowed keys depend on it; a missing type
        // reaches the wrong-type failure below.
        const QString type = text(o, u"type"_s, where);
        if (type == u"line"_s) {
            it.kind = ReportItem::Kind::Line;
            checkKeys(o, where, {u"type"_s, u"x"_s, u"y"_s, u"x2"_s, u"y2"_s, u"thickness"_s,
                                 u"dashed"_s, u"printIf"_s});
            it.x = number(o, u"x"_s, 0, where);
            it.y = number(o, u"y"_s, 0, where);
            // A line with no x2 or y2 ends at its own start coordinate on that axis.
            it.x2 = number(o, u"x2"_s, it.x, where);
            it.y2 = number(o, u"y2"_s, it.y, where);
            it.thickness = number(o, u"thickness"_s, 0.2, where);
            it.dashed = flag(o, u"dashed"_s, false, where);
            it.printIf = text(o, u"printIf"_s, where);
            return it;
        }
        if (type != u"text"_s) {
            fail(where + u".type: 应为 \"text\" 或 \"line\""_s);
            return it;
        }
        checkKeys(o, where, {u"type"_s, u"x"_s, u"y"_s, u"width"_s, u"height"_s, u"text"_s,
                             u"format"_s, u"printIf"_s, u"font"_s, u"align"_s, u"wrap"_s});
        it.x = number(o, u"x"_s, 0, where);
        it.y = number(o, u"y"_s, 0, where);
        it.width = number(o, u"width"_s, 0, where);
        it.height = number(o, u"height"_s, 0, where);
        it.text = text(o, u"text"_s, where);
        it.format = text(o, u"format"_s, where);
        it.printIf = text(o, u"printIf"_s, where);
        it.font = font(o.value(u"font"_s), where + u".font"_s);
        it.wrap = flag(o, u"wrap"_s, false, where);
        const QString align = text(o, u"align"_s, where);
        // A missing align reads as left; an unknown one fails and leaves the item's align
        // unchanged.
        if (align.isEmpty() || align == u"left"_s) it.align = ReportAlign::Left;
        else if (align == u"center"_s) it.align = ReportAlign::Center;
        else if (align == u"right"_s) it.align = ReportAlign::Right;
        else fail(where + u".align: 应为 left、center 或 right"_s);
        // Only text boxes need a positive size, since lines have no width or height.
        if (it.width <= 0 || it.height <= 0) fail(where + u": 文本框的 width 和 height 必须大于 0"_s);
        return it;
    }

    ReportBand band(const QJsonObject& o, const QString& where) {
        ReportBand b;
        checkKeys(o, where, {u"type"_s, u"height"_s, u"dataset"_s, u"printIf"_s, u"items"_s});
        const QString type = text(o, u"type"_s, where);
        bool known = false;
        // The loop has no break; the names in the table are distinct, so at most one of them
        // matches.
        for (const BandName& n : bandNames()) {
            if (n.name == type) {
                b.kind = n.kind;
                known = true;
            }
        }
        // A band with an unknown or missing type fails but is still read, so problems in its items
        // are still checked.
        if (!known) fail(where + u".type: 未知的区域类型 \""_s + type + u'"');
        b.height = number(o, u"height"_s, 0, where);
        if (b.height < 0) fail(where + u".height: 不能为负"_s);
        b.dataset = text(o, u"dataset"_s, where);
        // Only masterData bands may name a dataset.
        if (!b.dataset.isEmpty() && b.kind != BandKind::MasterData)
            fail(where + u".dataset: 只有 masterData 区域可以绑定数据集"_s);
        b.printIf = text(o, u"printIf"_s, where);
        // A missing or non-array items value reads as an empty list without error.
        const QJsonArray items = o.value(u"items"_s).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString itemWhere = where + u".items["_s + QString::number(i) + u']';
            // A non-object entry fails and is skipped, but i still counts it, so later paths match
            // the positions in the JSON array.
            if (!items.at(i).isObject()) {
                fail(itemWhere + u": 应为对象"_s);
                continue;
            }
            b.items.append(item(items.at(i).toObject(), itemWhere));
        }
        return b;
    }
};

// Fields at their defaults are left out, so an all-default font gives an empty object, which item
// writing then drops.
QJsonObject fontObject(const ReportFont& f) {
    QJsonObject o;
    if (!f.family.isEmpty()) o.insert(u"family"_s, f.family);
    if (f.size > 0) o.insert(u"size"_s, f.size);
    if (f.bold) o.insert(u"bold"_s, true);
    if (f.italic) o.insert(u"italic"_s, true);
    return o;
}

QString alignName(ReportAlign a) {
    switch (a) {
        case ReportAlign::Center: return u"center"_s;
        case ReportAlign::Right: return u"right"_s;
        case ReportAlign::Left: break;
    }
    return u"left"_s;
}

}  // namespace

// Empty for a kind that is not in the table.
QString BandKindName(BandKind kind) {
    for (const BandName& n : bandNames())
        if (n.kind == kind) return n.name;
    return {};
}

// Checks only that the bytes parse as a JSON object carrying the format name; nothing else is
// checked.
bool IsServoraDesign(const QByteArray& bytes) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    return doc.isObject() && doc.object().value(u"format"_s).toString() == kFormatName;
}

bool ParseReportDesign(const QByteArray& json, ReportDesign* design, QString* error) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    auto failWith = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    // A syntax error is reported with the byte offset and the message from QJsonParseError.
    if (doc.isNull())
        return failWith(u"JSON 格式错误(第 "_s + QString::number(parseError.offset) + u" 字节): "_s +
                        parseError.errorString());
    if (!doc.isObject()) return failWith(u"报表设计应为 JSON 对象"_s);
    const QJsonObject root = doc.object();
    if (root.value(u"format"_s).toString() != kFormatName)
        return failWith(u"不是本程序的报表设计(缺少 \"format\": \"servora-report\")"_s);

    Reader r;
    ReportDesign d;
    r.checkKeys(root, u"design"_s,
                {u"format"_s, u"version"_s, u"title"_s, u"page"_s, u"font"_s, u"datasets"_s,
                 u"bands"_s});
    // The version is read as a number and truncated to int, so 1.9 becomes 1; it must then lie
    // between 1 and kFormatVersion.
    d.version = static_cast<int>(r.number(root, u"version"_s, 0, u"design"_s));
    if (d.version < 1 || d.version > ReportDesign::kFormatVersion)
        r.fail(u"不支持的报表设计版本 "_s + QString::number(d.version));
    d.title = r.text(root, u"title"_s, u"design"_s);

    // A missing page or margins object reads as empty, so width and height keep the defaults
    // already in d and the margins become 0.
    const QJsonObject page = root.value(u"page"_s).toObject();
    r.checkKeys(page, u"page"_s, {u"width"_s, u"height"_s, u"margins"_s});
    d.page.width = r.number(page, u"width"_s, d.page.width, u"page"_s);
    d.page.height = r.number(page, u"height"_s, d.page.height, u"page"_s);
    const QJsonObject margins = page.value(u"margins"_s).toObject();
    r.checkKeys(margins, u"page.margins"_s, {u"left"_s, u"top"_s, u"right"_s, u"bottom"_s});
    d.page.marginLeft = r.number(margins, u"left"_s, 0, u"page.margins"_s);
    d.page.marginTop = r.number(margins, u"top"_s, 0, u"page.margins"_s);
    d.page.marginRight = r.number(margins, u"right"_s, 0, u"page.margins"_s);
    d.page.marginBottom = r.number(margins, u"bottom"_s, 0, u"page.margins"_s);
    // The width must leave room inside the margins: width 58 with margins 4 and 4 passes, while
    // width 8 with the same margins fails.
    if (d.page.width <= d.page.marginLeft + d.page.marginRight)
        r.fail(u"page.width 必须大于左右边距之和"_s);
    if (d.page.height < 0) r.fail(u"page.height 不能为负"_s);

    // A font with no family or a size of 0 falls back to the design default field by field; bold
    // and italic come from the JSON alone.
    const ReportFont defaults = d.font;
    d.font = r.font(root.value(u"font"_s), u"font"_s);
    if (d.font.family.isEmpty()) d.font.family = defaults.family;
    if (d.font.size <= 0) d.font.size = defaults.size;

    const QJsonArray datasets = root.value(u"datasets"_s).toArray();
    QSet<QString> names;
    for (qsizetype i = 0; i < datasets.size(); ++i) {
        const QString where = u"datasets["_s + QString::number(i) + u']';
        // A non-object entry reads as an empty object, so it fails for lacking name and sql.
        const QJsonObject o = datasets.at(i).toObject();
        r.checkKeys(o, where, {u"name"_s, u"sql"_s});
        ReportDatasetDef def{r.text(o, u"name"_s, where), r.text(o, u"sql"_s, where)};
        if (def.name.isEmpty() || def.sql.trimmed().isEmpty())
            r.fail(where + u": 数据集需要 name 和 sql"_s);
        // Names are compared in lower case, so Lines and lines clash.
        if (names.contains(def.name.toLower())) r.fail(where + u": 数据集重名 "_s + def.name);
        names.insert(def.name.toLower());
        d.datasets.append(def);
    }

    const QJsonArray bands = root.value(u"bands"_s).toArray();
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const QString where = u"bands["_s + QString::number(i) + u']';
        if (!bands.at(i).isObject()) {
            r.fail(where + u": 应为对象"_s);
            continue;
        }
        d.bands.append(r.band(bands.at(i).toObject(), where));
    }
    // On any failure design is left untouched and error gets the first problem found.
    if (!r.ok()) return failWith(r.error);
    // A null design lets a caller validate JSON without keeping the result.
    if (design) *design = d;
    return true;
}

QByteArray SerializeReportDesign(const ReportDesign& d) {
    QJsonObject root;
    root.insert(u"format"_s, kFormatName);
    root.insert(u"version"_s, d.version);
    if (!d.title.isEmpty()) root.insert(u"title"_s, d.title);
    QJsonObject margins{{u"left"_s, d.page.marginLeft},
                        {u"top"_s, d.page.marginTop},
                        {u"right"_s, d.page.marginRight},
                        {u"bottom"_s, d.page.marginBottom}};
    root.insert(u"page"_s, QJsonObject{{u"width"_s, d.page.width},
                                       {u"height"_s, d.page.height},
                                       {u"margins"_s, margins}});
    // The font is always written, as an empty object when the design font has no family and a size
    // of 0.
    root.insert(u"font"_s, fontObject(d.font));
    QJsonArray datasets;
    for (const ReportDatasetDef& ds : d.datasets)
        datasets.append(QJsonObject{{u"name"_s, ds.name}, {u"sql"_s, ds.sql}});
    root.insert(u"datasets"_s, datasets);
    QJsonArray bands;
    for (const ReportBand& b : d.bands) {
        // A band's type and height are always written, even when the height is 0.
        QJsonObject band{{u"type"_s, BandKindName(b.kind)}, {u"height"_s, b.height}};
        if (!b.dataset.isEmpty()) band.insert(u"dataset"_s, b.dataset);
        if (!b.printIf.isEmpty()) band.insert(u"printIf"_s, b.printIf);
        QJsonArray items;
        for (const ReportItem& it : b.items) {
            QJsonObject o;
            if (it.kind == ReportItem::Kind::Line) {
                // Lines always carry every coordinate and the thickness, so reading them back
                // never needs a fallback.
                o = QJsonObject{{u"type"_s, u"line"_s}, {u"x"_s, it.x},   {u"y"_s, it.y},
                                {u"x2"_s, it.x2},       {u"y2"_s, it.y2}, {u"thickness"_s, it.thickness}};
                if (it.dashed) o.insert(u"dashed"_s, true);
            } else {
                o = QJsonObject{{u"type"_s, u"text"_s}, {u"x"_s, it.x},          {u"y"_s, it.y},
                                {u"width"_s, it.width}, {u"height"_s, it.height}, {u"text"_s, it.text}};
                if (!it.format.isEmpty()) o.insert(u"format"_s, it.format);
                const QJsonObject font = fontObject(it.font);
                if (!font.isEmpty()) o.insert(u"font"_s, font);
                if (it.align != ReportAlign::Left) o.insert(u"align"_s, alignName(it.align));
                if (it.wrap) o.insert(u"wrap"_s, true);
            }
            // printIf is written for both kinds of item, and both readers accept it.
            if (!it.printIf.isEmpty()) o.insert(u"printIf"_s, it.printIf);
            items.append(o);
        }
        band.insert(u"items"_s, items);
        bands.append(band);
    }
    root.insert(u"bands"_s, bands);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace servora
