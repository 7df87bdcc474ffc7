#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/report/reportdata.h"

namespace servora {

// What a bracketed expression in a design can see: the variables, the datasets with the
// row each one stands on, and the station clock.
class ReportScope {
public:
    ReportScope(const ReportVariables& variables, const ReportDatasets& datasets, QDateTime now)
        : variables_(variables), datasets_(datasets), now_(std::move(now)) {}

    // The row of a dataset that field references read (the first row unless a data band
    // is walking it).
    void setCurrentRow(const QString& dataset, int row);
    void clearCurrentRow(const QString& dataset);

    // Evaluates one expression (the text between the brackets, without its format):
    //   name            a variable (undefined: empty)
    //   Dataset.Field   the field of the dataset's current row
    //   Sum(Dataset.Field), Count(Dataset)
    //   Now             the station clock
    //   Page, Pages     left as markers that the layout replaces
    // Throws ReportError for an unknown dataset or field.
    QVariant evaluate(const QString& expression) const;

    // Replaces every "[expression]" or "[expression|format]" in the text; "[[" is a
    // literal "[". `defaultFormat` applies where a bracket has no format of its own.
    QString expand(const QString& text, const QString& defaultFormat = {}) const;

    // Whether a printIf condition holds: an empty condition holds; otherwise its expanded
    // text must not be blank, "0" or "false".
    bool holds(const QString& condition) const;

    const ReportDataset& dataset(const QString& name) const;  // throws ReportError

private:
    const ReportVariables& variables_;
    const ReportDatasets& datasets_;
    QDateTime now_;
    QMap<QString, int> currentRows_;  // lower-case dataset name -> row
};

// Formats a value: number formats ("0", "0.00", "#,##0.00") for numbers and numeric text,
// Qt date patterns ("yyyy-MM-dd hh:mm") for dates and date text; anything else, and any
// value the format does not suit, as plain text.
QString FormatReportValue(const QVariant& value, const QString& format);

// Markers for page numbers, replaced once the pages are counted.
inline constexpr QChar kPageMarker = QChar(0xE000);
inline constexpr QChar kPagesMarker = QChar(0xE001);

}  // namespace servora
