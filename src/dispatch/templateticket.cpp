/*
 * Prints a group's tickets from stored report designs. The group's items are turned once into a
 * dataset and into a statement with bound ids. PrintTicketByTemplate then runs the configured
 * number of copies, and each copy loads the group design once or the item design once per item,
 * with the ticket's variables. The canvas and printer overloads only build a data source, an
 * engine and a printer around the engine version. StoredDesignTicketPrinter wraps the canvas
 * version as a TemplateTicketPrinter callable.
 */
#include "dispatch/templateticket.h"

#include <QSqlField>

#include "dispatch/groupamounts.h"
#include "link/db/sysset.h"
#include "menu/sqlreportdatasource.h"
#include "menu/storeddesign.h"
#include "platform/core/textutil.h"
#include "platform/report/canvasreportprinter.h"
#include "platform/report/reportengine.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The values are in the same order as the nineteen fixed columns of TicketItemsDataset; the two
// lists must stay in step, or a design reads a value under the wrong name. Money values reach the
// design as text.
QVariantList standardValues(const GroupItem& i) {
    return {i.F_ID,
            i.FoodName,
            i.F_Price.toText(),
            i.F_Quantity.toText(),
            i.F_Money.toText(),
            i.F_Monad,
            i.F_InputTime,
            i.F_InputClerk,
            i.F_TransClerkNo,
            i.F_TransClerk,
            i.F_AddsName1,
            i.F_Note,
            i.F_Flag,
            i.F_IfPackChild,
            i.F_IfLowLimitRoomPrice,
            i.F_FlowerFlag,
            i.F_SettleFlag,
            i.F_PayWayName,
            i.F_AuthorizeClerkName};
}

// Copies 1 and 2 use the configured names when these are set; any other copy gets a numbered
// label, so copy 3 gives 第3联.
QString copyLabel(const TSysset& sys, int copy) {
    if (copy == 1 && !sys.FirstName.isEmpty()) return sys.FirstName;
    if (copy == 2 && !sys.SecondName.isEmpty()) return sys.SecondName;
    return u"第"_s + QString::number(copy) + u"联"_s;
}

// "退单--重打", "重打", "退单", or empty for an ordinary first print.
QString repeatName(bool reprint, bool isReturn) {
    if (reprint) return isReturn ? u"退单--重打"_s : u"重打"_s;
    return isReturn ? u"退单"_s : QString();
}

// The design bytes of a ticket design, read afresh; false when there are none.
bool readDesign(TSysset& sys, const char16_t* number, QVariant* bytes) {
    // Nothing is cached: each call queries the venue database, so a design changed between copies
    // is used at once.
    const std::optional<StoredDesignRow> row = ReadStoredDesign(sys.venueDb, QString::fromUtf16(number));
    if (!row || !row->hasDesign()) return false;
    *bytes = row->RD_DesignData;
    return true;
}

// A one-row dataset that keeps the full column list, used as "Item" on item tickets; row must be a
// valid index into items.
ReportDataset singleRow(const ReportDataset& items, int row) {
    ReportDataset one;
    one.columns = items.columns;
    one.rows << items.rows.at(row);
    return one;
}

}  // namespace

ReportDataset TicketItemsDataset(const QList<GroupItem>& items) {
    ReportDataset ds;
    ds.columns = {u"F_ID"_s,         u"FoodName"_s,    u"F_Price"_s,        u"F_Quantity"_s,
                  u"F_Money"_s,      u"F_Monad"_s,     u"F_InputTime"_s,    u"F_InputClerk"_s,
                  u"F_TransClerkNo"_s, u"F_TransClerk"_s, u"F_AddsName1"_s,   u"F_Note"_s,
                  u"F_Flag"_s,       u"F_IfPackChild"_s, u"F_IfLowLimitRoomPrice"_s,
                  u"F_FlowerFlag"_s, u"F_SettleFlag"_s, u"F_PayWayName"_s,  u"F_AuthorizeClerkName"_s};
    // standard counts the fixed columns; each row reserves room for them plus the extra columns.
    const int standard = static_cast<int>(ds.columns.size());
    QStringList extra;
    // Extra columns come from the first item's record only, skipping names that are already fixed
    // columns. Later items are read by name, so a column they lack gives an invalid QVariant.
    if (!items.isEmpty()) {
        const QSqlRecord& first = items.first().Record;
        for (int c = 0; c < first.count(); ++c)
            if (ds.columnIndex(first.fieldName(c)) < 0) extra << first.fieldName(c);
    }
    ds.columns << extra;
    for (const GroupItem& item : items) {
        QVariantList row = standardValues(item);
        row.reserve(standard + extra.size());
        for (const QString& column : extra) row << item.Record.value(column);
        ds.rows << row;
    }
    return ds;
}

ReportStatement TemplateItemsStatement(const TSysset& sys, const QList<GroupItem>& items) {
    const SqlDialect& d = sys.venueDb.dialect();
    ReportStatement st;
    QStringList marks;
    for (const GroupItem& item : items) {
        marks << u"?"_s;
        // Each item adds one placeholder and its id in the same order, so the positional binding
        // lines up with the In list.
        st.positional << item.F_ID;
    }
    // The column list mirrors the dataset's fixed columns. Package children and auto-freed items
    // get their name indented by two spaces through the dialect's concatenation, and F_Money is
    // computed as price × quantity × discount rate.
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

void PrintTicketByTemplate(TSysset& sys, ReportEngine& engine, const TemplateTicketArgs& args) {
    // Built once and reused by every copy and every item ticket.
    const ReportDataset items = TicketItemsDataset(args.Items);
    // Values of the first item.
    const GroupItem first = args.Items.value(0);
    // Unsettled items show their pay way; a settle flag of 1 or more shows the paid text.
    const QString payText = first.F_SettleFlag < 1 ? first.F_PayWayName : u"已支付"_s;
    // A negative whole quantity marks a return, and only a return passes the authorising clerk to
    // the design.
    const bool isReturn = WholeMoney(first.F_Quantity) < Money();
    const QString authoriser = isReturn ? first.F_AuthorizeClerkName : QString();
    const QString repeat = repeatName(args.Reprint, isReturn);
    const ReportStatement statement = TemplateItemsStatement(sys, args.Items);
    // Only the last seven characters of the master id are printed.
    const QString masterId = RightStr(args.MasterID, 7);

    for (int copy = 1; copy <= sys.PrintTimes; ++copy) {
        // Copy 1 follows MergeWay and later copies follow SecondMode. MergeWay 1 or SecondMode 0
        // selects the group ticket, and MergeWay 0 or SecondMode 1 selects the item tickets; any
        // other value prints nothing for that copy. For example, PrintTimes 2, MergeWay 1 and
        // SecondMode 1 print one group report, then one report per item.
        const bool groupTicket = (copy == 1 && sys.MergeWay == 1) || (copy > 1 && sys.SecondMode == 0);
        const bool itemTickets = (copy == 1 && sys.MergeWay == 0) || (copy > 1 && sys.SecondMode == 1);
        QVariant design;
        if (groupTicket && readDesign(sys, kGroupTicketDesign, &design)) {
            // The report and the variables are both cleared, so nothing from an earlier copy or
            // item ticket carries into this one.
            engine.clear();
            engine.clearVariables();
            if (!repeat.isEmpty()) engine.defineVariable(u"rmRepeatName"_s, repeat);
            engine.defineVariable(u"rmBillName"_s, copyLabel(sys, copy));
            engine.defineVariable(u"rmUserName"_s, args.VenueName);
            engine.defineVariable(u"rmRoomNo"_s, args.RoomNo);
            engine.defineVariable(u"rmPrintSetNo"_s, sys.PrintPointNo);
            engine.defineVariable(u"rmMasterID"_s, masterId);
            engine.defineVariable(u"rmPrintGroupID"_s, args.PrintGroupID);
            engine.defineVariable(u"rmSQL"_s, statement.sql);
            engine.defineVariable(u"rmTotalMoney"_s, args.Total.toText(0));
            engine.defineVariable(u"rmZuiDiXiaoFei"_s, args.LowLimitMoney.toText(0));
            engine.defineVariable(u"rmYingShouJinE"_s, args.AmountDue.toText(0));
            engine.defineVariable(u"rmTransClerk"_s, args.RunnerName);
            engine.defineVariable(u"rmInputClerk"_s, first.F_InputClerk);
            engine.defineVariable(u"rmPayName"_s, payText);
            engine.defineVariable(u"rmReturnAutherClerk"_s, authoriser);
            engine.defineVariable(u"rmDaTingLuoDanShouKuanFangShi"_s, sys.HallPayMode);
            engine.defineVariable(u"rmShouKuanHuiZongFlag"_s, sys.ShouKuanHuiZongFlag);
            // The design is loaded after the variables are defined, and the dataset and statement
            // are attached after loading.
            LoadReportDesign(engine, design, QString::fromUtf16(kGroupTicketDesign));
            engine.setDataset(u"Items"_s, items);
            engine.setStatement(u"rmSQL"_s, statement);
            engine.print();
        }
        if (itemTickets && readDesign(sys, kItemTicketDesign, &design)) {
            // One report per row. Rows and args.Items share indexes because the dataset was built
            // from args.Items in order.
            for (int row = 0; row < items.rows.size(); ++row) {
                const GroupItem& item = args.Items.at(row);
                engine.clearVariables();
                engine.defineVariable(u"rmUserName"_s, args.VenueName);
                engine.defineVariable(u"rmRoomNo"_s, args.RoomNo);
                engine.defineVariable(u"rmPrintSetNo"_s, sys.PrintPointNo);
                engine.defineVariable(u"rmMasterID"_s, masterId);
                engine.defineVariable(u"rmPrintGroupID"_s, args.PrintGroupID);
                engine.defineVariable(u"rmF_ID"_s, QString::number(item.F_ID));
                engine.defineVariable(u"rmInputClerk"_s, item.F_InputClerk);
                // Defined empty on every item ticket and then replaced when there is a repeat
                // name, so the design always finds the variable.
                engine.defineVariable(u"rmRepeatName"_s, QString());
                if (!repeat.isEmpty()) engine.defineVariable(u"rmRepeatName"_s, repeat);
                engine.defineVariable(u"rmBillName"_s, copyLabel(sys, copy));
                engine.clear();
                LoadReportDesign(engine, design, QString::fromUtf16(kItemTicketDesign));
                engine.setDataset(u"Items"_s, items);
                // Each item ticket sees all rows as Items and only its own row as Item.
                engine.setDataset(u"Item"_s, singleRow(items, row));
                engine.setStatement(u"rmSQL"_s, statement);
                engine.print();
            }
        }
    }
}

// The engine reads through a data source on the venue database and prints to the given printer;
// both live only for this call.
void PrintTicketByTemplate(TSysset& sys, ReportPrinter& printer, const TemplateTicketArgs& args) {
    SqlReportDataSource data(sys.venueDb);
    ReportEngine engine(&data, sys.clock(), &printer);
    PrintTicketByTemplate(sys, engine, args);
}

void PrintTicketByTemplate(TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args) {
    // Adapts the canvas to the report printer interface, so canvas printing goes through the same
    // engine path.
    CanvasReportPrinter printer(canvas);
    PrintTicketByTemplate(sys, printer, args);
}

// The lambda captures nothing, so the callable stays valid for as long as the caller keeps it.
TemplateTicketPrinter StoredDesignTicketPrinter() {
    return [](TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args) {
        PrintTicketByTemplate(sys, canvas, args);
    };
}

}  // namespace servora
