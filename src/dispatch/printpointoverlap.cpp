/*
 * Finds print points that would print the same orders. ReadPrintPointPrinters turns each
 * PrintFoodSet row into its printer numbers and the pending column its mode marks.
 * PrintPointOverlapWarnings compares points that mark the same column.
 * OwnPrintPointOverlapWarnings chains the two for the station's own point and returns nothing on a
 * database error.
 */
#include "dispatch/printpointoverlap.h"

#include "dispatch/dispatchstatements.h"
#include "dispatch/printerlists.h"
#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QString nameOf(const PrintPointPrinters& point) {
    // Gives "出品点 01 热菜", or "出品点 01" when the name is empty.
    return u"出品点 "_s + point.no + (point.name.isEmpty() ? QString() : u' ' + point.name);
}

}  // namespace

QStringList PrintPointOverlapWarnings(const QList<PrintPointPrinters>& points, const QString& onlyPoint) {
    QStringList warnings;
    auto concerns = [&](const PrintPointPrinters& a, const PrintPointPrinters& b) {
        return onlyPoint.isEmpty() || a.no == onlyPoint || b.no == onlyPoint;
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PrintPointPrinters& a = points.at(i);
        // Points without a mark column, the transfer points, are never compared.
        if (a.markColumn.isEmpty()) continue;
        QStringList sameMode;
        for (qsizetype j = 0; j < points.size(); ++j) {
            const PrintPointPrinters& b = points.at(j);
            if (j == i || b.markColumn != a.markColumn) continue;
            // A point without printers overlaps every point of its column. This runs for j on both
            // sides of i, so each such point gets its own warning naming all of them.
            if (a.printerNos.isEmpty() && concerns(a, b)) sameMode << b.no;
            // Shared printers are checked only for j > i, so each pair warns once; a pair with an
            // empty list is covered by the no-printer warning instead.
            if (j < i || a.printerNos.isEmpty() || b.printerNos.isEmpty()) continue;
            QStringList shared;
            for (const QString& printer : a.printerNos) {
                // Each shared printer is listed once: "01;01;02" against "01" reports only "01".
                if (b.printerNos.contains(printer) && !shared.contains(printer)) shared << printer;
            }
            if (!shared.isEmpty() && concerns(a, b))
                warnings << nameOf(a) + u" 与 "_s + nameOf(b) + u" 共用打印机编号 "_s + shared.join(u", "_s) +
                                u", 两处会打印同一出品单"_s;
        }
        if (!sameMode.isEmpty())
            warnings << nameOf(a) + u" 没有设置打印机编号, 会打印所有打印机的出品单, 与出品点 "_s +
                            sameMode.join(u", "_s) + u" 重复出品"_s;
    }
    return warnings;
}

QList<PrintPointPrinters> ReadPrintPointPrinters(TSysset& sys, int hallPayMode) {
    SqlQuery q(sys.venueDb, u"Select PFS_No, PFS_Name, PFS_SetCode, PFS_IfMixPrint, PFS_MixPrintTimes, "
                            u"PFS_ShouKuanHuiZongFlag From PrintFoodSet Order By PFS_No"_s);
    q.exec();
    QList<PrintPointPrinters> points;
    while (q.next()) {
        PrintPointPrinters point;
        point.no = q.value(u"PFS_No"_s).toString().trimmed();
        point.name = q.value(u"PFS_Name"_s).toString().trimmed();
        QString setCode = q.value(u"PFS_SetCode"_s).toString();
        QStringList locates;
        LoadPrinterLists(setCode, point.printerNos, locates);
        // Empty numbers from ";;" or blank entries are dropped, so a list of separators alone
        // counts as no printers.
        point.printerNos.removeAll(QString());
        DispatchMode mode;
        mode.mixPrint = VariantToInt(q.value(u"PFS_IfMixPrint"_s), u"PFS_IfMixPrint"_s) != 0;
        mode.mixPrintTimes = q.value(u"PFS_MixPrintTimes"_s).toString();
        mode.hallPayMode = hallPayMode;
        mode.shouKuanHuiZong =
            VariantToInt(q.value(u"PFS_ShouKuanHuiZongFlag"_s), u"PFS_ShouKuanHuiZongFlag"_s) != 0;
        // Transfer points choose by the room's location, not by printer numbers.
        if (!mode.transfer()) point.markColumn = PendingColumn(mode);
        points << point;
    }
    return points;
}

QStringList OwnPrintPointOverlapWarnings(TSysset& sys) {
    try {
        return PrintPointOverlapWarnings(ReadPrintPointPrinters(sys, sys.HallPayMode), sys.PrintPointNo);
    } catch (const DbError&) {
        return {};
    }
}

}  // namespace servora
