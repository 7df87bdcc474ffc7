#pragma once

#include <QIcon>
#include <QPixmap>

namespace servora {

// The connection states shown in the status bar: live database, disconnected, training
// database.
enum class ConnectionIcon { Live = 0, Disconnected = 1, Training = 2 };
QPixmap connectionPixmap(ConnectionIcon state, int size = 16);

// Pictures of the ribbon commands, drawn here so the station ships no image files.
enum class CommandGlyph {
    Transfer, ProfitLoss, Stock, OutOfStock, RoomChange, ReturnSignOff, Report, Update,
    Password, Exit, Query, Pause, Resume
};
QIcon commandIcon(CommandGlyph glyph, int size = 40);

}  // namespace servora
