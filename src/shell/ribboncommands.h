#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "operators/operatorrights.h"

class QWidget;

namespace servora {

class CardRouter;
class ReportPrinter;
class SpeedLogService;
class TfrmMain;
class TSysset;

// What a command's window is opened with.
struct CommandContext {
    TSysset& sys;
    QWidget* parent;                  // the main window; every window is modal over it
    CardRouter* cards = nullptr;      // staff cards for the operator confirmation
    ReportPrinter* reportPrinter = nullptr;
    std::function<QString(const QString&)> decodePassword;
    QString executableName;           // for the updater
    TfrmMain* mainWindow = nullptr;   // its printer numbers, ticket output and wine service
    SpeedLogService* speedLog = nullptr;  // counts reprints; the service-speed window reads its file
    int speedTargetSeconds = 300;         // the service-speed chart's target line
};

// Opens the command's window, modal, created for this command and gone when it closes.
using CommandOpener = std::function<void(CommandContext&)>;

// One command of the ribbon or of "已出品查询": the button's object name, the right a
// guarded command asks for with its refusal text, and the window it opens. A command
// without an opener is a window the station does not have yet: its button stays disabled.
struct RibbonCommand {
    QString button;
    std::optional<OperatorRight> right;
    QString refusal;
    CommandOpener open;
    // Whether the command can run on this station (e.g. "报表打印" needs a report printer).
    std::function<bool(const CommandContext&)> available;
};

// Every command of the main window, in ribbon order.
QList<RibbonCommand> RibbonCommands();

enum class CommandOutcome { Cancelled, Opened, NoWindow };

// Runs one command: a guarded command first asks for an operator with its right (the
// confirmed operator becomes the station's current operator), then its window opens. A
// cancelled confirmation changes nothing.
CommandOutcome RunRibbonCommand(const RibbonCommand& command, CommandContext& context);

// Connects every command of the table to the window's button of the same object name and
// enables the buttons whose command can run.
void WireRibbonCommands(QWidget& window, const CommandContext& context);

}  // namespace servora
