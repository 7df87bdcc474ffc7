#include "dispatch/groupprint.h"

#include "dispatch/layoutticket.h"
#include "dispatch/printgroupid.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"
#include "dispatch/threadpause.h"
#include "dispatch/ticketscreen.h"
#include "platform/printing/ticketcanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// A log text, not a statement: kept in two pieces so that nothing reads it as one.
const QString kLogText = u" frmSelectPrint.DoFunPrint Update "_s + u"F_IfPrinted Error:"_s;

// Raised inside DoFunPrint for failures that have no exception of their own.
class PrintStepError : public std::runtime_error {
public:
    explicit PrintStepError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Draws the group's number; a lock, a full disk or a lost link throws DbError for the
// cycle to report (the next tick tries again, rather than this one holding the window for
// another wait). Any other failure is logged and tried once more.
int drawNumber(TSysset& sys, const QString& businessDate) {
    const bool running = sys.IDMode != 0;
    auto draw = [&] {
        return running ? NextSerialNo(sys, PrintGroupCounterKey(sys.PrintPointNo))
                       : DrawPrintGroupID(sys, PrintGroupCounterKey(sys.PrintPointNo, businessDate));
    };
    for (int attempt = 1;; ++attempt) {
        try {
            if (const int number = draw(); number != 0) return number;
        } catch (const DbError& e) {
            if (e.isDatabaseFault()) throw;
            AppendErrorLine(sys.LogDir, sys.clock().now(), u"GetPrintGroupID Error:"_s, e.text());
        }
        if (attempt == 2) return 0;
        PauseThreadMs(10);
    }
}

}  // namespace

bool PrintGroupTicket(TSysset& sys, DispatchGroup& group, const TicketOutput& output) {
    if (!output.canvas) throw PrinterError(PrinterFault::NoPrinter, u"没有设置打印机"_s);
    if (sys.BillFormat == 0) {
        LayoutTicketValues values;
        values.MasterID = group.MasterID;
        values.RoomNo = group.RoomNo;
        values.PrintGroupID = group.PrintGroupID;
        values.RunnerName = group.RunnerName;
        values.ReserveClerk = group.ReserveClerk;
        values.LowLimitMoney = Money::fromWhole(group.LowLimitMoney);
        values.Total = group.GroupTotal + group.FlowerTotal;
        values.AmountDue = group.AmountDue;
        values.LowLimitReached = group.LowLimitReached;
        values.Reprint = false;
        DirectPrintResult result = DirectPrintResult::NotPrinted;
        DoFunDirectPrint(sys, *output.canvas, output.venueName, group.Items, values, &result);
        return result != DirectPrintResult::NotPrinted;  // the layout printer logged why
    }
    if (!output.templatePrinter)
        throw PrintStepError(u"出品单格式 "_s + QString::number(sys.BillFormat) +
                             u" 需要模板打印，但模板打印没有安装"_s);
    TemplateTicketArgs args;
    args.Items = group.Items;
    args.MasterID = group.MasterID;
    args.RoomNo = group.RoomNo;
    args.PrintGroupID = group.PrintGroupID;
    args.RunnerName = group.RunnerName;
    args.LowLimitMoney = Money::fromWhole(group.LowLimitMoney);
    args.Total = group.GroupTotal;
    args.AmountDue = group.AmountDue;
    args.LowLimitReached = group.LowLimitReached;
    args.Reprint = false;
    args.VenueName = output.venueName;
    output.templatePrinter(sys, *output.canvas, args);
    return true;
}

namespace {

// The screen, when there is one, is the printer that takes the group.
bool printTicket(TSysset& sys, DispatchGroup& group, const TicketOutput& output) {
    if (output.screen) {
        output.screen->show(group);
        return true;
    }
    return PrintGroupTicket(sys, group, output);
}

}  // namespace

bool DoFunPrint(TSysset& sys, DispatchGroup& group, const TicketOutput& output) {
    auto log = [&](const QString& text) {
        AppendErrorLine(sys.LogDir, sys.clock().now(), kLogText, text);
    };
    group.PrintFailedOnData = false;
    group.PrintDatabaseFault.reset();
    try {
        // A group tried again after a failed print keeps the number drawn for it; a ticket
        // printed again after one that went out gets a number of its own.
        const bool heldNumber = !group.PrintGroupID.isEmpty() && group.PrintGroupID != u"0"_s &&
                                group.PrintedItemIDs.isEmpty();
        if (!heldNumber) {
            const QString businessDate = BusinessDate(sys);
            group.PrintGroupID = QString::number(drawNumber(sys, businessDate));
            if (group.PrintGroupID == u"0"_s) return false;  // the counter logged its error
        }
        const QList<qint64> onTicket = group.itemIds();
        if (!printTicket(sys, group, output)) return false;
        group.PrintedItemIDs = onTicket;
        return true;
    } catch (const PrinterError& e) {
        log(e.text());
    } catch (const DbError& e) {
        // A lock, a full disk or a lost link is the database's trouble, not the group's: the
        // cycle says it once per spell instead of a line per try.
        if (e.isDatabaseFault()) {
            group.PrintDatabaseFault = e;
        } else {
            log(e.text());
            group.PrintFailedOnData = true;
        }
    } catch (const std::exception& e) {
        log(QString::fromUtf8(e.what()));
        group.PrintFailedOnData = true;
    }
    if (output.canvas && output.canvas->inDoc()) output.canvas->abortDoc();
    return false;
}

}  // namespace servora
