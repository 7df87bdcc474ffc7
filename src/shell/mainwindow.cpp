/*
 * Assembles the station's main window and relays between it and the dispatch engine. The
 * constructor lays out the ribbon, the banner, the board slot and the printed panel, then creates
 * the refresh timer and the DispatchRunner and wires up the engine's signals. Work for the engine
 * is posted as lambdas, and the engine answers through statusChanged, which updates the pause
 * state and the banner. The 1.2 s timer drives refreshBoard and then updateAttention. Closing goes
 * through requestExit or closeEvent, and both consult the exit guard.
 */
#include "shell/mainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "dispatch/dispatchcycle.h"
#include "dispatch/dispatchengine.h"
#include "dispatch/dispatchrunner.h"
#include "alarm/alarmsounder.h"
#include "dispatch/printeditemsmodel.h"
#include "dispatch/ui/confirmationwindows.h"
#include "dispatch/ui/handlererror.h"
#include "dispatch/ui/tfrmviewfolio.h"
#include "link/net/wineserviceclient.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/printing/ticketcanvas.h"
#include "shell/printedpanel.h"
#include "shell/stationconsumptionviewer.h"
#include "shell/stationribbon.h"
#include "shell/statusbarpanels.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmMain::TfrmMain(TSysset& sys, PasswordDecoder decodePassword, QWidget* parent)
    : QMainWindow(parent),
      sys_(sys),
      decodePassword_(std::move(decodePassword)),
      wineService_(new WineServiceClient(sys, this)) {
    setWindowTitle(u"出品管理"_s);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 0, 4, 0);
    ribbon_ = new StationRibbon(central);
    btnQueryStore = ribbon_->command(u"btnQueryStore"_s);
    btnReport = ribbon_->command(u"btnReportPrint"_s);
    btnExit = ribbon_->command(u"btnExit"_s);
    column->addWidget(ribbon_);
    // One banner for what needs the staff's attention, across the whole window.
    banner_ = new AttentionBanner(sys_.clock(), AlarmSettings{sys_.AlarmAfterSeconds, sys_.AlarmRepeatSeconds},
                                  central);
    column->addWidget(banner_);
    auto* split = new QSplitter(Qt::Horizontal, central);
    boardSlot_ = new QWidget(split);
    // The layout is created only to be installed on boardSlot_. setBoardPanel later adds to
    // boardSlot_->layout(), which would be null without this.
    new QVBoxLayout(boardSlot_);
    boardSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    split->addWidget(boardSlot_);
    printed_ = new PrintedPanel(split);
    btnQueryPrinted = printed_->btnQueryPrinted;
    btnPauseAutoPrint = printed_->btnPauseAutoPrint;
    grdPrinted = printed_->grdPrinted;
    split->addWidget(printed_);
    // The board takes all the extra width, while the printed panel keeps its own size.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    column->addWidget(split, 1);
    setCentralWidget(central);
    // statusPanels_ must exist before redrawConnectionPanel, which dereferences it.
    statusPanels_ = std::make_unique<StatusBarPanels>(statusBar());
    redrawConnectionPanel();

    boardTimer = new QTimer(this);
    boardTimer->setInterval(1200);
    // refreshBoard is connected before updateAttention on the same timeout, so on each tick the
    // board refresh runs first.
    connect(boardTimer, &QTimer::timeout, this, &TfrmMain::refreshBoard);
    // The dispatch engine: its own timers, connection, printer and journal; the window
    // hears from it through queued signals and shows what it says.
    dispatch_ = new DispatchRunner(sys, DispatchRunner::modeFor(sys), this);
    DispatchEngine* engine = &dispatch_->engine();
    // Built after the runner because it takes it by reference.
    confirmations_ = new ConfirmationWindows(*dispatch_, sys_.prompter(), this);
    connect(engine, &DispatchEngine::statusChanged, this, &TfrmMain::dispatchStatusChanged);
    connect(engine, &DispatchEngine::printedListChanged, printed_->model, &PrintedItemsModel::setRows);
    connect(engine, &DispatchEngine::errorReported, this,
            [this](const QString& text) { ReportHandlerErrorText(sys_.prompter(), text); });
    connect(btnPauseAutoPrint, &QPushButton::clicked, this, &TfrmMain::btnPauseAutoPrintClick);
    connect(boardTimer, &QTimer::timeout, this, &TfrmMain::updateAttention);

    // Runs last and resets the window's fields. EnsureSchema reaches the database during
    // construction.
    FormCreate();
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::FormCreate() {
    resize(1280, 775);
    move(0, 0);
    CurrentPage = 1;
    AutoPrintPaused = false;
    GroupWaitCount = 0;
    PrinterNos.clear();
    PrintLocates.clear();
    EnsureSchema(sys_);
}

void TfrmMain::FormDestroy() {
    // The timer stops first so that no tick posts work during teardown. The engine is then told to
    // stop and the runner synced before shutdown_ runs.
    boardTimer->stop();
    dispatch_->post([](DispatchEngine& engine) { engine.stop(); });
    dispatch_->sync();
    if (shutdown_) shutdown_();
    PrinterNos.clear();
    PrintLocates.clear();
    sys_.LoginImage.clear();
}

DispatchCycle& TfrmMain::dispatchCycle() const { return dispatch_->engine().cycle(); }

void TfrmMain::setTicketOutput(TicketOutput output) {
    // The viewer always follows the output, but the engine only does when it has no printer of its
    // own.
    if (viewer_) viewer_->setTicketOutput(output);
    output_ = output;
    // A printer of the engine's own stays: a printer link belongs to one thread.
    if (dispatchPrinterMade_) return;
    dispatch_->post([output](DispatchEngine& engine) { engine.setTicketOutput(output); });
}

void TfrmMain::setDispatchPrinter(DispatchEngine::CanvasMaker makeCanvas, const QString& venueName,
                                  TemplateTicketPrinter templatePrinter) {
    // Set before posting, so any later setTicketOutput leaves the engine's printer alone.
    dispatchPrinterMade_ = true;
    dispatch_->post([makeCanvas = std::move(makeCanvas), venueName,
                     templatePrinter = std::move(templatePrinter)](DispatchEngine& engine) {
        engine.makeTicketOutput(makeCanvas, venueName, templatePrinter);
    });
}

const TicketOutput& TfrmMain::ticketOutput() const { return output_; }

void TfrmMain::setCardRouter(CardRouter* router) {
    confirmations_->setCardRouter(router);
    if (viewer_) viewer_->setCardRouter(router);
}

void TfrmMain::setConsumptionViewer(std::unique_ptr<StationConsumptionViewer> viewer) {
    viewer_ = std::move(viewer);
    if (viewer_) viewer_->setTicketOutput(output_);
}

void TfrmMain::startDispatch() {
    dispatchTarget_ = sys_.venueDb.target();
    dispatch_->applySettings();
    // The lambda captures a copy of PrinterNos, so the engine's thread never reads the window's
    // list.
    dispatch_->post([printers = PrinterNos](DispatchEngine& engine) {
        engine.setPrinterNos(printers);
        engine.start();
    });
    // This flag enables updateAttention's posts and the connection-target check in refreshBoard.
    dispatchStarted_ = true;
}

void TfrmMain::runDispatchTick() {
    dispatch_->post([printers = PrinterNos](DispatchEngine& engine) {
        engine.setPrinterNos(printers);
        engine.tickNow();
    });
}

void TfrmMain::dispatchStatusChanged(const DispatchStatus& status) {
    // A pause counts as moved when it differs from the last published status or from the window's
    // own flag. After a click sets both to true, an engine report of true is not a move, but a
    // report of false is.
    const bool pauseMoved = status.paused != dispatchStatus_.paused || status.paused != AutoPrintPaused;
    dispatchStatus_ = status;
    GroupWaitCount = status.groupWaitCount;
    // Why the last ticket did not come out, in plain words, until one does; and groups
    // passed over for a while because their data fails.
    // Without a printer the setup's own complaint stays in its place.
    if (status.hasPrinter) setPrinterStatus(status.statusText);
    // Without a pause change, the banner waits for the next timer tick.
    if (!pauseMoved) return;
    AutoPrintPaused = status.paused;
    printed_->showPaused(AutoPrintPaused);
    showAttention();
}

void TfrmMain::btnPauseAutoPrintClick() {
    const bool pause = !AutoPrintPaused;
    AutoPrintPaused = pause;
    // dispatchStatus_ is updated too, so the engine's later report of the same pause is not seen
    // as a move and does not redraw the banner twice.
    dispatchStatus_.paused = pause;
    dispatch_->post([pause](DispatchEngine& engine) { engine.setPaused(pause); });
    printed_->showPaused(pause);
    // updateAttention, rather than showAttention, also asks the engine for a fresh count.
    updateAttention();
    if (pause) sys_.prompter().ShowPrompt(u"已暂停打单!"_s);
}

void TfrmMain::setAlarmSounder(std::unique_ptr<AlarmSounder> sounder) { banner_->setSounder(std::move(sounder)); }

void TfrmMain::updateAttention() {
    // The engine counts the waiting work on its own connection; the banner shows its last
    // count at once and the fresh one when it comes.
    if (dispatchStarted_ || !dispatch_->ownThread())
        dispatch_->post([printers = PrinterNos](DispatchEngine& engine) {
            engine.setPrinterNos(printers);
            engine.refreshStatus();
        });
    // Shows at once with the last count; the fresh count arrives later through statusChanged.
    showAttention();
}

void TfrmMain::showAttention() {
    // The banner's own last facts are passed as `last`, so the wait figures survive a status whose
    // count is not known.
    banner_->present(AttentionFacts(banner_->alarm().facts(), dispatchStatus_, sys_.venueDb.isOpen(),
                                    AutoPrintPaused));
}

TfrmMain::Banner TfrmMain::bannerKind() const { return banner_->kind(); }

QString TfrmMain::bannerText() const { return banner_->shownText(); }

const StationAlarm& TfrmMain::alarm() const { return banner_->alarm(); }

PrintedItemsModel* TfrmMain::printedItems() const { return printed_->model; }

bool TfrmMain::requestExit() {
    if (exitGuard_ && !exitGuard_()) return false;
    // Raised only around close() so closeEvent does not ask a second time, then cleared so a later
    // close button asks again.
    exitAllowed_ = true;
    const bool closed = close();
    exitAllowed_ = false;
    return closed;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The close button (the window system's request) asks like "退出系统" does.
    if (event->spontaneous() && !exitAllowed_ && exitGuard_ && !exitGuard_()) {
        // Ignoring the event keeps the window open. Closes that are not spontaneous, such as the
        // program's own, skip the guard.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TfrmMain::setBoardPanel(QWidget* panel) {
    // The panel is reparented into the slot before it joins the slot's layout.
    panel->setParent(boardSlot_);
    boardSlot_->layout()->addWidget(panel);
}

void TfrmMain::setSmallLogo(const QByteArray& pictureBytes) {
    // Empty bytes, or data the pixmap cannot load, leave the ribbon's logo as it was.
    if (pictureBytes.isEmpty()) return;
    QPixmap logo;
    if (logo.loadFromData(pictureBytes))
        ribbon_->logo()->setPixmap(logo.scaled(ribbon_->logo()->size(), Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation));
}

void TfrmMain::FillStatusBar() {
    FillStatusBarTexts(*statusPanels_, sys_, decodePassword_);
    if (sys_.StoreInterfaceMode == 1) btnQueryStore->setText(u"实时库存"_s);
}

void TfrmMain::refreshBoard() {
    // If the shared connection's target changes after dispatch started, the settings are applied
    // again so the engine's connection follows it.
    if (dispatchStarted_ && sys_.venueDb.target() != dispatchTarget_) {
        dispatchTarget_ = sys_.venueDb.target();
        dispatch_->applySettings();
    }
    if (!sys_.venueDb.isOpen()) {
        // Nothing else runs while the link is down; the icon still tells staff so.
        redrawConnectionPanel();
        return;
    }
    // Board loading and card polling run only while the link is open, and the card poll only when
    // CardReaderOn is 1.
    if (loadBoard_) loadBoard_();
    if (sys_.CardReaderOn == 1 && pollCards_) pollCards_();
    redrawConnectionPanel();
}

void TfrmMain::redrawConnectionPanel() {
    shownIcon_ = ConnectionState(sys_);
    ShowConnectionIcon(*statusPanels_, shownIcon_);
}

void TfrmMain::setCardReaderStatus(const QString& text) { statusPanels_->setText(StatusBarPanels::CardReader, text); }

void TfrmMain::setPrinterStatus(const QString& text) { statusPanels_->setPrinterStatus(text); }

void TfrmMain::setLinkStatus(const QString& text) {
    statusPanels_->setLinkStatus(text);
    // The icon is redrawn now rather than on the next tick.
    redrawConnectionPanel();
}

QString TfrmMain::linkStatusText() const { return statusPanels_->linkStatus(); }

QString TfrmMain::statusPanelText(int panel) const { return statusPanels_->text(panel); }

}  // namespace servora
