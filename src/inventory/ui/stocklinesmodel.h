#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

#include "inventory/documentstore.h"
#include "inventory/stocklines.h"

namespace servora {

class TSysset;

// The lines grid of a stock document: "品名", "规格", "单位" (looked up by goods number),
// "数量" (editable, 0.00), "单价" (0.0000) and "金额" (0.00) as stored, and "备注" (editable).
// A quantity must be above 0 and at most 999999.99; other input is refused with a message.
// The edited line goes to the commit function, which writes it (and may draw it again);
// without one it is written into the line set as typed. A read-only grid edits nothing.
class StockLinesModel final : public QAbstractTableModel {
public:
    using Commit = std::function<bool(const StockLine& edited)>;
    StockLinesModel(TSysset& sys, QObject* parent = nullptr);

    void setLines(StockLineSet* lines);
    StockLineSet* lines() const { return lines_; }
    void setCommit(Commit commit) { commit_ = std::move(commit); }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static constexpr int kQuantityColumn = 3;
    static constexpr int kPriceColumn = 4;
    static constexpr int kAmountColumn = 5;
    static constexpr int kRemarkColumn = 6;

private:
    TSysset& sys_;
    StockLineSet* lines_ = nullptr;
    Commit commit_;
    bool readOnly_ = false;
    mutable QHash<int, GoodsInfo> goods_;  // looked up once per goods item
};

}  // namespace servora
