#pragma once

#include "platform/core/money.h"

class QString;
class QWidget;

namespace servora {

class TSysset;
struct MemberGifts;

// The main window's commands of the returns subsystem: each shows its window modally over
// `parent` and frees it when closed.
void OpenReturnSignOff(TSysset& sys, QWidget* parent);  // "退品签收"
void OpenRoomChanges(TSysset& sys, QWidget* parent);    // "转房查询"

// The return window for a row of the consumption viewer; true when a return was entered.
bool OpenReturnWindow(TSysset& sys, MemberGifts& gifts, const QString& inputGroupId, const QString& foodNo,
                      bool openRoomItem, Money canReturn, qint64 fId, QWidget* parent);

}  // namespace servora
