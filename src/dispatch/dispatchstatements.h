#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "link/db/sqldialect.h"

namespace servora {

class SqlQuery;
class TSysset;

// A piece of a statement together with the values its "?" marks take, in order. Pieces
// join with +, so a statement and its bound values are always built together.
struct SqlPart {
    QString text;
    QVariantList values;

    SqlPart() = default;
    SqlPart(QString sqlText, QVariantList boundValues = {})
        : text(std::move(sqlText)), values(std::move(boundValues)) {}
    SqlPart operator+(const SqlPart& other) const {
        return SqlPart(text + other.text, values + other.values);
    }
    SqlPart& operator+=(const SqlPart& other) {
        text += other.text;
        values += other.values;
        return *this;
    }
    bool isEmpty() const { return text.isEmpty(); }
    // Binds the values to the query, in order.
    void bindTo(SqlQuery& query) const;
};

// How the print point dispatches, taken from the system parameters and its profile.
struct DispatchMode {
    bool mixPrint = false;         // IfMixPrint: marks its own set of mix-print columns
    QString mixPrintTimes;         // suffix of that column set ("" or a digit)
    int hallPayMode = 0;
    int hallDispatchMode = 0;
    bool shouKuanHuiZong = false;  // runners collect the money (with HallPayMode 1: transfer mode)
    bool transNeedCard = false;

    static DispatchMode fromSettings(const TSysset& sys);

    // Transfer mode: runners carry and collect; items are marked transferred by room location.
    bool transfer() const { return hallPayMode == 1 && shouKuanHuiZong; }
    // The group stays pending until it is marked transferred (F_IfTransed) rather than printed.
    bool pendingUntilTransferred() const {
        return !mixPrint && hallPayMode != 0 && shouKuanHuiZong;
    }
};

// The column that keeps an item pending in the mode, as the write-back sets it:
// F_IfPrinted, F_IfTransed or the mix-print set's F_MixPrint column.
QString PendingColumn(const DispatchMode& mode);

// The statements of one dispatch tick for a print point: the filters and the pending
// condition of its mode, the selection of the oldest pending item, the group query, the
// write-back and the dispatched list. Printer numbers, the runner location and every other
// value are bound; the mix-print column suffix is checked before it becomes part of a
// column name (a bad one throws std::invalid_argument).
class DispatchStatements {
public:
    DispatchStatements(const DispatchMode& mode, const QStringList& printerNos,
                       const QString& transFoodLocate, const SqlDialect& dialect);

    const DispatchMode& mode() const { return mode_; }
    const SqlDialect& dialect() const { return dialect_; }

    // " And (F_PrinterNo=? Or F_PrinterNo=? ...)", empty without printer numbers.
    SqlPart printerFilter() const;
    // " And (R.R_TransFoodLocate=?)" in transfer mode (compared as numbers when both are
    // whole numbers, see LocationEquals), else empty.
    SqlPart locationFilter() const;
    // The printer filter, except in transfer mode where the location decides.
    SqlPart rowFilter() const;
    // What keeps an item pending in this mode; the auto-freed test applies to the selection
    // of hall dispatch points only.
    QString pendingCondition(bool withAutoFreedTest) const;
    // What marks an item as dispatched in this mode (the dispatched list).
    QString doneCondition() const;

    // Groups the selection passes over for a while (their data failed the tick): input
    // group numbers, and items without a group by their F_ID.
    struct SetAside {
        QVariantList inputGroupIds;
        QList<qint64> loneItemIds;
        bool isEmpty() const { return inputGroupIds.isEmpty() && loneItemIds.isEmpty(); }
    };
    // The print point's pending items (not payments) with their room and bill, the columns
    // given by `selectList`, in no order: what the selection chooses from.
    SqlPart pendingItems(const QString& selectList) const;
    // The oldest pending item of the print point (one row), passing over set-aside groups.
    SqlPart selection(const SetAside& setAside = {}) const;
    // Items of the group (not payments) that exist so far.
    SqlPart groupCount(const QVariant& inputGroupId) const;
    // The group's pending items in entry order, package children indented.
    SqlPart groupItems(const QVariant& inputGroupId) const;
    // A pending item without an input group, read as a group of its own.
    SqlPart loneItem(qint64 itemId) const;
    // The 26 most recently dispatched items, newest input group first.
    SqlPart printedList() const;

    // Write-back of a dispatched group: marks exactly the items that were on its ticket, by
    // their F_ID, for the mode (payments never; the printed mark only on this print
    // point's printers). Run the statements in one transaction. The print and transfer
    // times are read separately from the server clock through `nowText`.
    struct Runner {
        QString printGroupId;
        QString runnerNo;
        QString runnerName;
    };
    QList<SqlPart> writeBack(const QList<qint64>& itemIds, const Runner& runner,
                             const QString& printPointNo,
                             const std::function<QString()>& nowText) const;

private:
    SqlPart itemsWhere(const SqlPart& where) const;
    static QList<SqlPart> itemFilters(const QList<qint64>& itemIds);
    QString listFolioHint() const;

    DispatchMode mode_;
    QStringList printerNos_;
    QString transFoodLocate_;
    SqlDialect dialect_;
    QString indentedName_;
};

}  // namespace servora
