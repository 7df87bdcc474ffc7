/*
 * Loads and filters the rows of the batch-add window. statement picks one of two SQL builders: per
 * batch for a warehouse in chosen-batch mode, per goods item otherwise. It fills the positional
 * values in the same order as that builder's ? marks. setup binds the values, runs the query and
 * maps each record into a BatchAddRow; on failure it restores the previous holder, kind and mode.
 * The filter members only change which indexes visibleRows reports, while rows_ and the typed
 * quantities stay as they are, and chosenRows ignores the filter.
 */
#include "inventory/batchadd.h"

#include <QDate>
#include <QDateTime>

#include "inventory/categorytree.h"
#include "inventory/stockstatements.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Per goods item: the quantity on hand at the holder (snapshot in force plus open
// documents) and the last purchase price there; every goods item stays, missing sides
// count 0.
QString perGoodsStatement(HolderKind kind, bool withSnapshot) {
    // A bar and a warehouse differ in the signed-quantity expression and in the document column
    // that names the holder.
    const bool bar = kind == HolderKind::Bar;
    // The ? marks come in this order: price holder and price kind, then (with a snapshot) date,
    // kind and holder, then the open-document holder. This matches the order statement() appends
    // values.
    QString sql = u"Select HP.HP_No,HP_Name,HPLB_Name,HP_DanWei,HP_GuiGe,"
                  u"Coalesce(CPCK_LastInPrice,0) HP_LastInPrice,HP_LastOutPrice,HP.HPLB_ID,"
                  u"HP_ZhuJiMa, "_s +
                  (withSnapshot ? u"Coalesce(QC.QianKuCun,0) + "_s : QString()) +
                  u"Coalesce(FS.ShuLiang,0) HP_KuCunShu from CK_HuoPin HP "
                  u"INNER JOIN CK_HuoPinLeiBie HPLB ON (HPLB.HPLB_ID=HP.HPLB_ID) "
                  u"LEFT JOIN CK_PriceOfCangKu CPCK ON (HP.HP_No=CPCK.CPCK_HpNo) "
                  u"And (CPCK.CPCK_CangKuNo=?) And (CPCK.CPCK_LeiBie=?)"_s;
    // Sums the carry-forward quantity per goods item for the snapshot date, holder kind and
    // holder.
    if (withSnapshot)
        sql += u" LEFT JOIN (Select KCJZ.HP_No,Sum(KCJZ_KuCunShuLiang) QianKuCun "
               u"From CK_KuCunJieZhuan KCJZ Where (KCJZ_JieZhuanRiQi=?) "
               u"And (KCJZ_ChangKuLeiBie=?) And (CK_No=?) Group By KCJZ.HP_No) QC "
               u"ON (HP.HP_No=QC.HP_No)"_s;
    // Only documents not yet carried forward (DJ_JieZhuanBiaoZhi=0) count. For example, a snapshot
    // of 10 plus open documents netting -3 shows 7 on hand.
    sql += u" LEFT JOIN (Select DJMX.HP_No,"_s +
           (bar ? BarSignedQuantity() : WarehouseSignedQuantity()) +
           u" ShuLiang From CK_DanJu DJ INNER JOIN CK_DanJuMingXi DJMX ON (DJ.DJ_ID=DJMX.DJ_ID) "
           u"Where (DJ_JieZhuanBiaoZhi=0) And "_s +
           (bar ? u"(DJ.DJ_ChuPinDianNo=?)"_s : u"(DJ.DJ_CangKuNo=?)"_s) +
           u" Group By DJMX.HP_No) FS ON (HP.HP_No=FS.HP_No) Order By HP.HP_No"_s;
    return sql;
}

// Per batch of a warehouse: its carry-forward batches (when a snapshot is in force) before
// its open inbound document batches, each with what is left of it.
QString perBatchStatement(bool withSnapshot) {
    // Named columns: the order of a Union goes by the names of its result columns.
    const QString columns = u"Select HP.HP_No HP_No,HP_Name,HPLB_Name,HP_DanWei,HP_GuiGe,"
                            u"HP.HPLB_ID HPLB_ID,HP_ZhuJiMa, "_s;
    // The ? order is remark, holder and snapshot date for the carry-forward part, then the holder
    // for the open inbound part, as statement() appends them. Carry-forward batches are read with
    // KCJZ_ChangKuLeiBie=0 only.
    QString sql;
    if (withSnapshot)
        sql += columns +
               u"KCJZ.KCJZ_JieZhuanRiQi DJ_DanJuRiQi,? DJ_BeiZhu,KCJZ.KCJZ_PiHaoID DJMX_PiHaoID,"
               u"KCJZ_DanJia HP_LastInPrice,HP_LastOutPrice,KCJZ_KuCunShuLiang DJMX_ShuLiang,"
               u"KCJZ_KuCunShuLiang-"_s +
               DrawnQuantity(u"KCJZ.KCJZ_PiHaoID"_s) +
               u" HP_KuCunShu,0 BatchSource From CK_KuCunJieZhuan KCJZ "
               u"INNER JOIN CK_HuoPin HP On (KCJZ.HP_No=HP.HP_No) "
               u"INNER JOIN CK_HuoPinLeiBie HPLB On (HP.HPLB_ID=HPLB.HPLB_ID) "
               u"Where (KCJZ.CK_No=?) And (KCJZ_JieZhuanRiQi=?) And ((KCJZ_KuCunShuLiang-"_s +
               DrawnQuantity(u"KCJZ.KCJZ_PiHaoID"_s) +
               u") > 0) And (Not KCJZ.KCJZ_PiHaoID Is Null) And (KCJZ_ChangKuLeiBie=0)"
               u" Union All "_s;
    // Each open inbound batch keeps only what is left after DrawnQuantity. Batches with nothing
    // left or no batch id are dropped. BatchSource 0 before 1 lists carry-forward batches first
    // within each goods item.
    sql += columns +
           u"DJ.DJ_DanJuRiQi DJ_DanJuRiQi,DJ.DJ_BeiZhu DJ_BeiZhu,DJMX.DJMX_PiHaoID DJMX_PiHaoID,"
           u"DJMX_DanJia HP_LastInPrice,"
           u"HP_LastOutPrice,DJMX_ShuLiang,DJMX_ShuLiang-"_s +
           DrawnQuantity(u"DJMX.DJMX_PiHaoID"_s) +
           u" HP_KuCunShu,1 BatchSource From CK_DanJu DJ INNER JOIN CK_DanJuMingXi DJMX On "
           u"(DJ.DJ_ID=DJMX.DJ_ID) INNER JOIN CK_HuoPin HP On (DJMX.HP_No=HP.HP_No) "
           u"INNER JOIN CK_HuoPinLeiBie HPLB On (HP.HPLB_ID=HPLB.HPLB_ID) "
           u"Where (DJ_JieZhuanBiaoZhi=0) And (DJ.DJ_CangKuNo=?) And"_s +
           InboundBatchCondition() + u" And ((DJMX_ShuLiang-"_s +
           DrawnQuantity(u"DJMX.DJMX_PiHaoID"_s) +
           u") > 0) And (Not DJMX.DJMX_PiHaoID Is Null) "
           u"Order By HP_No,BatchSource,DJMX_PiHaoID"_s;
    return sql;
}

// A document date from the venue server (a date-time) or the embedded database (text).
QString dateText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(u"yyyy-MM-dd"_s);
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(u"yyyy-MM-dd"_s);
    // Plain text keeps its first 10 characters, the yyyy-MM-dd part.
    return value.toString().left(10);
}

}  // namespace

QString BatchAddList::statement(QList<QVariant>* values) const {
    // A non-empty CarryForwardDate is what puts the snapshot into either statement.
    const bool withSnapshot = !sys_.CarryForwardDate.isEmpty();
    // The enum's integer binds both the price kind and the carry-forward kind columns.
    const int kindCode = static_cast<int>(kind_);
    values->clear();
    if (kind_ == HolderKind::Warehouse && mode_ == OutMode::ChosenBatch) {
        if (withSnapshot) *values << kCarryForwardRemark << holder_ << sys_.CarryForwardDate;
        *values << holder_;
        return perBatchStatement(withSnapshot);
    }
    *values << holder_ << kindCode;
    if (withSnapshot) *values << sys_.CarryForwardDate << kindCode << holder_;
    *values << holder_;
    return perGoodsStatement(kind_, withSnapshot);
}

// The old values are kept because statement() reads the members, so they must be set before the
// query and put back if it fails.
bool BatchAddList::setup(const QString& holder, HolderKind kind, OutMode mode) {
    const QString oldHolder = holder_;
    const HolderKind oldKind = kind_;
    const OutMode oldMode = mode_;
    holder_ = holder;
    kind_ = kind;
    // A bar is forced to Fifo whatever mode is asked for.
    mode_ = kind == HolderKind::Bar ? OutMode::Fifo : mode;

    QList<QVariant> values;
    SqlQuery q(sys_.venueDb, statement(&values));
    for (const QVariant& v : values) q.bind(v);
    // On failure rows_ is never touched, so the window keeps its previous rows and typed
    // quantities.
    if (!SafeOpen(sys_, q)) {
        holder_ = oldHolder;
        kind_ = oldKind;
        mode_ = oldMode;
        return false;
    }
    const bool perBatch = mode_ == OutMode::ChosenBatch;
    QList<BatchAddRow> rows;
    while (q.next()) {
        BatchAddRow row;
        // MX_ID numbers rows from 1 in read order. MX_ShuLiang is left at its default, so every
        // quantity starts over.
        row.MX_ID = static_cast<int>(rows.size()) + 1;
        row.HP_No = q.toInt(u"HP_No"_s);
        row.HP_Name = q.text(u"HP_Name"_s).trimmed();
        row.HPLB_Name = q.text(u"HPLB_Name"_s).trimmed();
        row.HPLB_ID = q.text(u"HPLB_ID"_s).trimmed();
        row.HP_GuiGe = q.text(u"HP_GuiGe"_s).trimmed();
        row.HP_DanWei = q.text(u"HP_DanWei"_s).trimmed();
        row.HP_ZhuJiMa = q.text(u"HP_ZhuJiMa"_s).trimmed().toUpper();
        row.HP_LastInPrice = q.money(u"HP_LastInPrice"_s);
        row.HP_LastOutPrice = q.money(u"HP_LastOutPrice"_s);
        row.HP_KuCunShu = q.money(u"HP_KuCunShu"_s);
        // Batch id, date and remark are read only in per-batch mode; goods rows keep the defaults.
        if (perBatch) {
            row.PiHaoID = q.toInt(u"DJMX_PiHaoID"_s);
            row.RuKuRiQi = dateText(q.value(u"DJ_DanJuRiQi"_s));
            row.BeiZhu = q.text(u"DJ_BeiZhu"_s);
        }
        rows.append(row);
    }
    rows_ = rows;
    return true;
}

// Rereads with the current holder and kind, so for a bar the mode stays Fifo.
bool BatchAddList::setOutMode(OutMode mode) { return setup(holder_, kind_, mode); }

void BatchAddList::filterByCategory(const QString& code) {
    filter_ = code.isEmpty() ? FilterKind::None : FilterKind::Category;
    filterText_ = code;
}

void BatchAddList::filterByName(const QString& text) {
    filter_ = FilterKind::Name;
    filterText_ = text;
}

void BatchAddList::filterByCode(const QString& text) {
    filter_ = FilterKind::Code;
    filterText_ = text;
}

void BatchAddList::clearFilter() {
    filter_ = FilterKind::None;
    filterText_.clear();
}

// Whitespace-only text counts as blank, but non-blank text is stored untrimmed as the filter.
void BatchAddList::search(const QString& name, const QString& code) {
    if (!code.trimmed().isEmpty())
        filterByCode(code);
    else if (!name.trimmed().isEmpty())
        filterByName(name);
    else
        clearFilter();
}

bool BatchAddList::passes(const BatchAddRow& row) const {
    switch (filter_) {
        case FilterKind::None: return true;
        // Category matching is a prefix match on the category code; name and mnemonic matching is
        // a case-insensitive substring match.
        case FilterKind::Category: return InCategory(row.HPLB_ID, filterText_);
        case FilterKind::Name: return row.HP_Name.contains(filterText_, Qt::CaseInsensitive);
        case FilterKind::Code: return row.HP_ZhuJiMa.contains(filterText_, Qt::CaseInsensitive);
    }
    return true;
}

QList<int> BatchAddList::visibleRows() const {
    QList<int> shown;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (passes(rows_.at(i))) shown.append(static_cast<int>(i));
    return shown;
}

void BatchAddList::setQuantity(int rowIndex, Money quantity) {
    // An out-of-range index is ignored.
    if (rowIndex >= 0 && rowIndex < rows_.size()) rows_[rowIndex].MX_ShuLiang = quantity;
}

Money BatchAddList::visibleQuantity() const {
    Money total;
    // Only visible rows count, so a filter changes the footer while chosenRows still returns
    // hidden rows that have quantities.
    for (int i : visibleRows()) total += rows_.at(i).MX_ShuLiang;
    return total;
}

QList<BatchAddRow> BatchAddList::chosenRows() const {
    QList<BatchAddRow> chosen;
    for (const BatchAddRow& row : rows_)
        if (!row.MX_ShuLiang.isZero()) chosen.append(row);
    return chosen;
}

}  // namespace servora
