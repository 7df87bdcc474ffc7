#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace servora {

class TSysset;

// The multiple-item food picker ("菜品选择" of the out-of-stock list): the menu categories,
// and the items of the current category (every item with FD_IfUsed above 0) with a tick
// each. Ticks stay when the operator moves to another category and back, and the picker
// answers the ticked items of every category.
class BatSelectFood {
public:
    struct Category {
        QString number;  // FT_No, trimmed
        QString name;    // FT_Name
    };
    struct Row {
        bool SelectFlag = false;
        QString FoodName;
        qint64 Price = 0;  // FD_Price1 as a whole number
        QString FoodNo;
    };

    explicit BatSelectFood(TSysset& sys) : sys_(sys) {}

    // Reads the categories and the items; false when either cannot be read.
    bool load();
    const QList<Category>& categories() const { return categories_; }

    // Fills the rows with the items of the category at `index`, ticks as the operator left
    // them.
    void showCategory(int index);
    int currentCategory() const { return current_; }
    const QList<Row>& rows() const { return rows_; }
    void setTicked(int row, bool ticked);

    // FD_No of every ticked item, by category then item.
    QStringList tickedFoodNos() const;

private:
    struct Item {
        QString categoryNo;
        Row row;
    };

    TSysset& sys_;
    QList<Category> categories_;
    QList<Item> items_;
    QSet<QString> ticked_;
    QList<Row> rows_;
    int current_ = -1;
};

}  // namespace servora
