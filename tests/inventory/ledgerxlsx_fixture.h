#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace servora::testing {

// Reads a workbook back with an independent reader: openpyxl under Debian's own python3
// (package python3-openpyxl, installed by run.sh). Answers the first sheet's title, frozen
// cell, merged ranges, cell values (cached results for formulas), number formats and the
// formulas of the last row.
inline QJsonObject ReadWorkbook(const QString& path) {
    static const char* const kScript = R"(
import json, sys, openpyxl
values = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
formulas = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps({
    "title": values.title,
    "freeze": values.freeze_panes,
    "merged": sorted(str(r) for r in values.merged_cells.ranges),
    "rows": [[c.value for c in row] for row in values.iter_rows()],
    "formats": [[c.number_format for c in row] for row in values.iter_rows()],
    "lastFormulas": [c.value for c in list(formulas.iter_rows())[-1]],
}, ensure_ascii=False))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path.toStdString()
                      << " (is python3-openpyxl installed? ./run.sh setup installs it): "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace servora::testing
