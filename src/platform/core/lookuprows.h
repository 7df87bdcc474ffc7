#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace servora {

// The rows a lookup edit offers: column names and one list of values per row.
struct LookupRows {
    QStringList columns;
    QList<QVariantList> rows;

    // Index of a column by name, case-insensitively; -1 when there is none.
    int columnIndex(const QString& name) const;
    // Value of a row's column by name; an invalid value for a name the rows do not have.
    QVariant value(int row, const QString& column) const;
    // The value as the edit shows it (trailing blanks of fixed-width text removed).
    QString text(int row, const QString& column) const;
    int size() const { return static_cast<int>(rows.size()); }
};

// Where a lookup edit reads its rows when it opens: a statement on the venue database, or
// rows handed in. Opening may fail with the source's own error (a DbError for statements).
class LookupRowSource {
public:
    virtual ~LookupRowSource() = default;
    virtual LookupRows fetch() = 0;
};

// Rows handed in by the caller, offered as they are.
class StaticLookupSource final : public LookupRowSource {
public:
    explicit StaticLookupSource(LookupRows rows) : rows_(std::move(rows)) {}
    LookupRows fetch() override { return rows_; }

private:
    LookupRows rows_;
};

}  // namespace servora
