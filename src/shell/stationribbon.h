#pragma once

#include <QTabWidget>

class QLabel;
class QToolButton;

namespace servora {

// The print point's commands on top of the main window, in four groups (吧台库存, 吧台操作,
// 报表打印, 登录), with the venue's small logo in its corner. Every button starts disabled:
// the command table enables what the station can run.
class StationRibbon final : public QTabWidget {
    Q_OBJECT

public:
    explicit StationRibbon(QWidget* parent);

    QLabel* logo() const { return logo_; }
    // The button of that object name ("btnQueryStore", "btnExit", ...).
    QToolButton* command(const QString& name) const;

private:
    QLabel* logo_ = nullptr;
};

}  // namespace servora
