#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace servora {

// A named report variable: text, integer or boolean.
struct ReportVariable {
    QString name;
    QVariant value;
    friend bool operator==(const ReportVariable&, const ReportVariable&) = default;
};

// The report's variables in the order they were defined. Names compare without case, as
// the venue's designs spell them freely.
class ReportVariables {
public:
    void clear() { list_.clear(); }
    // Defines a variable; defining it again changes its value and keeps its place.
    void define(const QString& name, const QVariant& value);
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    QVariant value(const QString& name) const;  // invalid when undefined
    const QList<ReportVariable>& list() const { return list_; }
    qsizetype size() const { return list_.size(); }

private:
    qsizetype indexOf(const QString& name) const;
    QList<ReportVariable> list_;
};

// Rows of a dataset, read once. Column names compare without case.
struct ReportDataset {
    QStringList columns;
    QList<QVariantList> rows;

    int columnIndex(const QString& name) const;
};

using ReportDatasets = QMap<QString, ReportDataset>;  // keys in lower case

// A statement handed to a report with its bound values, so that a design can run the
// program's own query (for instance the items of a dispatch group) without any value being
// pasted into SQL text.
struct ReportStatement {
    QString sql;
    QList<QVariant> positional;
    QList<std::pair<QString, QVariant>> named;
};

}  // namespace servora
