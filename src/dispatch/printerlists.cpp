/*
 * Splits a semicolon-separated printer list into two parallel lists, one entry per printer, eating
 * setCode from the front as it goes.
 */
#include "dispatch/printerlists.h"

namespace servora {

namespace {
void append(const QString& number, QStringList& printerNos, QStringList& printLocates) {
    printerNos.append(number);
    // The location is the last character ("A1" gives "1"). An empty number between two semicolons
    // adds empty entries to both lists, so they stay aligned.
    printLocates.append(number.isEmpty() ? QString() : number.right(1));
}
}  // namespace

void LoadPrinterLists(QString& setCode, QStringList& printerNos, QStringList& printLocates) {
    qsizetype separator = setCode.indexOf(u';');
    while (separator >= 0) {
        append(setCode.left(separator).trimmed(), printerNos, printLocates);
        setCode.remove(0, separator + 1);
        separator = setCode.indexOf(u';');
    }
    const QString rest = setCode.trimmed();
    // A trailing semicolon leaves an empty rest, which adds nothing: "A1; B2;" gives two entries.
    if (!rest.isEmpty()) append(rest, printerNos, printLocates);
}

}  // namespace servora
