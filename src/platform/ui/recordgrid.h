#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

#include "platform/ui/recordgridmodel.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace servora {

class NoticeTableView;
class Prompter;

// A read-only grid over a RecordGridModel with the empty-list notice, whole-row selection
// and columns sized to their contents; `rowChanged` is told the current row.
NoticeTableView* MakeRecordGrid(RecordGridModel* model, const QString& notice, QWidget* parent,
                                std::function<void(int)> rowChanged = {});

// The box "退单项目" of the return and sign-off windows: the items with their quantities
// (and amounts, when the rows carry F_Money) and a line under the grid with their sums.
struct ReturnItemsList {
    QGroupBox* box = nullptr;
    RecordGridModel* model = nullptr;
    NoticeTableView* grid = nullptr;
    QLabel* total = nullptr;

    void show(QList<QSqlRecord> rows);
    // The items without quantities and amounts: while the quantity typed is refused, the
    // list must not go on showing the last one that was taken.
    void showWithoutFigures(QList<QSqlRecord> rows);
};
ReturnItemsList MakeReturnItemsList(QWidget* parent, std::function<void(int)> rowChanged);

// The current row of a grid, -1 when none.
int CurrentRow(const NoticeTableView* grid);

// Runs a window's handler: a database or other error is shown to the operator and the
// window stays as it was.
void RunHandler(Prompter& prompter, const std::function<void()>& handler);

}  // namespace servora
