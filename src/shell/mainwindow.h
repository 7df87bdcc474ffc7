#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "shell/stationicons.h"
#include "dispatch/groupprint.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class QSplitter;

namespace servora {

class TSysset;
class PrintedItemsModel;
class DispatchCycle;
class CardRouter;
class SelectPrintPresenter;
class StationAlarm;
class AlarmSounder;
class StationConsumptionViewer;
class WineServiceClient;

// Which icon the status bar shows for the shared connection.
ConnectionIcon ConnectionState(const TSysset& sys);

// The station's one top-level window: the room board on the left, the recently dispatched
// items on the right, the print point's commands on top and the status bar below. It owns
// the refresh timer and the dispatch timer.
class TfrmMain final : public QMainWindow {
    Q_OBJECT
    // The dispatch cycle holds the dispatch state the window shows (made first: the state
    // below refers to it).
    DispatchCycle* cycle_;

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

    // The banner over the board and the dispatched list: red while the alarm is up, amber
    // while a reason stops dispatching (before the alarm delay) or printing is paused,
    // hidden otherwise. Refreshed on every refresh tick and when the pause changes.
    void updateAttention();
    enum class Banner { Hidden, Paused, Warning, Alarm };
    Banner bannerKind() const { return bannerKind_; }
    QString bannerText() const;
    const StationAlarm& alarm() const { return *alarm_; }

    void FillStatusBar();
    void Timer1Timer();
    void setCardReaderStatus(const QString& text);
    void setSmallLogo(const QByteArray& pictureBytes);
    void setPrinterStatus(const QString& text);
    // The database link's state while it heals itself (empty while it is up).
    void setLinkStatus(const QString& text);
    QString linkStatusText() const;

    QString statusPanelText(int panel) const;
    ConnectionIcon shownConnectionIcon() const { return shownIcon_; }

    // Window state shared with the dispatch cycle and the board.
    QStringList& PrinterNos;
    QStringList PrintLocates;
    int CurrentPage = 1;
    bool& AutoPrintPaused;
    qint16& GroupWaitCount;

    // The dispatch cycle the AutoPrint timer drives; unattended runs listen to its
    // groupDispatched signal.
    DispatchCycle& dispatchCycle() const { return *cycle_; }
    // Where tickets go (the station's printer, or a folder for unattended runs).
    void setTicketOutput(TicketOutput output);
    // Staff cards reach the confirmation window through this router.
    void setCardRouter(CardRouter* router);
    // The room board's double-click viewer; it follows the ticket output and card router.
    void setConsumptionViewer(std::unique_ptr<StationConsumptionViewer> viewer);
    StationConsumptionViewer* consumptionViewer() const { return viewer_.get(); }
    const TicketOutput& ticketOutput() const;
    // The wine service of "实时库存": one link for the window's life, since an answer can
    // come after the stock window closed.
    WineServiceClient& wineService() const { return *wineService_; }
    // One dispatch tick; an error it raises goes to the general error report.
    void AutoPrintTimer();
    void btnPauseAutoPrintClick();

    QTimer* Timer1 = nullptr;
    QTimer* AutoPrint = nullptr;
    PrintedItemsModel* printedItems() const { return printedModel_; }
    QToolButton* btnQueryStore = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnReport = nullptr;
    QPushButton* btnQueryPrinted = nullptr;
    QPushButton* btnPauseAutoPrint = nullptr;
    QTableView* grdPrinted = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showPauseState();
    void FormCreate();
    void FormDestroy();
    QWidget* makeRibbon();
    QWidget* makePrintedPanel();
    void makeStatusBar();
    void redrawConnectionPanel();

    TSysset& sys_;
    PasswordDecoder decodePassword_;
    std::function<void()> loadBoard_;
    std::function<void()> pollCards_;
    std::function<void()> shutdown_;
    std::function<bool()> exitGuard_;
    bool exitAllowed_ = false;
    std::unique_ptr<StationAlarm> alarm_;
    std::unique_ptr<AlarmSounder> sounder_;
    QLabel* banner_ = nullptr;
    Banner bannerKind_ = Banner::Hidden;
    std::unique_ptr<SelectPrintPresenter> presenter_;
    std::unique_ptr<StationConsumptionViewer> viewer_;
    WineServiceClient* wineService_ = nullptr;
    PrintedItemsModel* printedModel_ = nullptr;
    QSplitter* split_ = nullptr;
    QWidget* boardSlot_ = nullptr;
    QLabel* appButton_ = nullptr;
    QLabel* connectionPanel_ = nullptr;
    std::array<QLabel*, 7> panels_{};
    QLabel* printerStatus_ = nullptr;
    QLabel* linkStatus_ = nullptr;
    ConnectionIcon shownIcon_ = ConnectionIcon::Disconnected;
};

}  // namespace servora
