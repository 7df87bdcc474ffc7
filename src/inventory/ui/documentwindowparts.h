#pragma once

#include <QLabel>
#include <QString>

class QPushButton;
class QStatusBar;
class QWidget;

namespace servora {

class TSysset;

// Pieces the transfer and profit/loss windows share: the touch-sized buttons, the red
// approved stamp and the four-panel status bar ("制单人:", "制单时间:", "审核人:", "审核时间:").
QPushButton* DocumentButton(const QString& caption, QWidget* parent);

class ApprovedStamp final : public QLabel {
public:
    explicit ApprovedStamp(QWidget* parent = nullptr);
};

class DocumentStatusBar {
public:
    explicit DocumentStatusBar(QStatusBar* bar);
    void setMaker(const QString& name, const QString& time);
    void setApprover(const QString& name, const QString& time);
    QString panelText(int panel) const;

private:
    QLabel* panels_[4];
};

// "Select Distinct DJ_JingShouRen from CK_DanJu": the handler choices; false when it fails.
bool LoadHandlers(TSysset& sys, QStringList* handlers, bool skipEmpty);

}  // namespace servora
