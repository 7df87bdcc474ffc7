#pragma once

#include <QList>
#include <QString>

#include "platform/core/money.h"

namespace servora {

class DbConnection;
class TSysset;

// One document line (CK_DanJuMingXi). Ids drawn from the venue counters start at 1, so 0
// stands for a NULL group or batch id.
struct StockLine {
    int DJMX_ID = 0;
    int DJ_ID = -1;  // -1 while the document is not saved
    int HP_No = 0;
    Money DJMX_ShuLiang;
    Money DJMX_DanJia;
    Money DJMX_JinE;
    QString DJMX_BeiZhu;
    int DJMX_ChuKuGroupID = 0;
    int DJMX_PiHaoID = 0;
};

// The lines of the document a window shows: an in-memory list while the document is new,
// the saved document's rows in the database once it has an id. Allocation appends to it;
// the windows edit quantities and remarks and remove lines through it.
class StockLineSet {
public:
    virtual ~StockLineSet() = default;

    virtual const QList<StockLine>& lines() const = 0;
    // Whether appended lines are written to the database (on the shared connection, inside
    // the caller's transaction) rather than kept in memory.
    virtual bool storedInDatabase() const = 0;

    // Appends in order. Throws DbError for a set in the database.
    virtual void append(const QList<StockLine>& lines) = 0;
    // Changes one line (found by DJMX_ID): goods, quantity, price, amount, allocation group
    // and remark, as given.
    virtual void update(const StockLine& line) = 0;
    virtual void remove(int lineId) = 0;
    virtual void clear() = 0;

    // Sum of the quantities (the grid's footer).
    Money totalQuantity() const;
    // Index of the line with this id, -1 when absent.
    int indexOf(int lineId) const;
};

// The lines of a document that exists only in its window.
class MemoryLineSet final : public StockLineSet {
public:
    const QList<StockLine>& lines() const override { return lines_; }
    bool storedInDatabase() const override { return false; }
    void append(const QList<StockLine>& lines) override;
    void update(const StockLine& line) override;
    void remove(int lineId) override;
    void clear() override { lines_.clear(); }

    // Every line id this set ever held: the draws this station made for the document, which
    // only this station may purge once the document is closed unsaved.
    QList<int> lineIdsEverHeld() const { return everHeld_; }

private:
    QList<StockLine> lines_;
    QList<int> everHeld_;
};

// The lines of a saved document, read from CK_DanJuMingXi in line id order; every change is
// written at once, each after locking the header and refused (ApprovedDocumentError) when
// the document is approved. Throws DbError.
class SavedDocumentLines final : public StockLineSet {
public:
    SavedDocumentLines(TSysset& sys, int documentId);

    int documentId() const { return documentId_; }
    void reload();

    const QList<StockLine>& lines() const override { return lines_; }
    bool storedInDatabase() const override { return true; }
    void append(const QList<StockLine>& lines) override;
    void update(const StockLine& line) override;
    void remove(int lineId) override;
    // Deletes every line of the document (their allocation rows are left to the purge).
    void clear() override;

private:
    TSysset& sys_;
    int documentId_;
    QList<StockLine> lines_;
};

// Inserts one line row into CK_DanJuMingXi. Throws DbError.
void InsertStockLine(TSysset& sys, const StockLine& line);

// Deletes the draws of a document's lines (before the lines themselves, in the caller's
// transaction). Throws DbError.
void DeleteDocumentDraws(DbConnection& db, int documentId);

}  // namespace servora
