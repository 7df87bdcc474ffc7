/*
 * Prints dispatch tickets from report designs stored in the database. PrintTicketByTemplate reads
 * the values of the first item once and builds one statement for the items, then, for each copy,
 * decides between a single group ticket and one ticket per item, rereads that design row and, if
 * present, fills the engine's variables, loads the design, attaches the datasets and the
 * statement, and prints. TemplateItemsStatement binds one placeholder per item so the design can
 * query exactly the items it was given.
 */
#include "platform/report/templateticket.h"

#include "link/query.h"
#include "link/sysset.h"
#include "platform/core/textutil.h"
#include "platform/report/reportengine.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Unknown columns and rows out of range give a null value, so an empty item list yields empty
// values instead of failing.
QVariant field(const ReportDataset& items, int row, const QString& column) {
    const int c = items.columnIndex(column);
    return c >= 0 && row >= 0 && row < items.rows.size() ? items.rows.at(row).at(c) : QVariant();
}

QString text(const ReportDataset& items, int row, const QString& column) {
    const QVariant v = field(items, row, column);
    return v.isNull() ? QString() : v.toString();
}

// A quantity read as a whole number, rounded half away from zero.
qint64 wholeQuantity(const QVariant& value) {
    // Rounding works on Money's scaled units, half away from zero: 1.5 becomes 2, -1.5 becomes -2
    // and 0.4 becomes 0.
    const qint64 units = Money::fromVariant(value).units();
    const qint64 half = Money::kScale / 2;
    return units >= 0 ? (units + half) / Money::kScale : -((-units + half) / Money::kScale);
}

QString copyLabel(const TSysset& sys, int copy) {
    // The first two copies may take their names from the settings; any other copy, or one without
    // a name, is "第n联", e.g. "第3联" for copy 3.
    if (copy == 1 && !sys.FirstName.isEmpty()) return sys.FirstName;
    if (copy == 2 && !sys.SecondName.isEmpty()) return sys.SecondName;
    return u"第"_s + QString::number(copy) + u"联"_s;
}

// "退单--重打", "重打", "退单", or empty for an ordinary first print.
QString repeatName(bool reprint, bool isReturn) {
    if (reprint) return isReturn ? u"退单--重打"_s : u"重打"_s;
    return isReturn ? u"退单"_s : QString();
}

// The design row's bytes, read afresh; false when there is no row or no design.
bool readDesign(TSysset& sys, const QString& no, QVariant* bytes) {
    // The design row is queried again on every call, so a design saved meanwhile is used by the
    // next copy.
    SqlQuery q(sys.acOkSys, u"Select * from Sys_ReportDesign  Where RD_No=?"_s);
    q.bind(no).exec();
    if (!q.next() || q.isNull(u"RD_DesignData"_s)) return false;
    *bytes = q.value(u"RD_DesignData"_s);
    return true;
}

// The row must exist; the column list is kept so "Item" answers to the same field names as
// "Items".
ReportDataset singleRow(const ReportDataset& items, int row) {
    ReportDataset one;
    one.columns = items.columns;
    one.rows << items.rows.at(row);
    return one;
}

}  // namespace

ReportStatement TemplateItemsStatement(const TSysset& sys, const ReportDataset& items) {
    const SqlDialect& d = sys.acOkSys.dialect();
    ReportStatement st;
    QStringList marks;
    // Placeholders and bound F_ID values are appended together, so they stay in the same order.
    for (int row = 0; row < items.rows.size(); ++row) {
        marks << u"?"_s;
        st.positional << field(items, row, u"F_ID"_s);
    }
    // Pack children and auto-freed items get their name indented by two spaces through the
    // dialect's concatenation; the amount is price times quantity times discount rate.
    st.sql = u"Select F_ID,Case When (F_IfPackChild=1 Or F_AutoFreed=1) then "_s +
             d.concat({u"'  '"_s, u"F_FoodName"_s}) +
             u" else F_FoodName end FoodName, F_Price,F_Quantity,F_Price * F_Quantity * F_DisRate F_Money,"
             u"F_Monad,F_InputTime,F_InputClerk,F_TransClerkNo,F_TransClerk,F_AddsName1,F_Note, F_Flag,"
             u"F_IfPackChild,F_IfLowLimitRoomPrice,F_FlowerFlag,F_SettleFlag,F_PayWayName,F_AuthorizeClerkName"
             u"  From Folio"_s +
             d.nolock() +
             (marks.isEmpty() ? u" Where 1=0"_s : u" Where F_ID In ("_s + marks.join(u',') + u')') +
             u" Order By F_ID"_s;
    return st;
}

void PrintTicketByTemplate(TSysset& sys, ReportEngine& engine, const QString& venueName,
                           const TemplateTicketInput& input) {
    const ReportDataset& items = input.Items;
    // Values of the first item.
    const QString payText = VariantToInt(field(items, 0, u"F_SettleFlag"_s), u"F_SettleFlag"_s) < 1
                                ? text(items, 0, u"F_PayWayName"_s)
                                : u"已支付"_s;
    const QString inputClerk = text(items, 0, u"F_InputClerk"_s);
    // The ticket counts as a return when the first item's rounded quantity is negative; only then
    // is the authorising clerk passed on.
    const bool isReturn = wholeQuantity(field(items, 0, u"F_Quantity"_s)) < 0;
    const QString authoriser = isReturn ? text(items, 0, u"F_AuthorizeClerkName"_s) : QString();
    const ReportStatement statement = TemplateItemsStatement(sys, items);
    const QString masterId = RightStr(input.MasterID, 7);

    // Copy 1 follows MergeWay (1 group, 0 per item), later copies follow SecondMode (0 group, 1
    // per item); other values print nothing for that copy. With PrintTimes 2, MergeWay 0 and
    // SecondMode 0, copy 1 prints one ticket per item and copy 2 one group ticket.
    for (int copy = 1; copy <= sys.PrintTimes; ++copy) {
        const bool groupTicket = (copy == 1 && sys.MergeWay == 1) || (copy > 1 && sys.SecondMode == 0);
        const bool itemTickets = (copy == 1 && sys.MergeWay == 0) || (copy > 1 && sys.SecondMode == 1);
        QVariant design;
        if (groupTicket && readDesign(sys, QString::fromUtf16(kGroupTicketDesign), &design)) {
            // The engine is emptied first so nothing from the previous copy's report or variables
            // carries over.
            engine.clear();
            engine.clearVariables();
            const QString repeat = repeatName(input.Reprint, isReturn);
            if (!repeat.isEmpty()) engine.defineVariable(u"rmRepeatName"_s, repeat);
            engine.defineVariable(u"rmBillName"_s, copyLabel(sys, copy));
            engine.defineVariable(u"rmUserName"_s, venueName);
            engine.defineVariable(u"rmRoomNo"_s, input.RoomNo);
            engine.defineVariable(u"rmPrintSetNo"_s, sys.PrintPointNo);
            engine.defineVariable(u"rmMasterID"_s, masterId);
            engine.defineVariable(u"rmPrintGroupID"_s, input.PrintGroupID);
            engine.defineVariable(u"rmSQL"_s, statement.sql);
            engine.defineVariable(u"rmTotalMoney"_s, input.Total.toText(0));
            engine.defineVariable(u"rmZuiDiXiaoFei"_s, input.LowLimitMoney.toText(0));
            engine.defineVariable(u"rmYingShouJinE"_s, input.AmountDue.toText(0));
            engine.defineVariable(u"rmTransClerk"_s, input.RunnerName);
            engine.defineVariable(u"rmInputClerk"_s, inputClerk);
            engine.defineVariable(u"rmPayName"_s, payText);
            engine.defineVariable(u"rmReturnAutherClerk"_s, authoriser);
            engine.defineVariable(u"rmDaTingLuoDanShouKuanFangShi"_s, sys.HallPayMode);
            engine.defineVariable(u"rmShouKuanHuiZongFlag"_s, sys.ShouKuanHuiZongFlag);
            LoadReportDesign(engine, design, QString::fromUtf16(kGroupTicketDesign));
            engine.setDataset(u"Items"_s, items);
            engine.setStatement(u"rmSQL"_s, statement);
            engine.print();
        }
        if (itemTickets && readDesign(sys, QString::fromUtf16(kItemTicketDesign), &design)) {
            // One report per item row, so an empty list prints no item tickets.
            for (int row = 0; row < items.rows.size(); ++row) {
                engine.clearVariables();
                engine.defineVariable(u"rmUserName"_s, venueName);
                engine.defineVariable(u"rmRoomNo"_s, input.RoomNo);
                engine.defineVariable(u"rmPrintSetNo"_s, sys.PrintPointNo);
                engine.defineVariable(u"rmMasterID"_s, masterId);
                engine.defineVariable(u"rmPrintGroupID"_s, input.PrintGroupID);
                engine.defineVariable(u"rmF_ID"_s, text(items, row, u"F_ID"_s));
                engine.defineVariable(u"rmInputClerk"_s, text(items, row, u"F_InputClerk"_s));
                // Defined empty first so the variable exists even on an ordinary first print.
                engine.defineVariable(u"rmRepeatName"_s, QString());
                const QString repeat = repeatName(input.Reprint, isReturn);
                if (!repeat.isEmpty()) engine.defineVariable(u"rmRepeatName"_s, repeat);
                engine.defineVariable(u"rmBillName"_s, copyLabel(sys, copy));
                engine.clear();
                LoadReportDesign(engine, design, QString::fromUtf16(kItemTicketDesign));
                engine.setDataset(u"Items"_s, items);
                // The single item is also given as its own dataset "Item" alongside the full list.
                engine.setDataset(u"Item"_s, singleRow(items, row));
                engine.setStatement(u"rmSQL"_s, statement);
                engine.print();
            }
        }
    }
}

}  // namespace servora
