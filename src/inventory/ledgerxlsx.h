#pragma once

#include <QString>

namespace servora {

class StockLedger;

// The name the export writes: a name whose extension is not exactly ".xlsx" (compared
// case-sensitively) gets ".xlsx" appended, so "stock.XLSX" becomes "stock.XLSX.xlsx".
QString LedgerXlsxFileName(const QString& chosen);

// Writes the ledger's rows as the grid shows them (columns, order, formats) to an .xlsx
// workbook: two title rows with the upper titles merged over their columns, numbers as
// numbers with the grid's formats, the title rows and the first five columns frozen, and
// the footer sums under the last row. Answers false with the reason in *error.
bool WriteLedgerXlsx(const QString& path, const StockLedger& ledger, QString* error = nullptr);

}  // namespace servora
