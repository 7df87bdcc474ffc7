#pragma once

#include <QString>
#include <QTableView>

namespace servora {

// A grid that shows a notice ("无出品数据") in its middle while it has no rows.
class NoticeTableView final : public QTableView {
public:
    explicit NoticeTableView(QString notice, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString notice_;
};

}  // namespace servora
