#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace servora {

class TSysset;

// The out-of-stock list ("缺货登记"): menu items marked unavailable (Food.FD_IfUsed = 0).
class NoFood {
public:
    struct Row {
        QString FD_No;
        QString FD_Name;
        QString FD_Monad;
    };

    explicit NoFood(TSysset& sys) : sys_(sys) {}

    // Reads the marked items in the order returned. Throws DbError.
    void load();
    const QList<Row>& rows() const { return rows_; }

    // Marks the items out of stock, all or none (one transaction), and reloads. Throws
    // DbError.
    void markOutOfStock(const QStringList& foodNos);
    // Makes the item available again at once, and reloads. Throws DbError.
    void makeAvailable(const QString& foodNo);

private:
    TSysset& sys_;
    QList<Row> rows_;
};

}  // namespace servora
