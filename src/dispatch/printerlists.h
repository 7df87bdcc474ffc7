#pragma once

#include <QString>
#include <QStringList>

namespace servora {

// Splits the print point's printer list ("01;02", "A1; B2;") into printer numbers and the
// printer locations the room board filters on (each number's last character). The lists
// are appended to; `setCode` keeps only its last entry afterwards, as the rest of the
// station expects.
void LoadPrinterLists(QString& setCode, QStringList& printerNos, QStringList& printLocates);

}  // namespace servora
