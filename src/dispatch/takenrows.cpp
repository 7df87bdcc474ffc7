#include "dispatch/takenrows.h"

#include <algorithm>

#include "dispatch/markjournal.h"
#include "link/connection.h"
#include "link/query.h"

using namespace Qt::StringLiterals;

namespace servora {

QList<qint64> ReadTakenItems(DbConnection& db, const DispatchStatements& statements,
                             const QList<qint64>& itemIds) {
    constexpr qsizetype kIdsPerStatement = 500;
    QList<qint64> taken;
    for (qsizetype from = 0; from < itemIds.size(); from += kIdsPerStatement) {
        const qsizetype count = std::min(kIdsPerStatement, itemIds.size() - from);
        QString marks;
        for (qsizetype i = 0; i < count; ++i) marks += i == 0 ? u"?"_s : u",?"_s;
        SqlQuery q(db, u"Select F_ID From Folio Where (F_ID In ("_s + marks +
                           u")) And (F_Flag<>'P') And ("_s + PendingColumn(statements.mode()) +
                           u"<>0)"_s);
        for (qsizetype i = from; i < from + count; ++i) q.bind(itemIds.at(i));
        q.exec();
        while (q.next()) taken << q.value(u"F_ID"_s).toLongLong();
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

QString TakenItemsLine(const PendingMark& mark, const QList<qint64>& taken) {
    QStringList ids;
    for (const qint64 id : taken) ids << QString::number(id);
    const QString group = mark.InputGroupID.isEmpty() ? u"单独出品的项目"_s
                                                      : u"点单组 "_s + mark.InputGroupID;
    return u"出品点 "_s + mark.PrintPointNo + u" 的出品单 "_s + mark.PrintGroupID + u" ("_s + group +
           u") 中的项目 "_s + ids.join(u',') +
           u" 已被其他出品点出品并记录, 本点未重复记录; 请检查各出品点的打印机编号是否重叠"_s;
}

}  // namespace servora
