#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

#include "dispatch/dispatchstatements.h"

namespace servora {

class TSysset;
struct TicketOutput;

// The statements of the printed-items window and of reprints for this print point's mode
// (mix-print, transfer or other): the print group column, the dispatched condition, the
// dispatched list and the query of one print group. Values are bound; the mix-print
// suffix is checked (std::invalid_argument).
class ReprintStatements {
public:
    ReprintStatements(const TSysset& sys, const QStringList& printerNos);

    // The column that holds the print group number in this mode.
    QString groupColumn() const;
    // What the printed-items window lists: items this print point has dispatched.
    SqlPart doneCondition() const;
    // Every dispatched item of this print point, newest input group first.
    SqlPart printedList() const;
    // The items printed under print group `printGroupId`; the viewer's form also reads
    // the bill's reserve clerk.
    SqlPart reprintQuery(const QString& printGroupId, bool forViewer) const;

private:
    DispatchStatements statements_;
    SqlDialect dialect_;
    QString printPointNo_;
    QString transFoodLocate_;
};

// What a reprint takes from the grid row it was asked on.
struct ReprintRequest {
    QString printGroupId;  // F_PrintGroupID of the row; empty: nothing to reprint
    QString runnerName;    // F_TransClerk of the row
    QString reserveClerk;  // MT_ReserveClerk of the row
    bool forViewer = false;
};

// Prints the ticket of a dispatched print group again, marked "重打" ("退单--重打" for a
// return), with the print point's copies and layout; writes nothing to the database.
// False when there is nothing to print or the printer did not take it (the reason is in
// the day's error file); a database error throws DbError.
bool ReprintGroup(TSysset& sys, const TicketOutput& output, const QStringList& printerNos,
                  const ReprintRequest& request);

// Told of each reprint the printer took, with its print group number (the service-speed
// log counts them).
using ReprintNoted = std::function<void(const QString& printGroupId)>;

// Rows of the printed-items window that match its filters: a room other than "全部房台"
// and a menu item code when one is chosen.
inline constexpr char16_t kAllRooms[] = u"全部房台";
QList<QSqlRecord> FilterPrintedRows(const QList<QSqlRecord>& rows, const QString& room,
                                    const QString& foodNo);

// The room filter's list: "全部房台" and every room offered to it. Throws DbError.
QStringList PrintedFolioRooms(TSysset& sys);

// The dispatched items of this print point (throws DbError).
QList<QSqlRecord> LoadPrintedFolio(TSysset& sys, const QStringList& printerNos);

}  // namespace servora
