/*
 * Looks up report variables and dataset columns by name with a linear search that ignores case.
 */
#include "platform/report/reportdata.h"

namespace servora {

qsizetype ReportVariables::indexOf(const QString& name) const {
    for (qsizetype i = 0; i < list_.size(); ++i)
        if (list_.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ReportVariables::define(const QString& name, const QVariant& value) {
    const qsizetype i = indexOf(name);
    // Defining Total after total replaces the stored value in place, so the list keeps the order
    // and spelling of first definition.
    if (i >= 0) list_[i].value = value;
    else list_.append({name, value});
}

QVariant ReportVariables::value(const QString& name) const {
    const qsizetype i = indexOf(name);
    return i >= 0 ? list_.at(i).value : QVariant();
}

int ReportDataset::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace servora
