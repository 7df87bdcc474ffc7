/*
 * Keeps the list of menu items marked unavailable and the two writes that change the mark,
 * reloading the list after each write.
 */
#include "menu/nofood.h"

#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

void NoFood::load() {
    SqlQuery query(sys_.venueDb, u"Select FD_No,FD_Name,FD_Monad  from  Food  Where FD_IfUsed=0"_s);
    QList<Row> rows;
    for (const QSqlRecord& row : query.exec().fetchAll())
        rows.append({row.value(u"FD_No"_s).toString(), row.value(u"FD_Name"_s).toString(),
                     row.value(u"FD_Monad"_s).toString()});
    // The list is replaced only after every row was read, so a failed read leaves the old list in
    // place.
    rows_ = rows;
}

void NoFood::markOutOfStock(const QStringList& foodNos) {
    Transaction transaction(sys_.venueDb);
    for (const QString& number : foodNos) {
        // An unknown item number updates no row and raises no error.
        SqlQuery update(sys_.venueDb, u"Update Food Set FD_IfUsed=0  Where FD_No=?"_s);
        update.bind(number).exec();
    }
    transaction.commit();
    // The reload comes after the commit, so the list shows the committed marks.
    load();
}

void NoFood::makeAvailable(const QString& foodNo) {
    SqlQuery update(sys_.venueDb, u"Update Food Set FD_IfUsed=1  Where FD_No=?"_s);
    update.bind(foodNo).exec();
    load();
}

}  // namespace servora
