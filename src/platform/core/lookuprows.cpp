/*
 * Looks up LookupRows cells by column name; value answers invalid for an unknown column or a row
 * out of range.
 */
#include "platform/core/lookuprows.h"

namespace servora {

int LookupRows::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant LookupRows::value(int row, const QString& column) const {
    const int index = columnIndex(column);
    if (index < 0 || row < 0 || row >= size()) return {};
    return rows.at(row).value(index);
}

QString LookupRows::text(int row, const QString& column) const {
    // The value is read as text, and only its trailing spaces are stripped.
    QString shown = value(row, column).toString();
    while (shown.endsWith(u' ')) shown.chop(1);
    return shown;
}

}  // namespace servora
