#include "shell/statusbarpanels.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The width each panel keeps when texts are long: 0 keeps the whole text.
constexpr int kLeast[StatusBarPanels::PanelCount] = {0, 70, 0, 0, 60, 60, 60};
constexpr int kPadding = 8;  // both sides together, inside the frame

}  // namespace

ElidedPanel::ElidedPanel(int least, QWidget* parent) : QFrame(parent), least_(least) {
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedPanel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(text);
    updateGeometry();
    update();
}

// Two pixels spare: glyph advances are rounded, and a whole text must never be elided.
int ElidedPanel::textWidth() const { return fontMetrics().horizontalAdvance(text_) + kPadding + 2 * frameWidth() + 2; }

QString ElidedPanel::shownText() const {
    return fontMetrics().elidedText(text_, Qt::ElideRight, contentsRect().width() - kPadding);
}

QSize ElidedPanel::sizeHint() const { return {textWidth(), fontMetrics().height() + 2 * frameWidth() + 2}; }

QSize ElidedPanel::minimumSizeHint() const {
    const QSize whole = sizeHint();
    return {least_ > 0 ? std::min(least_, whole.width()) : whole.width(), whole.height()};
}

void ElidedPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect().adjusted(kPadding / 2, 0, -kPadding / 2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     shownText());
}

StatusBarPanels::StatusBarPanels(QStatusBar* bar) {
    bar->setSizeGripEnabled(false);
    connection_ = new QLabel(bar);
    connection_->setFixedWidth(20);
    connection_->setFrameShape(QFrame::StyledPanel);
    connection_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connection_->setContentsMargins(2, 1, 0, 0);
    bar->addWidget(connection_);
    // Right after the connection icon, shown only while the link is down or just healed:
    // then it matters more than the venue's texts, which give way at the right.
    link_ = new ElidedPanel(160, bar);
    link_->setStyleSheet(u"QFrame { color: #b00020; }"_s);
    link_->setFrameShape(QFrame::NoFrame);
    bar->addWidget(link_);
    link_->hide();
    for (int i = CardReader; i < PanelCount; ++i) {
        panels_[i] = new ElidedPanel(kLeast[i], bar);
        // The venue's texts take what is left; the others their own width.
        bar->addWidget(panels_[i], i >= Info ? 1 : 0);
    }
    // The printer's last failure, in plain words, so staff see why a ticket did not come.
    printer_ = new ElidedPanel(220, bar);
    printer_->setFrameShape(QFrame::NoFrame);
    bar->addPermanentWidget(printer_);
}

void StatusBarPanels::setText(int panel, const QString& text) {
    if (ElidedPanel* p = this->panel(panel)) p->setText(text);
}

QString StatusBarPanels::text(int panel) const {
    const ElidedPanel* p = this->panel(panel);
    return p ? p->text() : QString();
}

ElidedPanel* StatusBarPanels::panel(int panel) const {
    return panel > Connection && panel < PanelCount ? panels_[panel] : nullptr;
}

void StatusBarPanels::setConnectionIcon(const QPixmap& icon, const QString& tip) {
    connection_->setPixmap(icon);
    connection_->setToolTip(tip);
}

void StatusBarPanels::setLinkStatus(const QString& text) {
    link_->setText(text);
    link_->setVisible(!text.isEmpty());
}

QString StatusBarPanels::linkStatus() const { return link_->text(); }

void StatusBarPanels::setPrinterStatus(const QString& text) { printer_->setText(text); }

QString StatusBarPanels::printerStatus() const { return printer_->text(); }

}  // namespace servora
