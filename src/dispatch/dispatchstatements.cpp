/*
 * Builds a print point's dispatch SQL as SqlPart values, each a text plus its bound values, joined
 * with +=. The inputs are a DispatchMode taken from the settings, the printer numbers, the
 * transfer location and the dialect. pendingCondition decides which Folio rows wait, by mix-print,
 * hall pay and hall dispatch modes. The selection, group, lone-item and printed-list queries share
 * one join and one row filter. writeBack turns printed ids into updates in pieces of at most 500.
 * The constructor rejects a bad mix-print suffix before any statement splices it into a column
 * name.
 */
#include "dispatch/dispatchstatements.h"

#include <stdexcept>

#include "link/db/locationmatch.h"
#include "link/db/query.h"
#include "link/db/sqlplaceholders.h"
#include "link/db/sqldialect.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Both %1 take the dialect's lock hint for the room and master tables, and %2 takes the one for
// Folio. printedList puts its index hint into %2 instead.
const QString kJoin =
    u" From OK_Room R%1 INNER JOIN Master MT%1 ON R.R_No=MT.R_No INNER JOIN Folio F%2 ON MT.MT_ID=F.MT_ID"_s;
// Passed to both top() and limit(), so the list returns at most 26 rows in either dialect's
// syntax.
constexpr int kPrintedListRows = 26;
// Payment rows are excluded from every item read, count and update below.
const QString kNotPayment = u" And (F_Flag<>'P')"_s;

// Hall dispatch points print free, extra and pay-later items at once, and pay-first items
// once they are settled.
QString hallCondition(const QString& autoFreedTest) {
    // The auto-freed test sits inside the 'F' branch, so it narrows only free items. Pay-first
    // items ('N' with settle mode 1) wait until F_SettleFlag=1.
    return u" And ((F_Flag='F' "_s + autoFreedTest +
           u")  Or (F_Flag='E') Or (F_Flag='S') Or (F_Flag='N' And MT_SettleMode=0) Or "
           u"(F_Flag='N' And MT_SettleMode=1 And F_SettleFlag=1)) "_s;
}


// Texts are written as texts: an empty one is '' in the row, never NULL.
QString text(const QString& value) { return value.isNull() ? u""_s : value; }

}  // namespace

void SqlPart::bindTo(SqlQuery& query) const {
    // Values bind in the order their parts were joined, which matches the order of the ?
    // placeholders in the text.
    for (const QVariant& value : values) query.bind(value);
}

DispatchMode DispatchMode::fromSettings(const TSysset& sys) {
    DispatchMode mode;
    mode.mixPrint = sys.IfMixPrint;
    mode.mixPrintTimes = sys.MixPrintTimes;
    mode.hallPayMode = sys.HallPayMode;
    mode.hallDispatchMode = sys.HallDispatchMode;
    mode.shouKuanHuiZong = sys.ShouKuanHuiZongFlag;
    mode.transNeedCard = sys.TransNeedCard;
    return mode;
}

DispatchStatements::DispatchStatements(const DispatchMode& mode, const QStringList& printerNos,
                                       const QString& transFoodLocate, const SqlDialect& dialect)
    : mode_(mode), printerNos_(printerNos), transFoodLocate_(text(transFoodLocate)),
      dialect_(dialect),
      indentedName_(u"Case When (F_IfPackChild=1 Or F_AutoFreed=1) then "_s +
                    dialect.concat({u"'  '"_s, u"F_FoodName"_s}) +
                    u" else F_FoodName end FoodName"_s) {
    // The suffix becomes part of column names: only letters, digits and "_".
    if (mode_.mixPrint && !SqlDialect::isSafeIdentifier(mode_.mixPrintTimes, true))
        throw std::invalid_argument(
            QString(u"出品点的混合打印列后缀不正确: \""_s + mode_.mixPrintTimes + u"\""_s).toStdString());
}

SqlPart DispatchStatements::printerFilter() const {
    // With no printer numbers there is no filter, and every printer's rows match. For example,
    // {"01","03"} gives " And (F_PrinterNo=? Or F_PrinterNo=?)" bound to "01" and "03".
    if (printerNos_.isEmpty()) return {};
    SqlPart part(u" And (F_PrinterNo=?"_s, {text(printerNos_.first())});
    for (qsizetype i = 1; i < printerNos_.size(); ++i)
        part += SqlPart(u" Or F_PrinterNo=?"_s, {text(printerNos_.at(i))});
    part.text += u')';
    return part;
}

SqlPart DispatchStatements::locationFilter() const {
    // Only when the mode's transfer() holds; rows then match on the room's R_TransFoodLocate,
    // bound to transFoodLocate_.
    if (!mode_.transfer()) return {};
    const LocationCondition same = LocationEquals(dialect_, u"R.R_TransFoodLocate"_s, transFoodLocate_);
    return SqlPart(u" And ("_s + same.text + u')', same.values);
}

SqlPart DispatchStatements::rowFilter() const {
    // In transfer mode, item reads match by location alone and the printer filter is dropped.
    return mode_.transfer() ? SqlPart() : printerFilter();
}

QString DispatchStatements::pendingCondition(bool withAutoFreedTest) const {
    // In mix-print mode the suffixed flag alone decides, whatever the hall modes say.
    if (mode_.mixPrint) {
        // Hall dispatch points in mix-print mode use the same test: without it the oldest
        // group would count as pending forever and print on every tick.
        return u" "_s + u" And (F_MixPrint"_s + mode_.mixPrintTimes + u"=0)"_s;
    }
    // In hall pay mode, with summary collection on, rows wait for transfer (F_IfTransed);
    // otherwise they wait for printing.
    if (mode_.hallPayMode != 0)
        return mode_.shouKuanHuiZong ? u" And (F_IfTransed=0)"_s : u" And (F_IfPrinted=0)"_s;
    if (mode_.hallDispatchMode != 0) {
        // Only the selection passes true, and only a positive hallDispatchMode adds the test.
        // Group reads pass false, so a chosen group still brings its auto-freed items.
        const QString autoFreed =
            withAutoFreedTest && mode_.hallDispatchMode > 0 ? u" and f_autoFreed=0"_s : QString();
        return hallCondition(autoFreed) + u" And (F_IfPrinted=0)"_s;
    }
    return u" And (F_IfPrinted=0)"_s;
}

QString PendingColumn(const DispatchMode& mode) {
    if (mode.mixPrint) return u"F_MixPrint"_s + mode.mixPrintTimes;
    if (mode.pendingUntilTransferred()) return u"F_IfTransed"_s;
    return u"F_IfPrinted"_s;
}

QString DispatchStatements::doneCondition() const {
    // Mirrors pendingCondition with the flag at 1. Hall dispatch without pay mode counts as done
    // by F_IfPrinted alone, without the hall flag tests.
    if (mode_.mixPrint) return u" And (F_MixPrint"_s + mode_.mixPrintTimes + u"=1)"_s;
    if (mode_.hallPayMode == 0) return u" And (F_IfPrinted=1)"_s;
    return mode_.shouKuanHuiZong ? u" And (F_IfTransed=1)"_s : u" And (F_IfPrinted=1)"_s;
}

SqlPart DispatchStatements::pendingItems(const QString& selectList) const {
    SqlPart part(u" Select "_s + selectList + u' ' + kJoin.arg(dialect_.nolock(), dialect_.nolock()) +
                 u" Where (F_Flag<>'P')"_s + pendingCondition(true));
    part += rowFilter();
    part += locationFilter();
    return part;
}

SqlPart DispatchStatements::selection(const SetAside& setAside) const {
    // Takes one pending row with its group's room and master fields; ordered by F_ID below, the
    // oldest pending item picks the next group.
    SqlPart part = pendingItems(dialect_.top(1) +
                                u"MT_SettleMode,MT_LowLimitMoney,MT.R_No,MT.MT_ReserveClerk,F.F_Flag,F.MT_ID,"
                                u"F.F_ID,F.F_InputGroupID,F.F_InputGroupCount"_s);
    if (!setAside.inputGroupIds.isEmpty())
        part += SqlPart(u" And (F.F_InputGroupID Is Null Or F.F_InputGroupID Not In ("_s +
                            SqlPlaceholders(setAside.inputGroupIds.size()) + u"))"_s,
                        setAside.inputGroupIds);
    // Lone rows set aside for bad data are left out by F_ID, leaving the rest of their group
    // selectable.
    if (!setAside.loneItemIds.isEmpty()) {
        QVariantList ids;
        for (qint64 id : setAside.loneItemIds) ids << id;
        part += SqlPart(u" And (F.F_ID Not In ("_s + SqlPlaceholders(ids.size()) + u"))"_s, ids);
    }
    part.text += u" Order By F_ID"_s + dialect_.limit(1);
    return part;
}

SqlPart DispatchStatements::groupCount(const QVariant& inputGroupId) const {
    // Counts every non-payment row of the group, whatever its printer or pending state, with no
    // join to the room.
    return SqlPart(u"Select Count(F_ID) DetailCount From Folio"_s + dialect_.nolock() +
                       u"  Where (F_InputGroupID=?)"_s + kNotPayment,
                   {inputGroupId});
}

SqlPart DispatchStatements::groupItems(const QVariant& inputGroupId) const {
    return itemsWhere(SqlPart(u" Where (F_InputGroupID=?)"_s, {inputGroupId}));
}

SqlPart DispatchStatements::loneItem(qint64 itemId) const {
    return itemsWhere(SqlPart(u" Where (F_ID=?)"_s, {itemId}));
}

SqlPart DispatchStatements::itemsWhere(const SqlPart& where) const {
    // F_Money is computed in SQL as price times quantity times F_DisRate.
    SqlPart part(u"Select F_ID,"_s + indentedName_ +
                 u", F_Price,F_Quantity,F_Price * F_Quantity * F_DisRate F_Money,F_Monad,"
                 u"F_InputTime,F_InputClerk,F_TransClerkNo,F_TransClerk,F_AddsName1,F_Note, "
                 u"F_Flag,F_IfPackChild,F_IfLowLimitRoomPrice,F_FlowerFlag,F_SettleFlag,"
                 u"F_PayWayName,F_AuthorizeClerkName "_s +
                 kJoin.arg(dialect_.nolock(), dialect_.nolock()));
    part += where;
    // The false argument leaves out the auto-freed test, so freed items of the group print with
    // it.
    part.text += kNotPayment + pendingCondition(false);
    part += rowFilter();
    part.text += u" Order By F_ID"_s;
    return part;
}

SqlPart DispatchStatements::printedList() const {
    SqlPart part(u"Select "_s + dialect_.top(kPrintedListRows) +
                 u"MT.MT_SettleMode,MT.R_No,F.MT_ID,F_ID,FD_No, "_s + indentedName_ +
                 u", F_Price,F_Quantity,F_DisRate,F_Monad,F_InputTime,F_InputClerk,F_IfPackChild,"
                 u"F_AutoFreed,F_TransClerk,F_PrintTime, F_AddsName1,F_InputGroupID,F_Flag,"
                 u"F_SettleFlag,F_Note,F_PayWayName "_s +
                 kJoin.arg(dialect_.nolock(), listFolioHint()) + u" Where (F_Flag<>'P')"_s + doneCondition());
    part += rowFilter();
    // Newest group first by descending F_InputGroupID, items by F_ID within each group.
    part.text += u" Order By F_InputGroupID DESC,F_ID"_s + dialect_.limit(kPrintedListRows);
    return part;
}

QString DispatchStatements::listFolioHint() const {
    // Nearly every item of a long-running venue is dispatched, so the list walks the items
    // newest group first and stops at 26. SQLite, without statistics, would rather read every
    // dispatched item of the printers and sort them; it is told which index to walk.
    return dialect_.isSqlServer() ? dialect_.nolock() : u" INDEXED BY idx_Folio_InputGroup"_s;
}

QList<SqlPart> DispatchStatements::itemFilters(const QList<qint64>& itemIds) {
    // Payment rows are never marked. Long groups go in pieces that stay under the bound
    // value limits of both databases; the pieces share one transaction.
    constexpr qsizetype kIdsPerStatement = 500;
    QList<SqlPart> filters;
    for (qsizetype from = 0; from < itemIds.size(); from += kIdsPerStatement) {
        const qsizetype count = std::min(kIdsPerStatement, itemIds.size() - from);
        QVariantList ids;
        for (qsizetype i = from; i < from + count; ++i) ids << itemIds.at(i);
        filters << SqlPart(u" Where (F_ID In ("_s + SqlPlaceholders(count) + u"))"_s + kNotPayment, ids);
    }
    return filters;
}

QList<SqlPart> DispatchStatements::writeBack(const QList<qint64>& itemIds, const Runner& runner,
                                             const QString& printPointNo,
                                             const std::function<QString()>& nowText) const {
    // Only rows still unmarked are marked: a row another print point took in the meantime
    // keeps its own print group, time and runner.
    const SqlPart unprinted = printerFilter() + SqlPart(u" And (F_IfPrinted=0)"_s);
    QList<SqlPart> statements;
    const QList<SqlPart> filters = itemFilters(itemIds);
    // No ids means no statements, so an empty ticket writes nothing.
    if (filters.isEmpty()) return statements;
    if (mode_.mixPrint) {
        const QString& t = mode_.mixPrintTimes;
        // Mix-print mode sets only the suffixed flag, the print group and the printer number;
        // F_IfPrinted is left as it is.
        const SqlPart set(u"Update Folio Set F_MixPrint"_s + t + u"=1, F_PrintGroupID_Mix"_s + t +
                              u"=?, F_MixPrinterNo"_s + t + u"=?"_s,
                          {text(runner.printGroupId), text(printPointNo)});
        const SqlPart unmarked = printerFilter() + SqlPart(u" And (F_MixPrint"_s + t + u"=0)"_s);
        for (const SqlPart& items : filters) statements << set + items + unmarked;
        return statements;
    }
    // A lambda, so nowText() is called when each set of updates is built.
    const auto printed = [&] {
        return SqlPart(u"Update Folio Set F_IfPrinted=1,F_PrintTime=?,F_PrintGroupID=?,F_OutPrintSetNo=?"_s,
                       {nowText(), text(runner.printGroupId), text(printPointNo)});
    };
    if (mode_.hallPayMode != 0) {
        // The transfer updates come first for every piece. The print marks follow only when this
        // point has printer numbers.
        if (mode_.pendingUntilTransferred()) {
            // Every item of the ticket, whatever its printer, goes with the runner.
            const SqlPart transfer(u"Update Folio Set F_IfTransed=1,F_TransGroupID=?,F_TransClerkNo=?,"
                                   u"F_TransClerk=?,F_TransTime=?"_s,
                                   {text(runner.printGroupId), text(runner.runnerNo),
                                    text(runner.runnerName), nowText()});
            for (const SqlPart& items : filters)
                statements << transfer + items +
                                  SqlPart(u" And Exists (Select 1 From Master MT INNER JOIN OK_Room R "
                                          u"ON R.R_No=MT.R_No Where MT.MT_ID=Folio.MT_ID) And (F_IfTransed=0)"_s);
            if (!printerNos_.isEmpty()) {
                const SqlPart set = printed();
                for (const SqlPart& items : filters) statements << set + items + unprinted;
            }
        } else {
            // Without printer numbers the whole ticket is marked; leaving it pending would
            // print it again on every tick.
            const SqlPart set = printed();
            for (const SqlPart& items : filters) statements << set + items + unprinted;
        }
        return statements;
    }
    // When a card is needed, the runner's number, name and time are written along with the print
    // marks.
    const SqlPart set =
        mode_.transNeedCard
            ? SqlPart(u"Update Folio Set F_IfPrinted=1,F_PrintTime=?,F_PrintGroupID=?,"
                      u"F_OutPrintSetNo=?,F_TransClerkNo=?,F_TransClerk=?,F_TransTime=?"_s,
                      {nowText(), text(runner.printGroupId), text(printPointNo),
                       text(runner.runnerNo), text(runner.runnerName), nowText()})
            : printed();
    for (const SqlPart& items : filters) statements << set + items + unprinted;
    return statements;
}

}  // namespace servora
