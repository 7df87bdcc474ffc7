/*
 * Helpers shared by the returns windows. MakeRecordGrid wires a RecordGridModel to a read-only
 * NoticeTableView with whole-row selection. CurrentRow reads that grid's current row. RunHandler
 * turns a handler's exceptions into a prompt so the window carries on.
 */
#include "returns/ui/recordgrid.h"

#include <QHeaderView>

#include "link/dberror.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"

namespace servora {

NoticeTableView* MakeRecordGrid(RecordGridModel* model, const QString& notice, QWidget* parent,
                                std::function<void(int)> rowChanged) {
    auto* grid = new NoticeTableView(notice, parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Hidden columns are applied once, when the grid is built, from the model's column list.
    for (int i = 0; i < model->columns().size(); ++i)
        if (model->columns().at(i).hidden) grid->setColumnHidden(i, true);
    if (rowChanged) {
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                         [rowChanged](const QModelIndex& current) { rowChanged(current.row()); });
    }
    // After each reset the columns are fitted to the new data. The first row, when there is one,
    // becomes current, and that change also reaches rowChanged through the connection above.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model] {
        grid->resizeColumnsToContents();
        if (model->rowCount() > 0) grid->selectRow(0);
    });
    return grid;
}

int CurrentRow(const NoticeTableView* grid) {
    const QModelIndex index = grid->currentIndex();
    // Also -1 when nothing is current yet, for example on an empty model.
    return index.isValid() ? index.row() : -1;
}

void RunHandler(Prompter& prompter, const std::function<void()>& handler) {
    // A DbError is shown by its own text, and any other std::exception by what() read as UTF-8;
    // anything else is not caught here.
    try {
        handler();
    } catch (const DbError& e) {
        prompter.ShowPrompt(e.text());
    } catch (const std::exception& e) {
        prompter.ShowPrompt(QString::fromUtf8(e.what()));
    }
}

}  // namespace servora
