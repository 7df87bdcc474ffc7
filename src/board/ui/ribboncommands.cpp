/*
 * Lists the ribbon's commands and ties each to its button. RibbonCommands() gives a table of
 * entries. Each holds a button object name, an optional operator right with its refusal text, an
 * opener and an optional availability check. WireRibbonCommands() finds each named button in the
 * window and enables it only when it has an opener and is available. A click calls
 * RunRibbonCommand(), which first has ConfirmOperator check the right and only then opens the
 * window.
 */
#include "board/ui/ribboncommands.h"

#include <QAbstractButton>
#include <QWidget>
#include <memory>

#include "board/updatecheck.h"
#include "link/clientinfo.h"
#include "link/sysset.h"
#include "menu/ui/tfrmnofood.h"
#include "menu/sqlreportdatasource.h"
#include "menu/ui/tfrmnprintreport.h"
#include "operators/ui/changepasswindow.h"
#include "operators/ui/confirmoperator.h"
#include "platform/report/reportengine.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

void openNoFood(CommandContext& c) {
    // Each opener builds its window over c.parent, runs it with exec() and returns once it closes.
    TfrmNoFood window(c.sys, c.parent);
    window.loadList();
    window.exec();
}

void openReports(CommandContext& c) {
    // The venue-name cipher goes through decodePassword. With no decoder set, the report window
    // gets an empty text instead.
    const QString cipher = ClientInfoText(c.sys.ClientInfo, kVenueNameCipher).trimmed();
    SqlReportDataSource data(c.sys.acOkSys);
    ReportEngine engine(&data, c.sys.clock(), c.reportPrinter);
    TfrmNPrintReport window(c.sys, engine, c.decodePassword ? c.decodePassword(cipher) : QString(), c.parent);
    window.ShowReportList(u"03"_s);
    window.exec();
}

void openChangePass(CommandContext& c) {
    TfrmChangePass window(c.sys, c.parent);
    window.exec();
}

void checkForUpdate(CommandContext& c) { CheckForUpdate(c.sys, c.executableName, SystemUpdateCheckActions()); }

void closeMainWindow(CommandContext& c) { c.parent->close(); }

// The reports button is enabled only when a report printer was handed over.
bool hasReportPrinter(const CommandContext& c) { return c.reportPrinter != nullptr; }

}  // namespace

QList<RibbonCommand> RibbonCommands() {
    using R = OperatorRight;
    // Windows still being built elsewhere have no opener yet ({}): put the opener in
    // their line and the button comes alive.
    return {
        {u"btnDiaoBoDan"_s, R::TransferDocuments, u"无调拨单操作权限!"_s, {} /* TfrmDiaoBoDanLieBiao */, {}},
        {u"btnBaoYinBaoSun"_s, R::ProfitLoss, u"无报盈报损操作权限!"_s, {} /* TfrmKuCunPanDianLieBiao */, {}},
        // StoreInterfaceMode 1: TfrmShiShiKuCun (real-time stock), else TfrmBaTaiJinXiaoCun (ledger).
        {u"btnQueryStore"_s, R::BarStock, u"无吧台进销存查询权限!"_s, {}, {}},
        {u"btnAudit"_s, R::OutOfStock, u"无缺货登记操作权限!"_s, openNoFood, {}},
        {u"btnTransRoom"_s, {}, {}, {} /* TfrmTransRooms */, {}},
        {u"btnReturnFolioList"_s, {}, {}, {} /* TfrmReturnFolioList, loaded before it is shown */, {}},
        {u"dxBarLargeButton6"_s, {}, {}, openReports, hasReportPrinter},
        {u"dxBarLargeButton3"_s, {}, {}, checkForUpdate, {}},
        {u"btnModifyPassWord"_s, {}, {}, openChangePass, {}},
        {u"btnExit"_s, {}, {}, closeMainWindow, {}},
        {u"btnQueryPrinted"_s, {}, {}, {} /* TfrmPrintedFolio */, {}},
    };
}

CommandOutcome RunRibbonCommand(const RibbonCommand& command, CommandContext& context) {
    // A refusal from the operator check ends here with Cancelled, before any window is built.
    if (command.right &&
        !ConfirmOperator(context.sys, context.cards, *command.right, command.refusal, context.parent))
        return CommandOutcome::Cancelled;
    // Such commands are reachable only by a direct call, because WireRibbonCommands leaves their
    // buttons disabled.
    if (!command.open) return CommandOutcome::NoWindow;
    command.open(context);
    return CommandOutcome::Opened;
}

}  // namespace servora

namespace servora {

void WireRibbonCommands(QWidget& window, const CommandContext& context) {
    // One heap copy serves every click handler. Each lambda holds a share of it, so it outlives
    // the caller's context.
    auto shared = std::make_shared<CommandContext>(context);
    for (const RibbonCommand& command : RibbonCommands()) {
        auto* button = window.findChild<QAbstractButton*>(command.button);
        // A command whose button this window lacks is skipped without notice.
        if (!button) continue;
        // Availability is checked once, while wiring. A later change, such as a printer appearing,
        // does not enable the button.
        const bool runs = command.open && (!command.available || command.available(*shared));
        button->setEnabled(runs);
        if (!runs) continue;
        QObject::connect(button, &QAbstractButton::clicked, &window,
                         [command, shared] { RunRibbonCommand(command, *shared); });
    }
}

}  // namespace servora
