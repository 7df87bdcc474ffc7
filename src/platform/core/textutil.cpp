/*
 * Text helpers for venue data: splitting, cutting text to a GBK byte budget, replacing once,
 * rounding, and reading database date-times. LeftStr and RightStr measure each character with
 * gbkLength and stop before the first character that would exceed the budget.
 */
#include "platform/core/textutil.h"

#include <QVariant>
#include <cmath>

#include "platform/core/gbk.h"

namespace servora {

TSplitArray SplitString(const QString& text, QChar separator) {
    // QString::split would give one empty element here, so an empty text answers no elements
    // instead.
    if (text.isEmpty()) return {};
    return text.split(separator, Qt::KeepEmptyParts);
}

namespace {
// ASCII counts as one byte without encoding; any other character counts the length of its GBK
// bytes.
int gbkLength(QChar c) { return c.unicode() < 0x80 ? 1 : toGbk(QString(c)).size(); }
}  // namespace

QString LeftStr(const QString& text, int count) {
    int bytes = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const int len = gbkLength(text.at(i));
        // Example: "a中b" with count 2, where 中 takes two bytes: a makes 1, 中 would make 3, so "a"
        // is returned.
        if (bytes + len > count) break;
        bytes += len;
    }
    return text.left(i);
}

QString RightStr(const QString& text, int count) {
    int bytes = 0;
    qsizetype i = text.size();
    for (; i > 0; --i) {
        const int len = gbkLength(text.at(i - 1));
        if (bytes + len > count) break;
        bytes += len;
    }
    return text.mid(i);
}

QString ReplaceFirst(const QString& text, const QString& pattern, const QString& replacement) {
    // An empty pattern would match at position 0, so it is treated as not occurring.
    const qsizetype at = pattern.isEmpty() ? -1 : text.indexOf(pattern);
    if (at < 0) return text;
    return text.left(at) + replacement + text.mid(at + pattern.size());
}

int RoundHalfUp(double value) {
    const double truncated = std::trunc(value);
    const int t = static_cast<int>(truncated);
    // Negative values are truncated toward zero: -2.7 gives a remainder of -0.7, so the result is
    // -2.
    return value - truncated >= 0.5 ? t + 1 : t;
}

QDateTime DateTimeFromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    QString text = value.toString().trimmed();
    text.replace(u'T', u' ');
    // Formats are tried from the longest down, and the first that parses wins.
    for (const char16_t* format : {u"yyyy-MM-dd hh:mm:ss.zzz", u"yyyy-MM-dd hh:mm:ss", u"yyyy-MM-dd hh:mm",
                                   u"yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(text, QString::fromUtf16(format));
        if (t.isValid()) return t;
    }
    return {};
}

}  // namespace servora
