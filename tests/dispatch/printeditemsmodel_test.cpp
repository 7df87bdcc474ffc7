/*
 * Checks the grid model of printed items. setRows takes database records, and the model shows them
 * in nine columns, with prices, quantities and print times shortened for staff. It resets, and so
 * redraws, only when the rows or their values differ from the last list.
 */
#include <gtest/gtest.h>

#include <QSqlField>
#include <QSqlRecord>

#include "dispatch/printeditemsmodel.h"

using namespace Qt::StringLiterals;
using servora::PrintedItemsModel;

namespace {
// Builds a record whose fields keep the given order, each typed from its value; a null QVariant
// stands for a database NULL.
QSqlRecord row(std::initializer_list<std::pair<const char16_t*, QVariant>> values) {
    QSqlRecord record;
    for (const auto& [name, value] : values) {
        QSqlField field(QString::fromUtf16(name), value.metaType());
        field.setValue(value);
        record.append(field);
    }
    return record;
}
}  // namespace

TEST(PrintedItemsModel, ShowsTheNineColumnsAsStaffReadThem) {
    PrintedItemsModel model;
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"房台"_s);
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), u"打印时"_s);
    // Trailing zeros are dropped from "25.5000" and "2.0000" and the print time is cut to its hour
    // and minute. The food name's leading spaces are kept, and the NULL add-on shows as empty
    // text.
    model.setRows({row({{u"R_No", u"V08"_s}, {u"FoodName", u"  爆米花"_s},
                        {u"F_Price", u"25.5000"_s}, {u"F_Quantity", u"2.0000"_s},
                        {u"F_Monad", u"份"_s}, {u"F_AddsName1", QVariant()},
                        {u"F_TransClerk", u"阿强"_s}, {u"F_PrintTime", u"2026-03-14 20:31"_s},
                        {u"F_Note", u"少冰"_s}})});
    ASSERT_EQ(model.rowCount(), 1);
    const QStringList shown = [&] {
        QStringList texts;
        for (int c = 0; c < 9; ++c) texts << model.data(model.index(0, c)).toString();
        return texts;
    }();
    EXPECT_EQ(shown, (QStringList{u"V08"_s, u"  爆米花"_s, u"25.5"_s, u"2"_s, u"份"_s, QString(),
                                  u"阿强"_s, u"20:31"_s, u"少冰"_s}));
}

// The list comes again after every idle tick: the grid is reset (and redrawn) only when a
// row or a value in it changed.
TEST(PrintedItemsModel, ResetsOnlyWhenTheRowsChanged) {
    PrintedItemsModel model;
    int resets = 0;
    QObject::connect(&model, &PrintedItemsModel::modelReset, &model, [&] { ++resets; });
    const QSqlRecord first = row({{u"R_No", u"V08"_s}, {u"F_Quantity", u"2.0000"_s}});
    const QSqlRecord second = row({{u"R_No", u"V09"_s}, {u"F_Quantity", u"1.0000"_s}});
    const QSqlRecord firstChanged = row({{u"R_No", u"V08"_s}, {u"F_Quantity", u"3.0000"_s}});
    struct Step {
        QList<QSqlRecord> rows;
        int resetsAfter;
    };
    // Each pair is the rows given and the reset count expected after them. The same list adds no
    // reset; a new row, a changed quantity and going empty each add one; a second empty list adds
    // none.
    const QList<Step> steps = {
        {{first}, 1}, {{first}, 1}, {{second, first}, 2}, {{second, first}, 2},
        {{second, firstChanged}, 3}, {{}, 4}, {{}, 4},
    };
    for (const Step& step : steps) {
        model.setRows(step.rows);
        EXPECT_EQ(resets, step.resetsAfter);
        // The row count follows every list, whether or not it reset.
        EXPECT_EQ(model.rowCount(), step.rows.size());
    }
}
