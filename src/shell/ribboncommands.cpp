/*
 * Holds the table of ribbon commands and runs them. Each entry pairs a button's object name with
 * an optional operator right and its refusal text, an opener that builds a modal window on the
 * stack, and an optional availability check. WireRibbonCommands enables each button it finds and
 * connects it to RunRibbonCommand, which asks ConfirmOperator for the right before any opener
 * runs. Openers that print build a SqlReportDataSource and a ReportEngine locally, so both live
 * only until the window's exec returns.
 */
#include "shell/ribboncommands.h"

#include <QAbstractButton>
#include <QWidget>
#include <memory>

#include "shell/mainwindow.h"
#include "board/updatecheck.h"
#include "dispatch/dispatchcycle.h"
#include "dispatch/ui/tfrmprintedfolio.h"
#include "inventory/ui/tfrmbataijinxiaocun.h"
#include "inventory/ui/tfrmdiaobodanliebiao.h"
#include "inventory/ui/tfrmkucunpandianliebiao.h"
#include "inventory/ui/stockdocumentpicker.h"
#include "inventory/ui/tfrmshishikucun.h"
#include "returns/ui/returnopeners.h"
#include "link/net/clientinfo.h"
#include "link/db/sysset.h"
#include "menu/ui/tfrmnofood.h"
#include "menu/ui/tfrmselectfood.h"
#include "menu/sqlreportdatasource.h"
#include "menu/ui/tfrmnprintreport.h"
#include "operators/ui/changepasswindow.h"
#include "operators/ui/confirmoperator.h"
#include "platform/report/reportengine.h"
#include "speed/speedlogwriter.h"
#include "speed/ui/tfrmspeed.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

void openNoFood(CommandContext& c) {
    TfrmNoFood window(c.sys, c.parent);
    window.loadList();
    window.exec();
}

QString venueName(const CommandContext& c) {
    // The venue name is stored scrambled in the client info. Without a decoder the name comes back
    // empty, not as the scrambled text.
    const QString cipher = ClientInfoText(c.sys.ClientInfo, kVenueNameCipher).trimmed();
    return c.decodePassword ? c.decodePassword(cipher) : QString();
}

void openReports(CommandContext& c) {
    SqlReportDataSource data(c.sys.venueDb);
    ReportEngine engine(&data, c.sys.clock(), c.reportPrinter);
    TfrmNPrintReport window(c.sys, engine, venueName(c), c.parent);
    window.setParameterChooser(StockDocumentReportChooser(c.sys));  // the stock documents' designs
    window.ShowReportList(u"03"_s);
    window.exec();
}

// The stock documents print '11003' / '11004' through the report engine on the station's
// report printer.
template <typename ListWindow>
void openDocumentList(CommandContext& c) {
    SqlReportDataSource data(c.sys.venueDb);
    ReportEngine engine(&data, c.sys.clock(), c.reportPrinter);
    ListWindow list(c.sys, &engine, venueName(c), c.parent);
    list.exec();
}

// "吧台进销存": real-time stock where the venue keeps its stock through the warehouse
// interface, the bar stock ledger otherwise.
void openBarStock(CommandContext& c) {
    // Only mode 1 routes to real-time stock, and only when a main window supplies the wine
    // service. Any other mode, or no main window, opens the ledger.
    if (c.sys.StoreInterfaceMode == 1 && c.mainWindow)
        OpenRealTimeStock(c.sys, c.mainWindow->wineService(), c.parent);
    else
        OpenStockLedger(c.sys, c.parent);
}

void openReturnSignOff(CommandContext& c) { OpenReturnSignOff(c.sys, c.parent); }
void openRoomChanges(CommandContext& c) { OpenRoomChanges(c.sys, c.parent); }

void openPrintedFolio(CommandContext& c) {
    TSysset& sys = c.sys;
    // This dereferences mainWindow without a check. The table pairs this opener with
    // hasMainWindow, so WireRibbonCommands never connects it without a main window.
    OpenPrintedFolio(sys, c.mainWindow->ticketOutput(), c.mainWindow->PrinterNos, c.parent,
                     [&sys](QWidget* owner) -> std::optional<QString> {
                         TfrmSelectFood picker(sys, owner);
                         if (picker.exec() != QDialog::Accepted) return std::nullopt;
                         return picker.selectedFoodNo();
                     },
                     SpeedReprintNoted(c.speedLog, sys.PrintPointNo));
}

// "出品时效": the print points' service speed, from this station's dispatch log and the
// venue's minute times; printed through the report engine on the report printer.
void openSpeed(CommandContext& c) {
    SqlReportDataSource data(c.sys.venueDb);
    ReportEngine engine(&data, c.sys.clock(), c.reportPrinter);
    // A running speed log's own path wins, so the window reads the file being written. Otherwise
    // the path is derived from the settings.
    const QString logFile = c.speedLog ? c.speedLog->path() : SpeedLogPath(c.sys);
    // Printing is offered only with a report printer. Without one, the engine built above is not
    // passed on.
    OpenSpeedWindow(c.sys, logFile, c.speedTargetSeconds, c.reportPrinter ? &engine : nullptr, c.parent);
}
bool hasMainWindow(const CommandContext& c) { return c.mainWindow != nullptr; }

void openChangePass(CommandContext& c) {
    TfrmChangePass window(c.sys, c.parent);
    window.exec();
}

void checkForUpdate(CommandContext& c) { CheckForUpdate(c.sys, c.executableName, SystemUpdateCheckActions()); }

// Ending the station stops all printing here: the main window asks first.
void closeMainWindow(CommandContext& c) {
    if (c.mainWindow) c.mainWindow->requestExit();
    else c.parent->close();
}

bool hasReportPrinter(const CommandContext& c) { return c.reportPrinter != nullptr; }

}  // namespace

QList<RibbonCommand> RibbonCommands() {
    using R = OperatorRight;
    // A command without an opener ({}) leaves its button disabled.
    return {
        {u"btnDiaoBoDan"_s, R::TransferDocuments, u"无调拨单操作权限!"_s, openDocumentList<TfrmDiaoBoDanLieBiao>, {}},
        {u"btnBaoYinBaoSun"_s, R::ProfitLoss, u"无报盈报损操作权限!"_s, openDocumentList<TfrmKuCunPanDianLieBiao>, {}},
        {u"btnQueryStore"_s, R::BarStock, u"无吧台进销存查询权限!"_s, openBarStock, {}},
        {u"btnSpeed"_s, R::BarStock, u"无出品时效查询权限!"_s, openSpeed, {}},
        {u"btnAudit"_s, R::OutOfStock, u"无缺货登记操作权限!"_s, openNoFood, {}},
        {u"btnTransRoom"_s, {}, {}, openRoomChanges, {}},
        {u"btnReturnFolioList"_s, {}, {}, openReturnSignOff, {}},
        {u"btnReportPrint"_s, {}, {}, openReports, hasReportPrinter},
        {u"btnCheckUpdate"_s, {}, {}, checkForUpdate, {}},
        {u"btnModifyPassWord"_s, {}, {}, openChangePass, {}},
        {u"btnExit"_s, {}, {}, closeMainWindow, {}},
        {u"btnQueryPrinted"_s, {}, {}, openPrintedFolio, hasMainWindow},
    };
}

CommandOutcome RunRibbonCommand(const RibbonCommand& command, CommandContext& context) {
    // An empty right marks an unguarded command, which skips the confirmation. A refused or
    // cancelled confirmation returns Cancelled before the opener runs.
    if (command.right &&
        !ConfirmOperator(context.sys, context.cards, *command.right, command.refusal, context.parent))
        return CommandOutcome::Cancelled;
    if (!command.open) return CommandOutcome::NoWindow;
    command.open(context);
    return CommandOutcome::Opened;
}

}  // namespace servora

namespace servora {

void WireRibbonCommands(QWidget& window, const CommandContext& context) {
    // One shared copy keeps the context alive for every connected lambda after the caller's object
    // is gone. All buttons share that copy, so later changes to the caller's context do not reach
    // them.
    auto shared = std::make_shared<CommandContext>(context);
    for (const RibbonCommand& command : RibbonCommands()) {
        auto* button = window.findChild<QAbstractButton*>(command.button);
        // Commands whose button is not in this window are skipped, so one table serves windows
        // that hold only some of the buttons.
        if (!button) continue;
        // Example: "报表打印" with no report printer has an opener, but hasReportPrinter returns
        // false. runs is then false, so the button is disabled and never connected.
        const bool runs = command.open && (!command.available || command.available(*shared));
        button->setEnabled(runs);
        if (!runs) continue;
        QObject::connect(button, &QAbstractButton::clicked, &window,
                         [command, shared] { RunRibbonCommand(command, *shared); });
    }
}

}  // namespace servora
