/*
 * Builds the two parameterised statements of the bar stock ledger. BuildLedgerStatement selects
 * every goods item and LEFT JOINs one grouped subquery per quantity, computing totals and closing
 * stock in the select list. BuildNoBarStatement lists which goods have figures at print points
 * that are no bar. Both write through Builder, which records each bound value when its ? is
 * written, so the helpers must be called in the order their text appears. The dialect only shapes
 * the goods-number expression.
 */
#include "inventory/ledgerstatement.h"

#include "link/db/sqldialect.h"
#include "link/db/sqlplaceholders.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Statement text with its bound values kept in step.
class Builder {
public:
    Builder& add(const QString& text) {
        sql_ += text;
        return *this;
    }
    // Pairs one ? with one value; text holding several marks goes through addValues.
    Builder& add(const QString& text, const QVariant& value) {
        sql_ += text;
        values_ << value;
        return *this;
    }
    Builder& addValues(const QString& text, const QVariantList& values) {
        sql_ += text;
        values_ << values;
        return *this;
    }
    LedgerStatement take() { return {sql_, values_}; }

private:
    QString sql_;
    QVariantList values_;
};

// The point conditions of one column: " And (col=?)" for one point, " And (col In (?,..))"
// for all; a venue without print points matches nothing.
void addPoints(Builder& b, const QString& column, const LedgerStatementInput& in) {
    // One point binds its own number; for example, pointNo "02" gives " And (col=?)" bound to
    // "02".
    if (!in.allPoints) {
        b.add(u" And ("_s + column + u"=?)"_s, in.pointNo);
        return;
    }
    // An empty In list is not valid SQL, so an always-false condition is written instead.
    if (in.allPointNos.isEmpty()) {
        b.add(u" And (1=0)"_s);
        return;
    }
    // Three points give " In (?,?,?)" and bind their numbers in list order.
    QStringList marks(in.allPointNos.size(), u"?"_s);
    QVariantList values;
    for (const QString& no : in.allPointNos) values << no;
    b.addValues(u" And ("_s + column + u" In ("_s + marks.join(u',') + u"))"_s, values);
}

// Documents before the period (Do) and in the period (Dp).
void addDocsBefore(Builder& b, const LedgerStatementInput& in) {
    // Strictly before the period's first day: the history start, or the business day in the live
    // view.
    b.add(u" And (DJ.DJ_DanJuRiQi<?)"_s, in.history ? in.from : in.businessDate);
}
void addDocsIn(Builder& b, const LedgerStatementInput& in) {
    // Between includes both ends, so documents dated on from or on to both count.
    if (in.history)
        b.add(u" And (DJ.DJ_DanJuRiQi Between ?"_s, in.from).add(u" And ? )"_s, in.to);
    else
        b.add(u" And (DJ.DJ_DanJuRiQi=?)"_s, in.businessDate);
}

// A menu item names its goods item by the number in FD_WaveInterFaceCode, a text column.
// Goods numbers are compared with that number, never with the text: SQL Server would
// convert the text to a number and stop the whole ledger at the first code that is not one.
// A code that is not a whole number matches no goods item.
QString goodsNumberOfFood(const SqlDialect& dialect) {
    return dialect.wholeNumberOrNull(u"FD_WaveInterFaceCode"_s);
}

// Forfeited stored wine before (So) or in (Sp) the period, per goods item.
void addForfeits(Builder& b, const SqlDialect& d, const LedgerStatementInput& in, bool inPeriod,
                 const QString& alias) {
    // Only forfeits with SWC_JieZhuanBiaoZhi=0 and a non-blank code are summed, grouped by the
    // goods number derived from that code.
    b.add(u" LEFT JOIN (Select "_s + goodsNumberOfFood(d) + u" HP_No,Sum(SWC_Quantity) ShuLiang "
          u" From Food FD,StoredWineChongGong SWC "
          u" Where (FD.FD_No=SWC.SWC_FoodNo) And (SWC_JieZhuanBiaoZhi=0)"
          u" And (Not (FD_WaveInterFaceCode Is Null Or FD_WaveInterFaceCode=''))"_s);
    addPoints(b, u"SWC.SWC_PrintSetNo"_s, in);
    // There are three date cases: before the period, within a history range (both ends included),
    // or on the business day.
    if (!inPeriod)
        b.add(u" And (SWC_TheDate<?)"_s, in.history ? in.from : in.businessDate);
    else if (in.history)
        b.add(u" And (SWC_TheDate>=?"_s, in.from).add(u" And SWC_TheDate<=?)"_s, in.to);
    else
        b.add(u" And (SWC_TheDate=?)"_s, in.businessDate);
    b.add(u" Group By "_s + goodsNumberOfFood(d) + u" ) "_s + alias + u" ON (HP.HP_No="_s + alias +
          u".HP_No)"_s);
}

// Signed document quantities per goods item: `kind` 0 for every kind.
void addDocuments(Builder& b, const LedgerStatementInput& in, const QString& alias, int kind,
                  bool inPeriod, const QString& sign = u"DJ.DJ_FangXiang * DJMX.DJMX_ShuLiang"_s,
                  const QString& direction = {}) {
    // By default the sign is direction times quantity, so documents going either way net out in a
    // single sum.
    b.add(u" LEFT JOIN (Select HP_No,Sum("_s + sign + u") ShuLiang"
          u" From CK_DanJu DJ,CK_DanJuMingXi DJMX"
          u" Where (DJ.DJ_ID=DJMX.DJ_ID) "_s);
    addPoints(b, u"DJ_ChuPinDianNo"_s, in);
    b.add(u" And (DJ_JieZhuanBiaoZhi=0) "_s);
    // kind is written as a literal number and adds no bound value; 0 omits the condition entirely.
    if (kind != 0) b.add(u" And (DJ.DJ_DanJuLeiBie="_s + QString::number(kind) + u')');
    if (inPeriod)
        addDocsIn(b, in);
    else
        addDocsBefore(b, in);
    // direction is plain text without a placeholder; an empty string adds nothing.
    b.add(direction);
    b.add(u" Group By HP_No ) "_s + alias + u" ON (HP.HP_No="_s + alias + u".HP_No)"_s);
}

// Today's ordered items of one kind from the live order tables, per goods item.
void addSales(Builder& b, const SqlDialect& d, const LedgerStatementInput& in, const QString& alias,
              const QString& flag, const QString& kindCondition) {
    // flag and kindCondition are spliced in as text; only the point numbers and then the business
    // day are bound, in that order.
    b.add(u" LEFT JOIN (Select "_s + goodsNumberOfFood(d) + u" HP_No,Sum(F.F_Quantity) ShuLiang "
          u" From Master MT,Folio F,Food FD "
          u" Where (MT.MT_ID=F.MT_ID) And (FD.FD_No=F.FD_No)"
          u" And (F.F_Flag='"_s + flag + u"') And "_s + kindCondition);
    addPoints(b, u"F.F_OutPrintSetNo"_s, in);
    // Live orders are always read for the business day alone.
    b.add(u" And (MT.MT_Date=?)"_s, in.businessDate);
    b.add(u" And (Not (FD_WaveInterFaceCode Is Null Or FD_WaveInterFaceCode=''))"
          u" Group By "_s + goodsNumberOfFood(d) + u") "_s + alias + u" ON (HP.HP_No="_s + alias +
          u".HP_No)"_s);
}

// LEFT JOIN gives null for goods with no row in a subquery; Coalesce turns that into 0, so the
// sums in the select list stay numbers instead of becoming null.
QString n(const QString& term) { return u"Coalesce("_s + term + u",0)"_s; }

}  // namespace

LedgerStatement BuildLedgerStatement(const SqlDialect& d, const LedgerStatementInput& in) {
    // An empty carry-forward date means there is no snapshot, so opening stock comes only from
    // open documents before the period.
    const bool carried = !in.carryForwardDate.isEmpty();
    const bool day = !in.history;

    const QString opening = carried ? QString(n(u"QC.QianKuCun"_s) + u" + "_s + n(u"FS.ShuLiang"_s) + u" + "_s + n(u"QCG.ShuLiang"_s))
                                    : QString(n(u"QC.ShuLiang"_s) + u" + "_s + n(u"QCG.ShuLiang"_s));
    const QString in_ = n(u"DB.ShuLiang"_s) + u" + "_s + n(u"ZB.ShuLiang"_s) + u" + "_s + n(u"CG.ShuLiang"_s);
    // For the business day, out is the sum of five order kinds; for history, it is the total
    // quantity of the sales issue documents, whose split columns fill the five out columns.
    const QString out = day ? QString(n(u"XS.ShuLiang"_s) + u" + "_s + n(u"DH.ShuLiang"_s) + u" + "_s +
                                      n(u"TCP.ShuLiang"_s) + u" + "_s + n(u"LS.ShuLiang"_s) + u" + "_s +
                                      n(u"JLZ.ShuLiang"_s))
                            : n(u"XS.DJMX_CK"_s);

    Builder b;
    // The select list holds no placeholders, so every bound value comes from the joins and the
    // Where clause, in their text order.
    b.add(u"Select HP.HP_No,HP_Name,HP_TiaoXingMa,HP_DanWei,HP_GuiGe,HP_LastOutPrice DanJia, "_s);
    b.add(opening + u" QC_ShuLiang, "_s);
    b.add(n(u"QCG.ShuLiang"_s) + u" QCG_ShuLiang, "_s + n(u"DB.ShuLiang"_s) + u" DB_ShuLiang, "_s +
          n(u"ZB.ShuLiang"_s) + u" ZB_ShuLiang, "_s + n(u"CG.ShuLiang"_s) + u" CG_ShuLiang, "_s + in_ +
          u" RK_ShuLiang, "_s);
    if (day) {
        b.add(n(u"XS.ShuLiang"_s) + u" XS_ShuLiang, "_s + n(u"DH.ShuLiang"_s) + u" DH_ShuLiang, "_s +
              n(u"TCP.ShuLiang"_s) + u" TCP_ShuLiang, "_s + n(u"LS.ShuLiang"_s) + u" LS_ShuLiang, "_s +
              n(u"JLZ.ShuLiang"_s) + u" JLZ_ShuLiang, "_s + out + u" CK_ShuLiang, "_s);
    } else {
        b.add(n(u"XS.DJMX_XS"_s) + u" XS_ShuLiang, "_s + n(u"XS.DJMX_DH"_s) + u" DH_ShuLiang, "_s +
              n(u"XS.DJMX_TCP"_s) + u" TCP_ShuLiang, "_s + n(u"XS.DJMX_LS"_s) + u" LS_ShuLiang, "_s +
              n(u"XS.DJMX_ZS"_s) + u" JLZ_ShuLiang, "_s + out + u" CK_ShuLiang, "_s);
    }
    b.add(n(u"BYY.ShuLiang"_s) + u" BY_ShuLiang, "_s + n(u"BS.ShuLiang"_s) + u" BS_ShuLiang, "_s);
    // Closing equals opening plus in, minus out, plus surpluses, minus losses; for example, 10 + 5
    // - 3 + 1 - 2 = 11.
    b.add(opening + u" + "_s + in_ + u" - ("_s + out + u") + "_s + n(u"BYY.ShuLiang"_s) + u" - "_s +
          n(u"BS.ShuLiang"_s) + u" QM_ShuLiang"_s);
    b.add(u" from CK_HuoPin HP"_s);

    // Opening: the snapshot in force plus the open documents before the period, or the
    // open documents before the period alone.
    if (carried) {
        b.add(u" LEFT JOIN (Select KCJZ.HP_No,Sum(KCJZ_KuCunShuLiang) QianKuCun From CK_KuCunJieZhuan KCJZ"
              u" Where (KCJZ_ChangKuLeiBie=1)"_s);
        // For all points the snapshot is summed over every holder, with no point condition.
        if (!in.allPoints) b.add(u" And (CK_No=?)"_s, in.pointNo);
        b.add(u" And (KCJZ_JieZhuanRiQi=?)"_s, in.carryForwardDate);
        b.add(u" Group By HP_No) QC ON (HP.HP_No=QC.HP_No)"_s);
        // With a snapshot, FS adds the open documents before the period on top of it; without one,
        // those documents alone form QC.
        addDocuments(b, in, u"FS"_s, 0, false);
    } else {
        addDocuments(b, in, u"QC"_s, 0, false);
    }
    // QCG is added into the opening expression and is also selected as its own column.
    addForfeits(b, d, in, false, u"QCG"_s);
    addDocuments(b, in, u"DB"_s, 3, true);
    addDocuments(b, in, u"ZB"_s, 6, true);
    addForfeits(b, d, in, true, u"CG"_s);
    if (day) {
        addSales(b, d, in, u"XS"_s, u"N"_s, u"(F_IfPackChild=0) "_s);
        addSales(b, d, in, u"DH"_s, u"S"_s, u"(F_IfPackChild=0) "_s);
        addSales(b, d, in, u"TCP"_s, u"N"_s, u"(F_IfPackChild=1) "_s);
        addSales(b, d, in, u"LS"_s, u"F"_s, u"(F_AutoFreed=1) "_s);
        addSales(b, d, in, u"JLZ"_s, u"F"_s, u"(F_AutoFreed=0) "_s);
    } else {
        // Past days: the bars' sales issue documents with their split per reason.
        b.add(u" LEFT JOIN (Select HP_No,Sum(DJMX_ShuLiang) DJMX_CK,Sum(DJMX_XS) DJMX_XS,Sum(DJMX_TCP) DJMX_TCP,"
              u"Sum(DJMX_LS) DJMX_LS,Sum(DJMX_ZS) DJMX_ZS,Sum(DJMX_DH) DJMX_DH "
              u" From CK_DanJu DJ,CK_DanJuMingXi DJMX Where (DJ.DJ_ID=DJMX.DJ_ID) "_s);
        addPoints(b, u"DJ_ChuPinDianNo"_s, in);
        // The document kind is a literal here too, so the bound values are the points followed by
        // the dates from addDocsIn.
        b.add(u" And (DJ_JieZhuanBiaoZhi=0)  And (DJ.DJ_DanJuLeiBie=4)"_s);
        addDocsIn(b, in);
        b.add(u" Group By HP_No ) XS ON (HP.HP_No=XS.HP_No)"_s);
    }
    addDocuments(b, in, u"BYY"_s, 5, true, u"DJ.DJ_FangXiang * DJMX.DJMX_ShuLiang"_s,
                 u" And (DJ.DJ_FangXiang>0) "_s);
    // Losses negate the product: a document with direction -1 and quantity 2 gives +2, which QM
    // then subtracts.
    addDocuments(b, in, u"BS"_s, 5, true, u"- DJ.DJ_FangXiang * DJMX.DJMX_ShuLiang"_s,
                 u" And (DJ.DJ_FangXiang<0) "_s);

    // The goods and category filters.
    QStringList where;
    QVariantList whereValues;
    if (in.goodsNo) {
        where << u"(HP.HP_No=?)"_s;
        whereValues << *in.goodsNo;
    }
    if (!in.categoryCode.isEmpty()) {
        where << u"(HP.HPLB_ID Like ?)"_s;
        // A prefix match: category "01" also matches "0102".
        whereValues << QString(in.categoryCode + u'%');
    }
    // The Where clause follows all joins, so its values are bound after theirs.
    if (!where.isEmpty()) b.addValues(u" Where "_s + where.join(u" And "_s), whereValues);
    b.add(u" Order By HP.HP_No"_s);
    return b.take();
}

LedgerStatement BuildNoBarStatement(const SqlDialect& d, const LedgerStatementInput& in,
                                   const QStringList& barNos) {
    QStringList others;
    // others holds every print point number that is not in barNos.
    for (const QString& no : in.allPointNos)
        if (!barNos.contains(no)) others << no;
    // Every source is read up to the period's end, because the opening stock also counts earlier
    // figures.
    const QString last = in.history ? in.to : in.businessDate;
    auto in_ = [](Builder& b, const QString& column, const QStringList& nos) {
        // For an empty list the source contributes nothing through an always-false condition.
        if (nos.isEmpty()) {
            b.add(u" And (1=0)"_s);
            return;
        }
        QVariantList values;
        for (const QString& no : nos) values << no;
        b.addValues(u" And ("_s + column + u" In ("_s + SqlPlaceholders(nos.size()) + u"))"_s, values);
    };
    Builder b;
    b.add(u"Select HP_No, PointNo From ("_s);
    // Stock documents of those points up to the period's end (the opening counts them too).
    b.add(u"Select DJMX.HP_No HP_No, DJ.DJ_ChuPinDianNo PointNo From CK_DanJu DJ, CK_DanJuMingXi DJMX"
          u" Where (DJ.DJ_ID=DJMX.DJ_ID) And (DJ_JieZhuanBiaoZhi=0)"_s);
    in_(b, u"DJ.DJ_ChuPinDianNo"_s, others);
    b.add(u" And (DJ.DJ_DanJuRiQi<=?)"_s, last);
    // Forfeited stored wine.
    b.add(u" Union Select "_s + goodsNumberOfFood(d) + u" HP_No, SWC.SWC_PrintSetNo PointNo"
          u" From Food FD, StoredWineChongGong SWC Where (FD.FD_No=SWC.SWC_FoodNo) And (SWC_JieZhuanBiaoZhi=0)"_s);
    in_(b, u"SWC.SWC_PrintSetNo"_s, others);
    b.add(u" And (SWC_TheDate<=?)"_s, last);
    // The business day's orders.
    if (!in.history) {
        b.add(u" Union Select "_s + goodsNumberOfFood(d) + u" HP_No, F.F_OutPrintSetNo PointNo"
              u" From Master MT, Folio F, Food FD Where (MT.MT_ID=F.MT_ID) And (FD.FD_No=F.FD_No)"
              u" And (F.F_Flag In ('N','S','F'))"_s);
        in_(b, u"F.F_OutPrintSetNo"_s, others);
        b.add(u" And (MT.MT_Date=?)"_s, in.businessDate);
    }
    // The snapshot in force: stock held by anyone who is not a bar.
    if (!in.carryForwardDate.isEmpty()) {
        b.add(u" Union Select KCJZ.HP_No HP_No, KCJZ.CK_No PointNo From CK_KuCunJieZhuan KCJZ"
              u" Where (KCJZ_ChangKuLeiBie=1) And (KCJZ_KuCunShuLiang<>0) And (KCJZ_JieZhuanRiQi=?)"_s,
              in.carryForwardDate);
        // With no bars, the snapshot part keeps every holder with non-zero stock.
        if (!barNos.isEmpty()) {
            QVariantList values;
            for (const QString& no : barNos) values << no;
            b.addValues(u" And (KCJZ.CK_No Not In ("_s + SqlPlaceholders(barNos.size()) + u"))"_s,
                        values);
        }
    }
    // Food codes that are not whole numbers produce a null HP_No; they are dropped here.
    b.add(u") NB Where HP_No Is Not Null"_s);
    // The same goods and category filters as the ledger, bound after the inner values to match the
    // text order.
    if (in.goodsNo) b.add(u" And (HP_No=?)"_s, *in.goodsNo);
    if (!in.categoryCode.isEmpty())
        b.add(u" And (HP_No In (Select HP_No From CK_HuoPin Where HPLB_ID Like ?))"_s, QString(in.categoryCode + u'%'));
    // Gives one row per goods and point, ordered so that readNoBarRows collects each item's points
    // in number order.
    b.add(u" Group By HP_No, PointNo Order By HP_No, PointNo"_s);
    return b.take();
}

}  // namespace servora
