/*
 * Reads a report design to list what the program that prints it must supply: named statement
 * parameters, statements taken whole from a variable, and datasets that are referenced but not
 * defined. StatementParameters scans SQL for :name markers outside quotes. addDatasetsOfText scans
 * the bracketed expressions of item texts and conditions. DesignNeeds combines both, keeping each
 * name once and comparing without case.
 */
#include "platform/report/designneeds.h"

#include <QRegularExpression>
#include <QSet>

#include "platform/report/reportdesign.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Keeps the first spelling met and the order of first use; a later name that differs only in case
// is dropped.
void addOnce(QStringList& list, const QString& name) {
    for (const QString& present : list)
        if (present.compare(name, Qt::CaseInsensitive) == 0) return;
    list << name;
}

// The datasets an item text or condition names: "[Lines.Field]", "[Sum(Lines.Field)]",
// "[Count(Lines)]". A format after the bar ("|0.00") names none.
void addDatasetsOfText(QStringList& names, const QString& text) {
    // field captures a name followed by a dot, such as Lines in Lines.Field, only where that name
    // is not the tail of a longer identifier; count captures the name inside Count(...).
    static const QRegularExpression field(u"(?:^|[^A-Za-z0-9_])([A-Za-z_][A-Za-z0-9_]*)\\s*\\."_s);
    static const QRegularExpression count(u"\\bCount\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != u'[') {
            ++i;
            continue;
        }
        // A doubled bracket is skipped as literal text and is not read as an expression.
        if (i + 1 < text.size() && text.at(i + 1) == u'[') {
            i += 2;
            continue;
        }
        const qsizetype close = text.indexOf(u']', i + 1);
        // An unclosed bracket ends the scan, so nothing after it is read.
        if (close < 0) return;
        QString inner = text.mid(i + 1, close - i - 1);
        if (const qsizetype bar = inner.indexOf(u'|'); bar >= 0) inner.truncate(bar);
        for (const QRegularExpression* pattern : {&field, &count})
            for (auto it = pattern->globalMatch(inner); it.hasNext();) addOnce(names, it.next().captured(1));
        i = close + 1;
    }
}

}  // namespace

QStringList StatementParameters(const QString& sql) {
    QStringList names;
    QSet<QString> seen;
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            // A doubled quote inside quoted text toggles twice, so in 'it''s' the scan stays
            // inside the quote until the last one.
            inQuote = !inQuote;
            continue;
        }
        if (inQuote || c != u':') continue;
        // In a ::type cast both colons are skipped: the first has a colon after it, and the second
        // has one before it.
        if (i > 0 && sql.at(i - 1) == u':') continue;
        qsizetype end = i + 1;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_')) ++end;
        // A bare colon, or one followed by a digit as in a time like 12:30, is not a parameter.
        if (end == i + 1 || sql.at(i + 1).isDigit()) continue;
        const QString name = sql.mid(i + 1, end - i - 1);
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names << name;
        }
        // The scan resumes after the name, so its letters are not read again.
        i = end - 1;
    }
    return names;
}

ReportDesignNeeds DesignNeeds(const ReportDesign& design) {
    static const QRegularExpression variableOnly(u"^\\[\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\]$"_s);
    ReportDesignNeeds needs;
    QStringList defined;
    for (const ReportDatasetDef& def : design.datasets) {
        defined << def.name.toLower();
        // A statement that is only a bracketed variable, such as [rmSQL], comes from that variable
        // and has no parameters of its own to list.
        const QRegularExpressionMatch m = variableOnly.match(def.sql.trimmed());
        if (m.hasMatch()) {
            addOnce(needs.statementVariables, m.captured(1));
            continue;
        }
        for (const QString& name : StatementParameters(def.sql)) addOnce(needs.parameters, name);
    }
    QStringList used;
    for (const ReportBand& band : design.bands) {
        if (!band.dataset.isEmpty()) addOnce(used, band.dataset);
        addDatasetsOfText(used, band.printIf);
        for (const ReportItem& item : band.items) {
            addDatasetsOfText(used, item.text);
            addDatasetsOfText(used, item.printIf);
        }
    }
    // Only the names used that are not among the design's own datasets remain; the comparison
    // ignores case.
    for (const QString& name : used)
        if (!defined.contains(name.toLower())) needs.handedDatasets << name;
    return needs;
}

}  // namespace servora
