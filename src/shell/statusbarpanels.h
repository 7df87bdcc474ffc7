#pragma once

#include <QFrame>
#include <QString>
#include <array>

class QLabel;
class QPixmap;
class QStatusBar;

namespace servora {

// A status bar panel that shows as much of its text as the bar leaves it, cut with "…",
// and the whole text in its tooltip.
class ElidedPanel final : public QFrame {
    Q_OBJECT
public:
    // `least`: the width it keeps however long the others are; 0 keeps its whole text.
    explicit ElidedPanel(int least, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    // What the panel shows at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth() const;
    QString text_;
    int least_;
};

// The main window's status bar: the connection icon, the link's state right after it while
// it is down or just healed, the card reader, operator, business date and the venue's three
// texts, and the printer's last failure on the right. It fits the counter's 1024 px: the
// operator and date are never cut; the printer's state keeps a wide share; the venue's texts
// give way first.
class StatusBarPanels {
public:
    // Panels by number, as the suite numbers them.
    enum Panel { Connection = 0, CardReader, Operator, Date, Info, Title, Venue, PanelCount };

    // Makes the panels in `bar`, which owns them.
    explicit StatusBarPanels(QStatusBar* bar);

    void setText(int panel, const QString& text);
    QString text(int panel) const;
    void setConnectionIcon(const QPixmap& icon, const QString& tip);
    void setLinkStatus(const QString& text);
    QString linkStatus() const;
    void setPrinterStatus(const QString& text);
    QString printerStatus() const;

    // The panel's widget (for tests: its geometry and shown text); the connection panel
    // is a plain frame with the icon.
    ElidedPanel* panel(int panel) const;
    ElidedPanel* linkPanel() const { return link_; }
    ElidedPanel* printerPanel() const { return printer_; }

private:
    QLabel* connection_ = nullptr;
    std::array<ElidedPanel*, PanelCount> panels_{};
    ElidedPanel* link_ = nullptr;
    ElidedPanel* printer_ = nullptr;
};

}  // namespace servora
