/*
 * Lists goods items with their category name for a picker. read runs one select, binding at most
 * one Like pattern, and replaces the whole cached list. load and search choose which statement to
 * run. rows filters the cache by the chosen category on every call, so changing the category needs
 * no new read.
 */
#include "inventory/goodspicker.h"

#include "inventory/categorytree.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
const QString kGoodsWithCategory =
    u"Select HPLB.HPLB_Name,HP.* from CK_HuoPinLeiBie HPLB,CK_HuoPin HP "
    u"Where HPLB.HPLB_ID=HP.HPLB_ID"_s;
const QString kOrder = u" Order By HP.HP_No"_s;
}  // namespace

QString ContainsPattern(const QString& text) { return u'%' + text + u'%'; }

void GoodsPicker::read(const QString& sql, const QString& pattern) {
    SqlQuery q(sys_.venueDb, sql);
    // load passes a null string, so the unfiltered statement binds nothing; ContainsPattern never
    // yields null, so each search binds exactly one value.
    if (!pattern.isNull()) q.bind(pattern);
    q.exec();
    QList<GoodsRow> rows;
    while (q.next()) {
        GoodsRow row;
        row.HP_No = q.toInt(u"HP_No"_s);
        row.HP_Name = q.text(u"HP_Name"_s).trimmed();
        row.HPLB_ID = q.text(u"HPLB_ID"_s).trimmed();
        row.HPLB_Name = q.text(u"HPLB_Name"_s).trimmed();
        row.HP_ZhuJiMa = q.text(u"HP_ZhuJiMa"_s).trimmed();
        row.HP_PinPai = q.text(u"HP_PinPai"_s).trimmed();
        row.HP_DanWei = q.text(u"HP_DanWei"_s).trimmed();
        row.HP_GuiGe = q.text(u"HP_GuiGe"_s).trimmed();
        rows.append(row);
    }
    // The list is swapped in only after every row is read, so a throw part way through leaves the
    // previous list in place.
    all_ = rows;
}

void GoodsPicker::load() { read(kGoodsWithCategory + kOrder, QString()); }

void GoodsPicker::search(const QString& name, const QString& code) {
    // The code is checked first, so a filled code overrides the name; when both are blank, search
    // falls back to loading everything.
    if (!code.trimmed().isEmpty())
        read(kGoodsWithCategory + u"  And (HP_ZhuJiMa Like ?)"_s + kOrder, ContainsPattern(code));
    else if (!name.trimmed().isEmpty())
        read(kGoodsWithCategory + u" And (HP.HP_Name Like ?)"_s + kOrder, ContainsPattern(name));
    else
        load();
}

QList<GoodsRow> GoodsPicker::rows() const {
    QList<GoodsRow> shown;
    for (const GoodsRow& row : all_)
        if (InCategory(row.HPLB_ID, category_)) shown.append(row);
    return shown;
}

}  // namespace servora
