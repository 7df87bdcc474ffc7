#pragma once

#include <QGroupBox>

class QPushButton;
class QTableView;

namespace servora {

class PrintedItemsModel;

// "即时出品": the items the print point dispatched last, with "已出品查询" and the
// pause button above them. The list is shown, not chosen from.
class PrintedPanel final : public QGroupBox {
    Q_OBJECT

public:
    explicit PrintedPanel(QWidget* parent);

    // The pause button offers what a tap does next: "暂停打单" or "继续打单".
    void showPaused(bool paused);

    QPushButton* btnQueryPrinted = nullptr;
    QPushButton* btnPauseAutoPrint = nullptr;
    QTableView* grdPrinted = nullptr;
    PrintedItemsModel* model = nullptr;
};

}  // namespace servora
