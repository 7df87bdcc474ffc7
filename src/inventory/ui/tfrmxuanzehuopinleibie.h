#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;

namespace servora {

class CategoryTreeWidget;
class TSysset;

// The category picker "选择货品类别": the category tree and two buttons. "选择(&S)" with a node
// chosen closes with OK and leaves the node's path text (..\A\B\C) and code; with no node
// chosen it does nothing. Opening reads the categories (DbError on failure).
class TfrmXuanZeHuoPinLeiBie final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmXuanZeHuoPinLeiBie(TSysset& sys, QWidget* parent = nullptr);

    const QString& pathText() const { return pathText_; }
    const QString& categoryCode() const { return categoryCode_; }

    QGroupBox* grpCategory = nullptr;
    CategoryTreeWidget* tvCategory = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnReturn = nullptr;

    void btnSelectClick();

private:
    QString pathText_;
    QString categoryCode_;
};

}  // namespace servora
