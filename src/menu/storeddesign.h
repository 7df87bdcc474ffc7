#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace servora {

class DbConnection;
class ReportEngine;

// One stored layout of Sys_ReportDesign.
struct StoredDesignRow {
    QString RD_No;
    QString RD_Name;
    QVariant RD_DesignData;  // NULL when the layout has no design bytes
    bool hasDesign() const { return RD_DesignData.isValid() && !RD_DesignData.isNull(); }
};

// The row of a design number, read afresh; nothing when there is no such row. Throws DbError.
std::optional<StoredDesignRow> ReadStoredDesign(DbConnection& db, const QString& number);

// Loads the row's design into the engine (expanding a packed design) under the row's name.
// False, and the engine untouched, for a row without design bytes.
bool LoadStoredDesign(ReportEngine& engine, const StoredDesignRow& row);

}  // namespace servora
