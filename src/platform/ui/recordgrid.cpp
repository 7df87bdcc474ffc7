/*
 * Builds the read-only record grids of the windows and the return-items box, and runs window
 * handlers so errors become prompts. MakeRecordGrid wires a model to a NoticeTableView;
 * MakeReturnItemsList puts such a grid with four fixed columns in a group box over a total label,
 * and ReturnItemsList::show fills it and sums its figures.
 */
#include "platform/ui/recordgrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "link/db/dberror.h"
#include "platform/core/money.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

namespace servora {

NoticeTableView* MakeRecordGrid(RecordGridModel* model, const QString& notice, QWidget* parent,
                                std::function<void(int)> rowChanged) {
    auto* grid = new NoticeTableView(notice, parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    MakeRowsFingerSized(grid);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < model->columns().size(); ++i)
        if (model->columns().at(i).hidden) grid->setColumnHidden(i, true);
    // An invalid current index reaches the callback as row -1.
    if (rowChanged) {
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                         [rowChanged](const QModelIndex& current) { rowChanged(current.row()); });
    }
    // After every setRows the columns fit the new text and a filled list has its first row
    // selected.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model] {
        grid->resizeColumnsToContents();
        if (model->rowCount() > 0) grid->selectRow(0);
    });
    return grid;
}

namespace {
// Position of 金额 in the column list below; the two must stay in step.
constexpr int kAmountColumn = 2;
}  // namespace

ReturnItemsList MakeReturnItemsList(QWidget* parent, std::function<void(int)> rowChanged) {
    using namespace Qt::StringLiterals;
    ReturnItemsList list;
    list.box = new QGroupBox(u"退单项目"_s, parent);
    list.model = new RecordGridModel({{u"项目名称"_s, u"F_FoodName"_s},
                                      {u"数量"_s, u"F_Quantity"_s, RecordGridModel::Kind::Whole},
                                      {u"金额"_s, u"F_Money"_s, RecordGridModel::Kind::Money},
                                      {u"备注"_s, u"F_Note"_s}},
                                     list.box);
    list.grid = MakeRecordGrid(list.model, u"无退单项目"_s, list.box, std::move(rowChanged));
    list.total = new QLabel(list.box);
    list.total->setAlignment(Qt::AlignRight);
    auto* layout = new QVBoxLayout(list.box);
    layout->addWidget(list.grid);
    layout->addWidget(list.total);
    return list;
}

void ReturnItemsList::show(QList<QSqlRecord> rows) {
    using namespace Qt::StringLiterals;
    Money sum;
    Money amount;
    bool priced = false;
    for (const QSqlRecord& r : rows) {
        sum += Money::fromVariant(r.value(u"F_Quantity"_s));
        // priced turns true once any row has an F_Money field, even a NULL one.
        priced = priced || r.contains(u"F_Money"_s);
        amount += Money::fromVariant(r.value(u"F_Money"_s));
    }
    // Summing comes first: after the move, rows no longer holds the records.
    model->setRows(std::move(rows));
    grid->setColumnHidden(kAmountColumn, !priced);  // a sign-off list has no amounts
    total->setText(u"合计: "_s + sum.toText(0) + (priced ? u"   金额: "_s + amount.toText() : QString()));
}

void ReturnItemsList::showWithoutFigures(QList<QSqlRecord> rows) {
    using namespace Qt::StringLiterals;
    // Figures are nulled, not removed, so the columns stay and show empty; fields a row lacks are
    // left alone.
    for (QSqlRecord& r : rows)
        for (const QString& figure : {u"F_Quantity"_s, u"F_Money"_s})
            if (r.contains(figure)) r.setNull(figure);
    model->setRows(std::move(rows));
    total->setText(u"合计: —"_s);
}

int CurrentRow(const NoticeTableView* grid) {
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// DbError shows its text(), other std::exception types their what(); other thrown types are not
// caught here.
void RunHandler(Prompter& prompter, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const DbError& e) {
        prompter.ShowPrompt(e.text());
    } catch (const std::exception& e) {
        prompter.ShowPrompt(QString::fromUtf8(e.what()));
    }
}

}  // namespace servora
