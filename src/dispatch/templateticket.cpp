#include "dispatch/templateticket.h"

#include <QSqlField>

#include "link/sysset.h"
#include "platform/report/canvasreportprinter.h"
#include "platform/report/reportengine.h"
#include "platform/report/templateticket.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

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

TemplateTicketInput inputOf(const TemplateTicketArgs& args) {
    TemplateTicketInput in;
    in.Items = TicketItemsDataset(args.Items);
    in.MasterID = args.MasterID;
    in.RoomNo = args.RoomNo;
    in.PrintGroupID = args.PrintGroupID;
    in.RunnerName = args.RunnerName;
    in.LowLimitMoney = args.LowLimitMoney;
    in.Total = args.Total;
    in.AmountDue = args.AmountDue;
    in.LowLimitReached = args.LowLimitReached;
    in.Reprint = args.Reprint;
    return in;
}

}  // namespace

ReportDataset TicketItemsDataset(const QList<GroupItem>& items) {
    ReportDataset ds;
    ds.columns = {u"F_ID"_s,         u"FoodName"_s,    u"F_Price"_s,        u"F_Quantity"_s,
                  u"F_Money"_s,      u"F_Monad"_s,     u"F_InputTime"_s,    u"F_InputClerk"_s,
                  u"F_TransClerkNo"_s, u"F_TransClerk"_s, u"F_AddsName1"_s,   u"F_Note"_s,
                  u"F_Flag"_s,       u"F_IfPackChild"_s, u"F_IfLowLimitRoomPrice"_s,
                  u"F_FlowerFlag"_s, u"F_SettleFlag"_s, u"F_PayWayName"_s,  u"F_AuthorizeClerkName"_s};
    const int standard = static_cast<int>(ds.columns.size());
    QStringList extra;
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

void PrintTicketByTemplate(TSysset& sys, ReportPrinter& printer, const TemplateTicketArgs& args) {
    ReportEngine engine(&sys.acOkSys, sys.clock(), &printer);
    PrintTicketByTemplate(sys, engine, args.VenueName, inputOf(args));
}

void PrintTicketByTemplate(TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args) {
    CanvasReportPrinter printer(canvas);
    PrintTicketByTemplate(sys, printer, args);
}

TemplateTicketPrinter StoredDesignTicketPrinter() {
    return [](TSysset& sys, TicketCanvas& canvas, const TemplateTicketArgs& args) {
        PrintTicketByTemplate(sys, canvas, args);
    };
}

}  // namespace servora
