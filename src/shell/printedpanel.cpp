/*
 * Builds the "即时出品" group: a row of buttons above a read-only table bound to its own
 * PrintedItemsModel, and swaps the pause button's caption and icon when the caller reports the
 * pause state. The panel keeps no state of its own. The buttons, the table and the model are
 * public members that other code connects and fills.
 */
#include "shell/printedpanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "dispatch/printeditemsmodel.h"
#include "platform/ui/noticetableview.h"
#include "shell/stationicons.h"

using namespace Qt::StringLiterals;

namespace servora {

PrintedPanel::PrintedPanel(QWidget* parent) : QGroupBox(u"即时出品"_s, parent) {
    setFixedWidth(584);
    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btnQueryPrinted = new QPushButton(commandIcon(CommandGlyph::Query, 24), u"已出品查询"_s, this);
    btnQueryPrinted->setObjectName(u"btnQueryPrinted"_s);
    btnPauseAutoPrint = new QPushButton(commandIcon(CommandGlyph::Pause, 24), u"暂停打单"_s, this);
    for (QPushButton* b : {btnQueryPrinted, btnPauseAutoPrint}) {
        b->setMinimumHeight(44);
        buttons->addWidget(b);
    }
    // "已出品查询" carries the object name btnQueryPrinted, so code elsewhere can find it by name; it
    // stays disabled until something enables it.
    btnQueryPrinted->setEnabled(false);
    buttons->addStretch(1);
    column->addLayout(buttons);

    model = new PrintedItemsModel(this);
    grdPrinted = new NoticeTableView(u"无出品数据"_s, this);
    grdPrinted->setModel(model);
    grdPrinted->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no selection and no edit triggers, the table only displays. With both scroll bars off,
    // rows beyond the visible height cannot be scrolled to.
    grdPrinted->setSelectionMode(QAbstractItemView::NoSelection);
    grdPrinted->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPrinted->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPrinted->verticalHeader()->hide();
    grdPrinted->verticalHeader()->setDefaultSectionSize(26);
    // The item name takes the room the other columns leave.
    QHeaderView* header = grdPrinted->horizontalHeader();
    header->setMinimumSectionSize(40);
    header->setDefaultSectionSize(56);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Every other column keeps the fixed 56 px default, and column 1 takes whatever width is left.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    column->addWidget(grdPrinted, 1);
}

void PrintedPanel::showPaused(bool paused) {
    btnPauseAutoPrint->setText(paused ? u"继续打单"_s : u"暂停打单"_s);
    btnPauseAutoPrint->setIcon(commandIcon(paused ? CommandGlyph::Resume : CommandGlyph::Pause, 24));
}

}  // namespace servora
