/*
 * Paints the grid as usual, then, with no model or no rows, draws the notice centred in the
 * viewport in the placeholder colour.
 */
#include "platform/ui/noticetableview.h"

#include <QPainter>

namespace servora {

NoticeTableView::NoticeTableView(QString notice, QWidget* parent)
    : QTableView(parent), notice_(std::move(notice)) {}

void NoticeTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, notice_);
}

}  // namespace servora
