#pragma once

#include <QTableView>
#include <QWidget>
#include <functional>

namespace servora {

class LedgerHeaderView;
class LedgerModel;
class StockLedger;

// The ledger's table: read-only, whole rows selected, the first columns frozen while the
// rest scroll sideways (a second view over the first columns, sharing model, selection
// and vertical scrolling).
class LedgerTableView final : public QTableView {
public:
    LedgerTableView(LedgerModel* model, const StockLedger& ledger, int frozenColumns, QWidget* parent = nullptr);

    QTableView* frozenView() const { return frozen_; }
    LedgerHeaderView* titles() const { return titles_; }
    LedgerHeaderView* frozenTitles() const { return frozenTitles_; }
    int frozenColumns() const { return frozenColumns_; }
    // Widths fitted to titles, cells and the footer sums.
    void fitColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void placeFrozenView();

    const StockLedger& ledger_;
    int frozenColumns_;
    QTableView* frozen_;
    LedgerHeaderView* titles_;
    LedgerHeaderView* frozenTitles_;
};

// The footer row under the table: the sums of the columns that have one, each under its
// column, the frozen columns staying in place like the table's.
class LedgerFooter final : public QWidget {
public:
    LedgerFooter(LedgerTableView& table, const StockLedger& ledger, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LedgerTableView& table_;
    const StockLedger& ledger_;
};

// Table and footer together.
class LedgerGrid final : public QWidget {
public:
    explicit LedgerGrid(const StockLedger& ledger, QWidget* parent = nullptr);

    // A title was clicked (either the frozen or the scrolling part).
    void onTitleClicked(std::function<void(int column)> handler) { titleClicked_ = std::move(handler); }
    // The rows or their order changed.
    void reload();

    LedgerTableView* table() const { return table_; }
    LedgerFooter* footer() const { return footer_; }
    LedgerModel* model() const { return model_; }

private:
    LedgerModel* model_;
    LedgerTableView* table_;
    LedgerFooter* footer_;
    std::function<void(int)> titleClicked_;
};

}  // namespace servora
