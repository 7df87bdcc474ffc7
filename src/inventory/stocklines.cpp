/*
 * Keeps a document's lines in two forms behind StockLineSet: a plain list for an unsaved document
 * and a database-backed list for a saved one. Callers work only through the base interface. In the
 * saved form, every change opens a Transaction, locks the header through LockUnapprovedDocument,
 * writes, and commits. The cached lines_ changes only after the commit, so a throw leaves the
 * cache as the database last was.
 */
#include "inventory/stocklines.h"

#include "inventory/stockarithmetic.h"
#include "inventory/stockdocument.h"
#include "link/db/connection.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A non-positive id is bound as a typed NULL integer. This matches the rule that 0 stands for a
// NULL group or batch id.
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int)); }

int idOf(const SqlQuery& q, const QString& column) {
    // The reverse mapping: a NULL column reads back as 0.
    return q.isNull(column) ? 0 : q.toInt(column);
}

}  // namespace

Money StockLineSet::totalQuantity() const {
    Money total;
    for (const StockLine& line : lines()) total += line.DJMX_ShuLiang;
    return total;
}

int StockLineSet::indexOf(int lineId) const {
    const QList<StockLine>& all = lines();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).DJMX_ID == lineId) return static_cast<int>(i);
    return -1;
}

void MemoryLineSet::append(const QList<StockLine>& lines) {
    lines_ += lines;
    // everHeld_ only grows. remove() and clear() never drop ids, and contains() stops a
    // re-appended id from being listed twice.
    for (const StockLine& line : lines)
        if (!everHeld_.contains(line.DJMX_ID)) everHeld_.append(line.DJMX_ID);
}

void MemoryLineSet::update(const StockLine& line) {
    const int i = indexOf(line.DJMX_ID);
    // An id that is not present is ignored without error.
    if (i >= 0) lines_[i] = line;
}

void MemoryLineSet::remove(int lineId) {
    const int i = indexOf(lineId);
    if (i >= 0) lines_.removeAt(i);
}

void DeleteDocumentDraws(DbConnection& db, int documentId) {
    SqlQuery q(db, u"Delete from CK_ChuKuMingXi Where DJMX_ID In "
                   u"(Select DJMX_ID From CK_DanJuMingXi Where DJ_ID=?)"_s);
    q.bind(documentId).exec();
}

void InsertStockLine(TSysset& sys, const StockLine& line) {
    SqlQuery q(sys.venueDb,
               u"Insert Into CK_DanJuMingXi (DJ_ID,DJMX_ID,HP_No,DJMX_ChuKuGroupID,DJMX_PiHaoID,"
               u"DJMX_DanJia,DJMX_ShuLiang,DJMX_JinE,DJMX_BeiZhu) Values (?,?,?,?,?,?,?,?,?)"_s);
    // The bind order must follow the column list. A null remark is bound as a typed NULL string
    // rather than as empty text.
    q.bind(line.DJ_ID).bind(line.DJMX_ID).bind(line.HP_No).bind(idOrNull(line.DJMX_ChuKuGroupID))
        .bind(idOrNull(line.DJMX_PiHaoID)).bind(StockParam(line.DJMX_DanJia))
        .bind(StockParam(line.DJMX_ShuLiang)).bind(StockParam(line.DJMX_JinE))
        .bind(line.DJMX_BeiZhu.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                        : QVariant(line.DJMX_BeiZhu));
    q.exec();
}

SavedDocumentLines::SavedDocumentLines(TSysset& sys, int documentId)
    : sys_(sys), documentId_(documentId) {
    // Reads at once, so constructing the object can already throw DbError.
    reload();
}

void SavedDocumentLines::reload() {
    SqlQuery q(sys_.venueDb, u"Select * from CK_DanJuMingXi Where DJ_ID=? Order By DJMX_ID"_s);
    q.bind(documentId_).exec();
    QList<StockLine> read;
    while (q.next()) {
        StockLine line;
        line.DJMX_ID = q.toInt(u"DJMX_ID"_s);
        line.DJ_ID = q.toInt(u"DJ_ID"_s);
        line.HP_No = q.toInt(u"HP_No"_s);
        line.DJMX_ShuLiang = q.money(u"DJMX_ShuLiang"_s);
        line.DJMX_DanJia = q.money(u"DJMX_DanJia"_s);
        line.DJMX_JinE = q.money(u"DJMX_JinE"_s);
        line.DJMX_BeiZhu = q.text(u"DJMX_BeiZhu"_s);
        line.DJMX_ChuKuGroupID = idOf(q, u"DJMX_ChuKuGroupID"_s);
        line.DJMX_PiHaoID = idOf(q, u"DJMX_PiHaoID"_s);
        read.append(line);
    }
    // Assigned only after the whole read. If next() or a getter throws partway, the previous list
    // stays.
    lines_ = read;
}

void SavedDocumentLines::append(const QList<StockLine>& lines) {
    Transaction tx(sys_.venueDb);
    // Locks before any insert, so an approved document is refused with nothing written.
    LockUnapprovedDocument(sys_.venueDb, documentId_);
    QList<StockLine> written;
    // The loop works on a copy of each line, so the caller's list keeps its DJ_ID while the stored
    // line takes this document's id.
    for (StockLine line : lines) {
        line.DJ_ID = documentId_;
        InsertStockLine(sys_, line);
        written.append(line);
    }
    tx.commit();
    lines_ += written;
}

void SavedDocumentLines::update(const StockLine& line) {
    Transaction tx(sys_.venueDb);
    LockUnapprovedDocument(sys_.venueDb, documentId_);
    SqlQuery q(sys_.venueDb, u"Update CK_DanJuMingXi Set HP_No=?,DJMX_ShuLiang=?,DJMX_DanJia=?,"
                             u"DJMX_JinE=?,DJMX_ChuKuGroupID=?,DJMX_BeiZhu=? Where DJMX_ID=? And DJ_ID=?"_s);
    // DJMX_PiHaoID is not part of this update, so a line's batch id stays as first inserted. The
    // added DJ_ID condition keeps a line id from another document from being changed.
    q.bind(line.HP_No).bind(StockParam(line.DJMX_ShuLiang)).bind(StockParam(line.DJMX_DanJia))
        .bind(StockParam(line.DJMX_JinE)).bind(idOrNull(line.DJMX_ChuKuGroupID))
        .bind(line.DJMX_BeiZhu).bind(line.DJMX_ID).bind(documentId_).exec();
    tx.commit();
    const int i = indexOf(line.DJMX_ID);
    if (i >= 0) {
        // The cache takes the caller's line with DJ_ID forced to this document. A line missing
        // from the cache is still updated in the database.
        lines_[i] = line;
        lines_[i].DJ_ID = documentId_;
    }
}

void SavedDocumentLines::remove(int lineId) {
    Transaction tx(sys_.venueDb);
    LockUnapprovedDocument(sys_.venueDb, documentId_);
    // The line's draws go with it: they stop counting against their batches at once.
    SqlQuery draws(sys_.venueDb, u"Delete from CK_ChuKuMingXi Where DJMX_ID In "
                                 u"(Select DJMX_ID From CK_DanJuMingXi Where DJMX_ID=? And DJ_ID=?)"_s);
    draws.bind(lineId).bind(documentId_).exec();
    SqlQuery q(sys_.venueDb, u"Delete from CK_DanJuMingXi Where DJMX_ID=? And DJ_ID=?"_s);
    q.bind(lineId).bind(documentId_).exec();
    tx.commit();
    const int i = indexOf(lineId);
    if (i >= 0) lines_.removeAt(i);
}

void SavedDocumentLines::clear() {
    Transaction tx(sys_.venueDb);
    LockUnapprovedDocument(sys_.venueDb, documentId_);
    // Draws are deleted before the lines because DeleteDocumentDraws finds them through the lines
    // still present.
    DeleteDocumentDraws(sys_.venueDb, documentId_);
    SqlQuery q(sys_.venueDb, u"Delete from CK_DanJuMingXi  Where DJ_ID=?"_s);
    q.bind(documentId_).exec();
    tx.commit();
    lines_.clear();
}

}  // namespace servora
