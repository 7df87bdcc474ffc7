#include "shell/mainwindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "dispatch/dispatchcycle.h"
#include "dispatch/dispatchengine.h"
#include "dispatch/dispatchrunner.h"
#include "alarm/alarmsounder.h"
#include "alarm/stationalarm.h"
#include "dispatch/printeditemsmodel.h"
#include "dispatch/ui/confirmationwindows.h"
#include "dispatch/ui/handlererror.h"
#include "dispatch/ui/tfrmviewfolio.h"
#include "link/net/wineserviceclient.h"
#include "link/net/clientinfo.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/printing/ticketcanvas.h"
#include "platform/ui/noticetableview.h"
#include "shell/stationconsumptionviewer.h"
#include "shell/statusbarpanels.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QToolButton* largeButton(const QString& name, const QString& caption, CommandGlyph glyph,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(commandIcon(glyph));
    button->setIconSize(QSize(36, 36));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(80, 72);  // ten of them and their groups fit 1024 px
    button->setAutoRaise(true);
    return button;
}

}  // namespace

ConnectionIcon ConnectionState(const TSysset& sys) {
    if (!sys.venueDb.isOpen()) return ConnectionIcon::Disconnected;
    return sys.UsingTrainingDb ? ConnectionIcon::Training : ConnectionIcon::Live;
}

TfrmMain::TfrmMain(TSysset& sys, PasswordDecoder decodePassword, QWidget* parent)
    : QMainWindow(parent),
      sys_(sys),
      decodePassword_(std::move(decodePassword)),
      wineService_(new WineServiceClient(sys, this)) {
    setWindowTitle(u"出品管理"_s);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 0, 4, 0);
    column->addWidget(makeRibbon());
    // One banner for what needs the staff's attention, across the whole window.
    banner_ = new QLabel(central);
    banner_->setObjectName(u"lblAttention"_s);
    banner_->setWordWrap(true);
    banner_->setMinimumHeight(44);
    banner_->setContentsMargins(12, 4, 12, 4);
    QFont bannerFont = banner_->font();
    bannerFont.setPixelSize(22);
    bannerFont.setBold(true);
    banner_->setFont(bannerFont);
    banner_->hide();
    column->addWidget(banner_);
    split_ = new QSplitter(Qt::Horizontal, central);
    boardSlot_ = new QWidget(split_);
    new QVBoxLayout(boardSlot_);
    boardSlot_->layout()->setContentsMargins(0, 0, 0, 0);
    split_->addWidget(boardSlot_);
    split_->addWidget(makePrintedPanel());
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 0);
    column->addWidget(split_, 1);
    setCentralWidget(central);
    makeStatusBar();

    boardTimer = new QTimer(this);
    boardTimer->setInterval(1200);
    connect(boardTimer, &QTimer::timeout, this, &TfrmMain::refreshBoard);
    // The dispatch engine: its own timers, connection, printer and journal; the window
    // hears from it through queued signals and shows what it says.
    dispatch_ = new DispatchRunner(sys, DispatchRunner::modeFor(sys), this);
    DispatchEngine* engine = &dispatch_->engine();
    confirmations_ = new ConfirmationWindows(*dispatch_, sys_.prompter(), this);
    connect(engine, &DispatchEngine::statusChanged, this, &TfrmMain::dispatchStatusChanged);
    connect(engine, &DispatchEngine::printedListChanged, printedModel_, &PrintedItemsModel::setRows);
    connect(engine, &DispatchEngine::errorReported, this,
            [this](const QString& text) { ReportHandlerErrorText(sys_.prompter(), text); });
    connect(btnPauseAutoPrint, &QPushButton::clicked, this, &TfrmMain::btnPauseAutoPrintClick);
    alarm_ = std::make_unique<StationAlarm>(
        sys_.clock(), AlarmSettings{sys_.AlarmAfterSeconds, sys_.AlarmRepeatSeconds});
    connect(boardTimer, &QTimer::timeout, this, &TfrmMain::updateAttention);

    FormCreate();
}

TfrmMain::~TfrmMain() { FormDestroy(); }

QWidget* TfrmMain::makeRibbon() {
    auto* ribbon = new QTabWidget(this);
    ribbon->setDocumentMode(true);
    appButton_ = new QLabel(ribbon);
    appButton_->setFixedSize(40, 32);
    appButton_->setAlignment(Qt::AlignCenter);
    ribbon->setCornerWidget(appButton_, Qt::TopLeftCorner);

    auto* page = new QWidget(ribbon);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    struct ButtonSpec {
        const char16_t* name;
        const char16_t* caption;
        CommandGlyph glyph;
    };
    struct GroupSpec {
        const char16_t* title;
        std::initializer_list<ButtonSpec> buttons;
    };
    const GroupSpec groups[] = {
        {u"吧台库存",
         {{u"btnDiaoBoDan", u"调拨单", CommandGlyph::Transfer},
          {u"btnBaoYinBaoSun", u"报盈报损", CommandGlyph::ProfitLoss},
          {u"btnQueryStore", u"吧台进销存", CommandGlyph::Stock}}},
        {u"吧台操作",
         {{u"btnAudit", u"缺货登记", CommandGlyph::OutOfStock},
          {u"btnTransRoom", u"转房查询", CommandGlyph::RoomChange},
          {u"btnReturnFolioList", u"退品签收", CommandGlyph::ReturnSignOff}}},
        {u"报表打印",
         {{u"btnReportPrint", u"报表打印", CommandGlyph::Report},
          {u"btnSpeed", u"出品时效", CommandGlyph::Query}}},
        {u"登录",
         {{u"btnCheckUpdate", u"检测更新", CommandGlyph::Update},
          {u"btnModifyPassWord", u"修改密码", CommandGlyph::Password},
          {u"btnExit", u"退出系统", CommandGlyph::Exit}}},
    };
    for (const GroupSpec& group : groups) {
        auto* box = new QGroupBox(QString::fromUtf16(group.title), page);
        box->setAlignment(Qt::AlignHCenter);
        auto* buttons = new QHBoxLayout(box);
        buttons->setContentsMargins(4, 2, 4, 2);
        for (const ButtonSpec& entry : group.buttons) {
            QToolButton* button = largeButton(QString::fromUtf16(entry.name),
                                              QString::fromUtf16(entry.caption), entry.glyph, box);
            // The command table (ribboncommands.cpp) enables what the station can run.
            button->setEnabled(false);
            buttons->addWidget(button);
        }
        row->addWidget(box);
    }
    row->addStretch(1);
    ribbon->addTab(page, u"出品管理"_s);
    btnQueryStore = page->findChild<QToolButton*>(u"btnQueryStore"_s);
    btnReport = page->findChild<QToolButton*>(u"btnReportPrint"_s);
    btnExit = page->findChild<QToolButton*>(u"btnExit"_s);
    return ribbon;
}

QWidget* TfrmMain::makePrintedPanel() {
    auto* box = new QGroupBox(u"即时出品"_s, this);
    box->setFixedWidth(584);
    auto* column = new QVBoxLayout(box);
    auto* buttons = new QHBoxLayout;
    btnQueryPrinted = new QPushButton(commandIcon(CommandGlyph::Query, 24), u"已出品查询"_s, box);
    btnQueryPrinted->setObjectName(u"btnQueryPrinted"_s);
    btnPauseAutoPrint = new QPushButton(commandIcon(CommandGlyph::Pause, 24), u"暂停打单"_s, box);
    for (QPushButton* b : {btnQueryPrinted, btnPauseAutoPrint}) {
        b->setMinimumHeight(44);
        buttons->addWidget(b);
    }
    btnQueryPrinted->setEnabled(false);
    buttons->addStretch(1);
    column->addLayout(buttons);

    printedModel_ = new PrintedItemsModel(this);
    grdPrinted = new NoticeTableView(u"无出品数据"_s, box);
    grdPrinted->setModel(printedModel_);
    grdPrinted->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrinted->setSelectionMode(QAbstractItemView::NoSelection);  // shown, not chosen from
    grdPrinted->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPrinted->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPrinted->verticalHeader()->hide();
    grdPrinted->verticalHeader()->setDefaultSectionSize(26);
    // The item name takes the room the other columns leave.
    QHeaderView* header = grdPrinted->horizontalHeader();
    header->setMinimumSectionSize(40);
    header->setDefaultSectionSize(56);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    column->addWidget(grdPrinted, 1);
    return box;
}

void TfrmMain::makeStatusBar() {
    statusPanels_ = std::make_unique<StatusBarPanels>(statusBar());
    redrawConnectionPanel();
}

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
    if (viewer_) viewer_->setTicketOutput(output);
    output_ = output;
    // A printer of the engine's own stays: a printer link belongs to one thread.
    if (dispatchPrinterMade_) return;
    dispatch_->post([output](DispatchEngine& engine) { engine.setTicketOutput(output); });
}

void TfrmMain::setDispatchPrinter(DispatchEngine::CanvasMaker makeCanvas, const QString& venueName,
                                  TemplateTicketPrinter templatePrinter) {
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
    dispatch_->post([printers = PrinterNos](DispatchEngine& engine) {
        engine.setPrinterNos(printers);
        engine.start();
    });
    dispatchStarted_ = true;
}

void TfrmMain::runDispatchTick() {
    dispatch_->post([printers = PrinterNos](DispatchEngine& engine) {
        engine.setPrinterNos(printers);
        engine.tickNow();
    });
}

void TfrmMain::dispatchStatusChanged(const DispatchStatus& status) {
    const bool pauseMoved = status.paused != dispatchStatus_.paused || status.paused != AutoPrintPaused;
    dispatchStatus_ = status;
    GroupWaitCount = status.groupWaitCount;
    // Why the last ticket did not come out, in plain words, until one does; and groups
    // passed over for a while because their data fails.
    // Without a printer the setup's own complaint stays in its place.
    if (status.hasPrinter) setPrinterStatus(status.statusText);
    if (!pauseMoved) return;
    AutoPrintPaused = status.paused;
    showPauseState();
    showAttention();
}

void TfrmMain::btnPauseAutoPrintClick() {
    const bool pause = !AutoPrintPaused;
    AutoPrintPaused = pause;
    dispatchStatus_.paused = pause;
    dispatch_->post([pause](DispatchEngine& engine) { engine.setPaused(pause); });
    showPauseState();
    updateAttention();
    if (pause) sys_.prompter().ShowPrompt(u"已暂停打单!"_s);
}

void TfrmMain::showPauseState() {
    const bool paused = AutoPrintPaused;
    btnPauseAutoPrint->setText(paused ? u"继续打单"_s : u"暂停打单"_s);
    btnPauseAutoPrint->setIcon(commandIcon(paused ? CommandGlyph::Resume : CommandGlyph::Pause, 24));
}

void TfrmMain::setAlarmSounder(std::unique_ptr<AlarmSounder> sounder) { sounder_ = std::move(sounder); }

void TfrmMain::updateAttention() {
    // The engine counts the waiting work on its own connection; the banner shows its last
    // count at once and the fresh one when it comes.
    if (dispatchStarted_ || !dispatch_->ownThread())
        dispatch_->post([printers = PrinterNos](DispatchEngine& engine) {
            engine.setPrinterNos(printers);
            engine.refreshStatus();
        });
    showAttention();
}

void TfrmMain::showAttention() {
    const DispatchStatus& status = dispatchStatus_;
    StationFacts facts = alarm_->facts();
    facts.linkDown = !sys_.venueDb.isOpen() || status.linkDown;
    facts.paused = AutoPrintPaused;
    facts.setAsideText = status.setAsideText;
    facts.printerFault = status.printerFault;
    facts.troubles = status.troubles;
    // While the link is down or the database fails the count, the last one stands.
    if (status.countKnown) {
        facts.waitingGroups = status.waitingGroups;
        facts.oldestWaiting = status.oldestWaiting;
        facts.countedAt = status.countedAt;
    }
    if (alarm_->update(facts) && sounder_) sounder_->ring();

    const QString paused =
        PausedBannerText(facts.waitingGroups, facts.oldestWaiting, sys_.clock().now());
    if (alarm_->raised()) {
        bannerKind_ = Banner::Alarm;
        // Paused by staff, the reason to give is the pause, not the wait it causes.
        const bool waitOfThePause = facts.paused && (alarm_->cause() == AlarmCause::LongWait ||
                                                     alarm_->cause() == AlarmCause::PausedWithWork);
        banner_->setText(waitOfThePause ? paused : alarm_->bannerText());
        banner_->setStyleSheet(u"QLabel { background: #c62828; color: white; }"_s);
    } else if (alarm_->warning()) {
        bannerKind_ = Banner::Warning;
        banner_->setText(alarm_->bannerText());
        banner_->setStyleSheet(u"QLabel { background: #ffb300; color: black; }"_s);
    } else if (facts.paused) {
        bannerKind_ = Banner::Paused;
        banner_->setText(paused);
        banner_->setStyleSheet(u"QLabel { background: #ffb300; color: black; }"_s);
    } else {
        bannerKind_ = Banner::Hidden;
        banner_->clear();
    }
    banner_->setVisible(bannerKind_ != Banner::Hidden);
}

QString TfrmMain::bannerText() const { return bannerKind_ == Banner::Hidden ? QString() : banner_->text(); }

bool TfrmMain::requestExit() {
    if (exitGuard_ && !exitGuard_()) return false;
    exitAllowed_ = true;
    const bool closed = close();
    exitAllowed_ = false;
    return closed;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The close button (the window system's request) asks like "退出系统" does.
    if (event->spontaneous() && !exitAllowed_ && exitGuard_ && !exitGuard_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TfrmMain::setBoardPanel(QWidget* panel) {
    panel->setParent(boardSlot_);
    boardSlot_->layout()->addWidget(panel);
}

void TfrmMain::setSmallLogo(const QByteArray& pictureBytes) {
    if (pictureBytes.isEmpty()) return;
    QPixmap logo;
    if (logo.loadFromData(pictureBytes))
        appButton_->setPixmap(logo.scaled(appButton_->size(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

void TfrmMain::FillStatusBar() {
    using P = StatusBarPanels;
    statusPanels_->setText(P::Operator, u"操作员:"_s + sys_.CurClerkName);
    statusPanels_->setText(P::Date, u"系统日期:"_s + BusinessDate(sys_));
    statusPanels_->setText(P::Info, ClientInfoText(sys_.ClientInfo, kInfoText3) + u' ' +
                                        ClientInfoText(sys_.ClientInfo, kInfoText4));
    statusPanels_->setText(P::Title, ClientInfoText(sys_.ClientInfo, kTitleText));
    const QString venueCipher = ClientInfoText(sys_.ClientInfo, kVenueNameCipher).trimmed();
    statusPanels_->setText(P::Venue, decodePassword_ ? decodePassword_(venueCipher) : QString());
    if (sys_.StoreInterfaceMode == 1) btnQueryStore->setText(u"实时库存"_s);
}

void TfrmMain::refreshBoard() {
    if (dispatchStarted_ && sys_.venueDb.target() != dispatchTarget_) {
        dispatchTarget_ = sys_.venueDb.target();
        dispatch_->applySettings();
    }
    if (!sys_.venueDb.isOpen()) {
        // Nothing else runs while the link is down; the icon still tells staff so.
        redrawConnectionPanel();
        return;
    }
    if (loadBoard_) loadBoard_();
    if (sys_.CardReaderOn == 1 && pollCards_) pollCards_();
    redrawConnectionPanel();
}

void TfrmMain::redrawConnectionPanel() {
    shownIcon_ = ConnectionState(sys_);
    static const char16_t* const kTips[] = {u"已连接数据库", u"数据库连接已断开", u"正在使用培训库"};
    statusPanels_->setConnectionIcon(connectionPixmap(shownIcon_, 16),
                                     QString::fromUtf16(kTips[static_cast<int>(shownIcon_)]));
}

void TfrmMain::setCardReaderStatus(const QString& text) { statusPanels_->setText(StatusBarPanels::CardReader, text); }

void TfrmMain::setPrinterStatus(const QString& text) { statusPanels_->setPrinterStatus(text); }

void TfrmMain::setLinkStatus(const QString& text) {
    statusPanels_->setLinkStatus(text);
    redrawConnectionPanel();
}

QString TfrmMain::linkStatusText() const { return statusPanels_->linkStatus(); }

QString TfrmMain::statusPanelText(int panel) const { return statusPanels_->text(panel); }

}  // namespace servora
