#pragma once

#include <QStringList>

namespace servora {

struct ReportDesign;

// The ":name" parameters of a statement, outside quoted text, in order of first use.
QStringList StatementParameters(const QString& sql);

// What a design needs from the program that prints it, read from the design alone, so a
// window can tell before it prepares the report whether it can give all of it.
struct ReportDesignNeeds {
    QStringList parameters;          // ":name" parameters of its own statements
    QStringList statementVariables;  // statements it takes from a variable ("[rmSQL]")
    QStringList handedDatasets;      // datasets its bands and texts use but do not define
};
ReportDesignNeeds DesignNeeds(const ReportDesign& design);

}  // namespace servora
