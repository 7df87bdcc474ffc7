#pragma once

#include <QList>
#include <QString>

#include "inventory/stockdocument.h"
#include "platform/core/money.h"

namespace servora {

class TSysset;

// How outbound quantities are drawn: first in, first out over the warehouse's batches, or
// from batches the user picks one by one (warehouses only).
enum class OutMode { Fifo, ChosenBatch };

// One row of the batch-add window: a goods item with its quantity on hand, or (chosen-batch
// mode) one batch with its remaining quantity; MX_ShuLiang is what the user types.
struct BatchAddRow {
    int MX_ID = 0;
    int HP_No = 0;
    QString HP_Name;
    QString HPLB_Name;
    QString HPLB_ID;
    QString HP_GuiGe;
    QString HP_DanWei;
    QString HP_ZhuJiMa;      // upper case
    Money HP_LastInPrice;    // last purchase price at the holder, or the batch's unit price
    Money HP_LastOutPrice;
    Money HP_KuCunShu;       // on hand, or left in the batch
    int PiHaoID = 0;         // chosen-batch mode only
    QString RuKuRiQi;        // batch date yyyy-MM-dd, chosen-batch mode only
    QString BeiZhu;          // remark of the batch's document, "结转" for a carry-forward batch
    Money MX_ShuLiang;
};

// The batch-add window's rows ("批量添加明细") for one holder: the statement chosen by holder
// kind, out mode and carry-forward date, the typed quantities, and the row filter set by
// the category tree and the searches.
class BatchAddList {
public:
    explicit BatchAddList(TSysset& sys) : sys_(sys) {}

    // Loads the rows of a holder; every quantity starts at 0. A bar always draws first in,
    // first out. False (a failed statement, reported the station's way) leaves the rows as
    // they were.
    bool setup(const QString& holder, HolderKind kind, OutMode mode);
    // The other out mode: the rows are read again, so typed quantities are lost.
    bool setOutMode(OutMode mode);

    const QString& holder() const { return holder_; }
    HolderKind holderKind() const { return kind_; }
    OutMode outMode() const { return mode_; }
    bool outModeChoosable() const { return kind_ == HolderKind::Warehouse; }

    // Filters; each replaces the one before.
    void filterByCategory(const QString& code);  // empty code clears
    void filterByName(const QString& text);      // name contains text
    void filterByCode(const QString& text);      // mnemonic contains text
    void clearFilter();
    // "&Q.查找": the mnemonic when it is not blank, else the name, else no filter.
    void search(const QString& name, const QString& code);

    // The rows that pass the filter, as indexes into allRows().
    QList<int> visibleRows() const;
    const QList<BatchAddRow>& allRows() const { return rows_; }
    void setQuantity(int rowIndex, Money quantity);
    // Footer: the typed quantities of the visible rows.
    Money visibleQuantity() const;
    // Rows whose typed quantity is not 0, in order: what the caller adds to its document.
    QList<BatchAddRow> chosenRows() const;

    // The statement and its values for the current holder, kind, mode and carry-forward
    // date (exposed for tests and the benchmark).
    QString statement(QList<QVariant>* values) const;

private:
    enum class FilterKind { None, Category, Name, Code };
    bool passes(const BatchAddRow& row) const;

    TSysset& sys_;
    QString holder_;
    HolderKind kind_ = HolderKind::Warehouse;
    OutMode mode_ = OutMode::Fifo;
    QList<BatchAddRow> rows_;
    FilterKind filter_ = FilterKind::None;
    QString filterText_;
};

// Label of a carry-forward batch in the batch-add rows.
inline const QString kCarryForwardRemark = QStringLiteral("结转");

}  // namespace servora
