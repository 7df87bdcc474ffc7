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
#include "dispatch/dispatchscheduler.h"
#include "link/dberror.h"
#include "shell/alarm/alarmsounder.h"
#include "shell/alarm/stationalarm.h"
#include "shell/alarm/waitingwork.h"
#include "dispatch/printeditemsmodel.h"
#include "dispatch/ui/handlererror.h"
#include "dispatch/ui/selectprintwindow.h"
#include "dispatch/ui/tfrmviewfolio.h"
#include "link/wineserviceclient.h"
#include "link/clientinfo.h"
#include "link/dbhelpers.h"
#include "link/sysset.h"
#include "platform/core/clock.h"
#include "platform/printing/ticketcanvas.h"
#include "platform/ui/noticetableview.h"
#include "shell/stationconsumptionviewer.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

constexpr int kPanelWidths[7] = {20, 100, 120, 120, 220, 180, 200};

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
    if (!sys.acOkSys.isOpen()) return ConnectionIcon::Disconnected;
    return sys.UsingTrainingDb ? ConnectionIcon::Training : ConnectionIcon::Live;
}

TfrmMain::TfrmMain(TSysset& sys, PasswordDecoder decodePassword, QWidget* parent)
    : QMainWindow(parent),
      cycle_(new DispatchCycle(sys, this)),
      PrinterNos(cycle_->PrinterNos),
      AutoPrintPaused(cycle_->AutoPrintPaused),
      GroupWaitCount(cycle_->GroupWaitCount),
      sys_(sys),
      decodePassword_(std::move(decodePassword)),
      presenter_(std::make_unique<SelectPrintPresenter>(this)),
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

    Timer1 = new QTimer(this);
    Timer1->setInterval(1200);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    AutoPrint = new QTimer(this);
    AutoPrint->setInterval(800);
    // The timer runs the full tick; between its ticks a look at the print point's pending
    // work starts the tick at once, as does a group that went out.
    ScheduleDispatch(sys, *cycle_, AutoPrint, [this] { AutoPrintTimer(); }, this);
    cycle_->setPresenter(presenter_.get());
    connect(btnPauseAutoPrint, &QPushButton::clicked, this, &TfrmMain::btnPauseAutoPrintClick);
    // Caption and icon say the same thing: what a tap does now.
    connect(cycle_, &DispatchCycle::pauseCaptionChanged, this, [this] {
        showPauseState();
        updateAttention();
    });
    alarm_ = std::make_unique<StationAlarm>(
        sys_.clock(), AlarmSettings{sys_.AlarmAfterSeconds, sys_.AlarmRepeatSeconds});
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::updateAttention);
    connect(cycle_, &DispatchCycle::printedListChanged, printedModel_, &PrintedItemsModel::setRows);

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
         {{u"dxBarLargeButton6", u"报表打印", CommandGlyph::Report},
          {u"btnSpeed", u"出品时效", CommandGlyph::Query}}},
        {u"登录",
         {{u"dxBarLargeButton3", u"检测更新", CommandGlyph::Update},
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
    btnReport = page->findChild<QToolButton*>(u"dxBarLargeButton6"_s);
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
    grdPrinted->setSelectionBehavior(QAbstractItemView::SelectRows);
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
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(bar);
        // The widths are the least each panel gets; longer texts widen it rather than
        // being cut off.
        if (i == 0) panel->setFixedWidth(kPanelWidths[i]);
        else panel->setMinimumWidth(kPanelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panel);
        panels_[i] = panel;
    }
    connectionPanel_ = panels_[0];
    connectionPanel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connectionPanel_->setContentsMargins(2, 1, 0, 0);
    // The printer's last failure, in plain words, so staff see why a ticket did not come.
    printerStatus_ = new QLabel(bar);
    bar->addPermanentWidget(printerStatus_);
    // Right after the connection icon, shown only while the link is down or just healed:
    // then it matters more than the venue's texts, which give way at the right.
    linkStatus_ = new QLabel(bar);
    linkStatus_->setStyleSheet(u"QLabel { color: #b00020; }"_s);
    bar->insertWidget(1, linkStatus_);
    linkStatus_->hide();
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
    Timer1->stop();
    AutoPrint->stop();
    if (shutdown_) shutdown_();
    PrinterNos.clear();
    PrintLocates.clear();
    sys_.LoginImage.clear();
}

void TfrmMain::setTicketOutput(TicketOutput output) {
    if (viewer_) viewer_->setTicketOutput(output);
    cycle_->setTicketOutput(std::move(output));
}

const TicketOutput& TfrmMain::ticketOutput() const { return cycle_->ticketOutput(); }

void TfrmMain::setCardRouter(CardRouter* router) {
    presenter_->setCardRouter(router);
    if (viewer_) viewer_->setCardRouter(router);
}

void TfrmMain::setConsumptionViewer(std::unique_ptr<StationConsumptionViewer> viewer) {
    viewer_ = std::move(viewer);
    if (viewer_) viewer_->setTicketOutput(cycle_->ticketOutput());
}

void TfrmMain::AutoPrintTimer() {
    try {
        cycle_->AutoPrintTimer();
    } catch (const std::exception& e) {
        ReportHandlerError(sys_.prompter(), e);
    }
    // Why the last ticket did not come out, in plain words, until one does; and groups
    // passed over for a while because their data fails.
    const TicketCanvas* printer = cycle_->ticketOutput().canvas;
    if (!printer) return;
    QStringList status;
    if (printer->lastFault() != PrinterFault::None) status << printer->lastFaultText();
    if (!printer->statusNote().isEmpty()) status << printer->statusNote();
    if (!cycle_->statusText().isEmpty()) status << cycle_->statusText();
    setPrinterStatus(status.join(u"  "_s));
}

void TfrmMain::btnPauseAutoPrintClick() { cycle_->btnPauseAutoPrintClick(); }

void TfrmMain::showPauseState() {
    const bool paused = AutoPrintPaused;
    btnPauseAutoPrint->setText(paused ? u"继续打单"_s : u"暂停打单"_s);
    btnPauseAutoPrint->setIcon(commandIcon(paused ? CommandGlyph::Resume : CommandGlyph::Pause, 24));
}

void TfrmMain::setAlarmSounder(std::unique_ptr<AlarmSounder> sounder) { sounder_ = std::move(sounder); }

void TfrmMain::updateAttention() {
    StationFacts facts = alarm_->facts();
    facts.linkDown = !sys_.acOkSys.isOpen();
    facts.paused = AutoPrintPaused;
    facts.setAsideText = cycle_->setAsideText();
    const TicketCanvas* printer = cycle_->ticketOutput().canvas;
    facts.printerFault = printer && printer->lastFault() != PrinterFault::None ? printer->lastFaultText()
                                                                              : QString();
    // While the link is down the last count stands: the orders are still waiting.
    if (!facts.linkDown) {
        try {
            const WaitingWork work = ReadWaitingWork(sys_, PrinterNos);
            facts.waitingGroups = work.groups;
            facts.oldestWaiting = work.oldestInput;
        } catch (const DbError& e) {
            // A lock or a full disk is not a lost link: the last count stands until the next
            // tick reads it; only a connection that is gone raises the link alarm.
            facts.linkDown = e.fault() == DbFault::LinkLost || e.fault() == DbFault::IoError ||
                             !sys_.acOkSys.isOpen();
        }
    }
    if (alarm_->update(facts) && sounder_) sounder_->ring();

    if (alarm_->raised()) {
        bannerKind_ = Banner::Alarm;
        banner_->setText(alarm_->bannerText());
        banner_->setStyleSheet(u"QLabel { background: #c62828; color: white; }"_s);
    } else if (facts.paused) {
        bannerKind_ = Banner::Paused;
        banner_->setText(PausedBannerText(facts.waitingGroups, facts.oldestWaiting, sys_.clock().now()));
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
    panels_[2]->setText(u"操作员:"_s + sys_.CurClerkName);
    panels_[3]->setText(u"系统日期:"_s + BusinessDate(sys_));
    panels_[4]->setText(ClientInfoText(sys_.ClientInfo, kInfoText3) + u' ' +
                        ClientInfoText(sys_.ClientInfo, kInfoText4));
    panels_[5]->setText(ClientInfoText(sys_.ClientInfo, kTitleText));
    const QString venueCipher = ClientInfoText(sys_.ClientInfo, kVenueNameCipher).trimmed();
    panels_[6]->setText(decodePassword_ ? decodePassword_(venueCipher) : QString());
    for (int i = 2; i <= 6; ++i) panels_[i]->setToolTip(panels_[i]->text());
    if (sys_.StoreInterfaceMode == 1) btnQueryStore->setText(u"实时库存"_s);
}

void TfrmMain::Timer1Timer() {
    if (!sys_.acOkSys.isOpen()) {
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
    connectionPanel_->setPixmap(connectionPixmap(shownIcon_, 16));
    static const char16_t* const kTips[] = {u"已连接数据库", u"数据库连接已断开", u"正在使用培训库"};
    connectionPanel_->setToolTip(QString::fromUtf16(kTips[static_cast<int>(shownIcon_)]));
}

void TfrmMain::setCardReaderStatus(const QString& text) { panels_[1]->setText(text); }

void TfrmMain::setPrinterStatus(const QString& text) { printerStatus_->setText(text); }

void TfrmMain::setLinkStatus(const QString& text) {
    linkStatus_->setText(text);
    linkStatus_->setMinimumWidth(text.isEmpty() ? 0 : linkStatus_->fontMetrics().horizontalAdvance(text) + 8);
    linkStatus_->setVisible(!text.isEmpty());
    redrawConnectionPanel();
}

QString TfrmMain::linkStatusText() const { return linkStatus_->text(); }

QString TfrmMain::statusPanelText(int panel) const {
    return panel >= 0 && panel < 7 ? panels_[panel]->text() : QString();
}

}  // namespace servora
