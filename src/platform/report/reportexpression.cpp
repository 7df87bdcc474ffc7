/*
 * Evaluates and formats the bracketed expressions in report text. ReportScope holds the variables,
 * the datasets and one current row per dataset. evaluate() resolves a name: "Page" or "Pages",
 * "Now", Sum()/Count() over a dataset, "Set.Field" at that dataset's current row, or otherwise a
 * variable. expand() replaces each "[expr|format]" with FormatReportValue's text, and holds()
 * turns expanded text into a yes/no. A format made only of '#', ',', '0' and '.' is read as a
 * number pattern and applied to an exact Money amount. Any other format is used as a date pattern.
 */
#include "platform/report/reportexpression.h"

#include <QLocale>
#include <QRegularExpression>

#include "platform/core/money.h"
#include "platform/report/reporterror.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Accepts patterns such as "#,##0.00" or "0.##". The second test requires at least one '0' or '#',
// so "," or "." alone is not a number format.
bool isNumberFormat(const QString& format) {
    static const QRegularExpression re(u"^[#,]*0*(\\.0*#*)?$"_s);
    return !format.isEmpty() && format.contains(QRegularExpression(u"[0#]"_s)) &&
           re.match(format).hasMatch();
}

// The value as an exact amount, when it is a number or numeric text.
bool toMoney(const QVariant& value, Money* out) {
    // Numbers and numeric text become exact amounts. Other types, such as dates, make the caller
    // fall back to plain text.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            *out = Money::fromVariant(value);
            return true;
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            bool ok = false;
            *out = Money::fromText(value.toString().trimmed(), &ok);
            return ok;
        }
        default:
            return false;
    }
}

// Puts a comma before each position whose count of remaining digits divides by three, so
// "-1234567" becomes "-1,234,567".
QString groupThousands(const QString& digits) {
    QString out;
    const bool negative = digits.startsWith(u'-');
    const QString body = negative ? digits.mid(1) : digits;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (i > 0 && (body.size() - i) % 3 == 0) out += u',';
        out += body.at(i);
    }
    return negative ? u'-' + out : out;
}

// '0' after the point counts as a required place and '#' as an optional one. At most four places
// are asked for.
QString formatNumber(Money amount, const QString& format) {
    const qsizetype dot = format.indexOf(u'.');
    const QString fraction = dot >= 0 ? format.mid(dot + 1) : QString();
    const int required = static_cast<int>(fraction.count(u'0'));
    const int optional = static_cast<int>(fraction.count(u'#'));
    QString text = amount.toText(qMin(required + optional, 4));
    // With "0.0#", 12.50 becomes "12.5". With "0.##", 12.00 trims to "12." and then to "12".
    if (optional > 0 && text.contains(u'.')) {
        // Optional places drop trailing zeros down to the required ones.
        qsizetype keep = text.indexOf(u'.') + required;
        while (text.size() - 1 > keep && text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    // Drops the sign of a value that rounds to zero, so "-0.00" prints as "0.00".
    if (text == u"-0"_s || (text.startsWith(u"-0."_s) && text.mid(3).count(u'0') == text.size() - 3))
        text.remove(0, 1);
    if (format.contains(u',')) {
        const qsizetype point = text.indexOf(u'.');
        const QString whole = point >= 0 ? text.left(point) : text;
        text = groupThousands(whole) + (point >= 0 ? text.mid(point) : QString());
    }
    return text;
}

QDateTime toDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
    if (value.typeId() != QMetaType::QString) return {};
    const QString text = value.toString().trimmed();
    // The patterns are tried in this order, and the first valid parse wins. Text that matches none
    // gives an invalid time.
    for (const QString& pattern : {u"yyyy-MM-dd hh:mm:ss.zzz"_s, u"yyyy-MM-dd hh:mm:ss"_s,
                                   u"yyyy-MM-dd hh:mm"_s, u"yyyy-MM-ddThh:mm:ss"_s,
                                   u"yyyy-MM-dd"_s}) {
        const QDateTime t = QDateTime::fromString(text, pattern);
        if (t.isValid()) return t;
    }
    return {};
}

QString plainText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(u"yyyy-MM-dd hh:mm"_s);
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(u"yyyy-MM-dd"_s);
    // Floating values go through Money, so they print as decimal text rather than binary
    // approximations.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return Money::fromVariant(value).toText();
    return value.toString();
}

}  // namespace

QString FormatReportValue(const QVariant& value, const QString& format) {
    if (format.isEmpty() || value.isNull() || !value.isValid()) return plainText(value);
    // A number format on a value that is not numeric, or a date format on a value that is not a
    // date, prints the plain text instead.
    if (isNumberFormat(format)) {
        Money amount;
        return toMoney(value, &amount) ? formatNumber(amount, format) : plainText(value);
    }
    const QDateTime when = toDateTime(value);
    return when.isValid() ? QLocale::c().toString(when, format) : plainText(value);
}

void ReportScope::setCurrentRow(const QString& dataset, int row) {
    currentRows_.insert(dataset.toLower(), row);
}

void ReportScope::clearCurrentRow(const QString& dataset) { currentRows_.remove(dataset.toLower()); }

const ReportDataset& ReportScope::dataset(const QString& name) const {
    const auto it = datasets_.constFind(name.toLower());
    if (it == datasets_.cend()) throw ReportError(u"报表中没有数据集 \""_s + name + u'"');
    return it.value();
}

QVariant ReportScope::evaluate(const QString& expression) const {
    const QString e = expression.trimmed();
    // Page and Pages return marker strings rather than numbers.
    if (e.compare(u"Page"_s, Qt::CaseInsensitive) == 0) return QString(kPageMarker);
    if (e.compare(u"Pages"_s, Qt::CaseInsensitive) == 0) return QString(kPagesMarker);
    if (e.compare(u"Now"_s, Qt::CaseInsensitive) == 0) return now_;

    static const QRegularExpression call(u"^(Sum|Count)\\s*\\(\\s*([^)]*?)\\s*\\)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = call.match(e);
    if (m.hasMatch()) {
        const QString fn = m.captured(1).toLower();
        const QString arg = m.captured(2);
        const qsizetype dot = arg.indexOf(u'.');
        // The dataset is the part before any dot, so Count(Items) and Count(Items.X) both count
        // rows.
        const ReportDataset& ds = dataset(dot >= 0 ? arg.left(dot) : arg);
        if (fn == u"count"_s) return static_cast<int>(ds.rows.size());
        const int column = ds.columnIndex(arg.mid(dot + 1));
        // Sum needs "Set.Field". Cells that are not numeric are skipped, and the total comes back
        // as text.
        if (dot < 0 || column < 0) throw ReportError(u"报表中没有字段 \""_s + arg + u'"');
        Money total;
        for (const QVariantList& row : ds.rows) {
            Money v;
            if (toMoney(row.at(column), &v)) total += v;
        }
        return total.toText();
    }

    const qsizetype dot = e.indexOf(u'.');
    if (dot < 0) return variables_.value(e);
    const QString setName = e.left(dot);
    const ReportDataset& ds = dataset(setName);
    const int column = ds.columnIndex(e.mid(dot + 1));
    if (column < 0) throw ReportError(u"数据集 \""_s + setName + u"\" 中没有字段 \""_s + e.mid(dot + 1) + u'"');
    // A dataset with no current row set reads row 0. A row out of range, as in an empty dataset,
    // gives an invalid value, which formats as empty text.
    const int row = currentRows_.value(setName.toLower(), 0);
    if (row < 0 || row >= ds.rows.size()) return {};
    return ds.rows.at(row).at(column);
}

QString ReportScope::expand(const QString& text, const QString& defaultFormat) const {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // "[[" writes a literal '['. A lone ']' outside brackets is copied as it is.
        if (c == u'[' && i + 1 < text.size() && text.at(i + 1) == u'[') {
            out += u'[';
            i += 2;
            continue;
        }
        if (c != u'[') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u']', i + 1);
        if (close < 0) throw ReportError(u"报表文本缺少 \"]\": "_s + text);
        const QString inner = text.mid(i + 1, close - i - 1);
        const qsizetype bar = inner.indexOf(u'|');
        const QString expr = bar >= 0 ? inner.left(bar) : inner;
        // A format after '|' overrides the item's default. For example, "[Items.F_Money|0.00]"
        // formats the field with "0.00".
        const QString format = bar >= 0 ? inner.mid(bar + 1) : defaultFormat;
        out += FormatReportValue(evaluate(expr), format);
        i = close + 1;
    }
    return out;
}

// A blank condition always holds. Otherwise, expanded text that is empty, "0" or "false" (in any
// case) fails.
bool ReportScope::holds(const QString& condition) const {
    if (condition.trimmed().isEmpty()) return true;
    const QString value = expand(condition).trimmed();
    return !value.isEmpty() && value != u"0"_s && value.compare(u"false"_s, Qt::CaseInsensitive) != 0;
}

}  // namespace servora
