#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

#include "inventory/documentstore.h"

#include "inventory/stocklines.h"

namespace servora {

class Prompter;
class TSysset;

// The lines grid of a stock document: "品名", "规格", "单位" (looked up by goods number),
// "数量" (editable, 0.00) and "备注" (editable). A quantity must be above 0 and at most
// 999999.99; other input is refused with a message. `recomputeAmount` makes the amount
// follow the quantity at once (profit/loss documents); otherwise the amount stays as
// allocated until the document is saved.
class StockLinesModel final : public QAbstractTableModel {
public:
    StockLinesModel(TSysset& sys, bool recomputeAmount, QObject* parent = nullptr);

    void setLines(StockLineSet* lines);
    StockLineSet* lines() const { return lines_; }
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static constexpr int kQuantityColumn = 3;

private:
    TSysset& sys_;
    bool recomputeAmount_;
    StockLineSet* lines_ = nullptr;
    mutable QHash<int, GoodsInfo> goods_;  // looked up once per goods item
};

}  // namespace servora
