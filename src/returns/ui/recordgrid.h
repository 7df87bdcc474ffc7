#pragma once

#include <QString>
#include <functional>

#include "returns/recordgridmodel.h"

class QWidget;

namespace servora {

class NoticeTableView;
class Prompter;

// A read-only grid over a RecordGridModel with the empty-list notice, whole-row selection
// and columns sized to their contents; `rowChanged` is told the current row.
NoticeTableView* MakeRecordGrid(RecordGridModel* model, const QString& notice, QWidget* parent,
                                std::function<void(int)> rowChanged = {});

// The current row of a grid, -1 when none.
int CurrentRow(const NoticeTableView* grid);

// Runs a window's handler: a database or other error is shown to the operator and the
// window stays as it was.
void RunHandler(Prompter& prompter, const std::function<void()>& handler);

}  // namespace servora
