#pragma once

#include <QHeaderView>
#include <functional>

#include "inventory/ledger.h"

namespace servora {

// The ledger grid's two-level titles: an upper title spans the run of columns that share it
// (drawn slice by slice, so it stays whole while columns scroll or resize), a one-level
// title fills both levels. Sort buttons show their marker.
class LedgerHeaderView final : public QHeaderView {
public:
    explicit LedgerHeaderView(QWidget* parent = nullptr);

    // Where the sort markers come from (the ledger).
    void setSortMarkers(std::function<LedgerSort(int)> markers) { markers_ = std::move(markers); }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    std::function<LedgerSort(int)> markers_;
};

}  // namespace servora
