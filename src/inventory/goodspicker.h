#pragma once

#include <QList>
#include <QString>

namespace servora {

class TSysset;

// One goods item as the goods picker lists it.
struct GoodsRow {
    int HP_No = 0;
    QString HP_Name;
    QString HPLB_ID;
    QString HPLB_Name;
    QString HP_ZhuJiMa;
    QString HP_PinPai;
    QString HP_DanWei;
    QString HP_GuiGe;
};

// The goods picker's list ("货品选择"): every goods item with its category name, narrowed by
// the category chosen in the tree and by a search in the database.
class GoodsPicker {
public:
    explicit GoodsPicker(TSysset& sys) : sys_(sys) {}

    // Loads every goods item. Throws DbError.
    void load();
    // "&Q.查找": reloads the items whose name contains `name`, or, when `code` is not blank,
    // whose mnemonic code contains `code` (the code alone decides when both are filled).
    // The category chosen in the tree stays in force. Throws DbError.
    void search(const QString& name, const QString& code);

    // Category chosen in the tree; empty takes every item.
    void setCategory(const QString& code) { category_ = code; }
    const QString& category() const { return category_; }

    // The loaded items within the chosen category, in the order read.
    QList<GoodsRow> rows() const;
    int loadedCount() const { return static_cast<int>(all_.size()); }

private:
    void read(const QString& sql, const QString& pattern);

    TSysset& sys_;
    QList<GoodsRow> all_;
    QString category_;
};

// "%" + text + "%", the pattern of a "contains" search.
QString ContainsPattern(const QString& text);

}  // namespace servora
