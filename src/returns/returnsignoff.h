#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace servora {

class TSysset;

// The business day's return records, newest first; only the unsigned ones when asked.
// Throws DbError.
QList<QSqlRecord> LoadReturnList(TSysset& sys, bool onlyUnsigned);

// "签收" is offered for a listed record that is not signed off yet.
bool CanSignOff(const QList<QSqlRecord>& rows, int current);

// What the sign-off window "退单签收" does: lists the returned items of one record and
// signs every return record of that Folio row off under the current operator.
class TuiDanQianShou {
public:
    enum class Result { Nothing, StayOpen, Ok };

    explicit TuiDanQianShou(TSysset& sys) : sys_(sys) {}

    // Reads the list for the record's item (throws DbError).
    void setup(const QString& inputGroupId, const QString& groupId, bool openRoomItem, qint64 fId,
               const QString& foodNo);
    const QList<QSqlRecord>& rows() const { return rows_; }
    int currentRow = 0;

    // "&O.确定签收": asks, then signs off. A database error is shown; the window stays.
    Result confirm();

private:
    TSysset& sys_;
    qint64 fId_ = 0;
    QList<QSqlRecord> rows_;
};

}  // namespace servora
