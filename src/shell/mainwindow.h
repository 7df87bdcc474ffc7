#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "shell/attentionbanner.h"
#include "shell/stationicons.h"
#include "shell/statusbartexts.h"
#include "dispatch/dispatchengine.h"
#include "dispatch/groupprint.h"
#include "link/db/connection.h"

class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace servora {

class TSysset;
class PrintedItemsModel;
class DispatchCycle;
class DispatchRunner;
class CardRouter;
class ConfirmationWindows;
class AlarmSounder;
class PrintedPanel;
class StationRibbon;
class StationConsumptionViewer;
class WineServiceClient;
class StatusBarPanels;

// The station's one top-level window: the room board on the left, the recently dispatched
// items on the right (PrintedPanel), the print point's commands on top (StationRibbon), the
// attention banner (AttentionBanner) and the status bar below (StatusBarPanels). It owns
// the refresh timer and the dispatch engine, which runs on a thread of its own (on the
// window thread only over an in-memory database) and tells the window what to show; the
// window passes what the engine says on to its parts.
class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    using PasswordDecoder = std::function<QString(const QString&)>;

    TfrmMain(TSysset& sys, PasswordDecoder decodePassword, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The room board panel, placed in the left half.
    void setBoardPanel(QWidget* panel);
    // Work of the refresh tick, supplied by the board and the card reader.
    void setBoardLoader(std::function<void()> loadBoard) { loadBoard_ = std::move(loadBoard); }
    void setCardPoller(std::function<void()> pollCards) { pollCards_ = std::move(pollCards); }
    // Runs when the window goes away (closing the card reader).
    void setShutdown(std::function<void()> shutdown) { shutdown_ = std::move(shutdown); }
    // Asked before "退出系统" or the window's close button end the station; none: no question.
    // A close by the program itself (a timed run's end) is not asked about.
    void setExitGuard(std::function<bool()> guard) { exitGuard_ = std::move(guard); }
    // "退出系统": closes the window once the exit guard lets it; answers whether it closed.
    bool requestExit();
    // Sounds the alarm; none: the alarm only shows its banner.
    void setAlarmSounder(std::unique_ptr<AlarmSounder> sounder);

    // The banner, refreshed on every refresh tick and when the pause changes from what the
    // dispatch engine last published; it asks the engine to count the waiting work again.
    void updateAttention();
    using Banner = AttentionBanner::Kind;
    Banner bannerKind() const;
    QString bannerText() const;
    const StationAlarm& alarm() const;
    AttentionBanner& attentionBanner() const { return *banner_; }

    void FillStatusBar();
    // The 1.2 s refresh: the room board, the contactless reader and the connection icon.
    void refreshBoard();
    void setCardReaderStatus(const QString& text);
    void setSmallLogo(const QByteArray& pictureBytes);
    void setPrinterStatus(const QString& text);
    // The database link's state while it heals itself (empty while it is up).
    void setLinkStatus(const QString& text);
    QString linkStatusText() const;

    QString statusPanelText(int panel) const;
    ConnectionIcon shownConnectionIcon() const { return shownIcon_; }

    // The print point's printers and locations (filled after the login), for the dispatch
    // and the board.
    QStringList PrinterNos;
    QStringList PrintLocates;
    int CurrentPage = 1;
    // The dispatch's state as the engine last published it.
    bool AutoPrintPaused = false;
    qint16 GroupWaitCount = 0;
    const DispatchStatus& dispatchStatus() const { return dispatchStatus_; }

    DispatchRunner& dispatch() const { return *dispatch_; }
    // The engine's cycle: its signals (unattended runs listen to groupDispatched, delivered
    // on the window thread); direct calls only while the engine runs on the window thread.
    DispatchCycle& dispatchCycle() const;
    // Hands the print point's settings and printers to the engine and starts its timers.
    void startDispatch();
    bool dispatchRunning() const { return dispatchStarted_; }
    // One full dispatch tick now.
    void runDispatchTick();
    // Where tickets go (the station's printer, or a folder for unattended runs): the
    // reprints of the windows, and the dispatch unless it has a printer of its own.
    void setTicketOutput(TicketOutput output);
    // The station's printer for the dispatch, made on the engine's thread.
    void setDispatchPrinter(DispatchEngine::CanvasMaker makeCanvas, const QString& venueName,
                            TemplateTicketPrinter templatePrinter);
    // Staff cards reach the confirmation window through this router.
    void setCardRouter(CardRouter* router);
    // The room board's double-click viewer; it follows the ticket output and card router.
    void setConsumptionViewer(std::unique_ptr<StationConsumptionViewer> viewer);
    StationConsumptionViewer* consumptionViewer() const { return viewer_.get(); }
    const TicketOutput& ticketOutput() const;
    // The wine service of "实时库存": one link for the window's life, since an answer can
    // come after the stock window closed.
    WineServiceClient& wineService() const { return *wineService_; }
    void btnPauseAutoPrintClick();

    // Drives refreshBoard and the banner every 1.2 s.
    QTimer* boardTimer = nullptr;
    PrintedItemsModel* printedItems() const;
    QToolButton* btnQueryStore = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnReport = nullptr;
    QPushButton* btnQueryPrinted = nullptr;
    QPushButton* btnPauseAutoPrint = nullptr;
    QTableView* grdPrinted = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void dispatchStatusChanged(const DispatchStatus& status);
    void showAttention();
    void FormCreate();
    void FormDestroy();
    void redrawConnectionPanel();

    TSysset& sys_;
    PasswordDecoder decodePassword_;
    std::function<void()> loadBoard_;
    std::function<void()> pollCards_;
    std::function<void()> shutdown_;
    std::function<bool()> exitGuard_;
    bool exitAllowed_ = false;
    AttentionBanner* banner_ = nullptr;
    DispatchRunner* dispatch_ = nullptr;
    ConfirmationWindows* confirmations_ = nullptr;
    DispatchStatus dispatchStatus_;
    TicketOutput output_;
    bool dispatchStarted_ = false;
    bool dispatchPrinterMade_ = false;
    // Where the engine's connection was last pointed: it follows the shared one (a main
    // server that moved the database, the training database).
    DbConnection::Target dispatchTarget_;
    std::unique_ptr<StationConsumptionViewer> viewer_;
    WineServiceClient* wineService_ = nullptr;
    StationRibbon* ribbon_ = nullptr;
    PrintedPanel* printed_ = nullptr;
    QWidget* boardSlot_ = nullptr;
    std::unique_ptr<StatusBarPanels> statusPanels_;
    ConnectionIcon shownIcon_ = ConnectionIcon::Disconnected;
};

}  // namespace servora
