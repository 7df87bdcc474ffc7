#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/chineseui.h"
#include "platform/ui/touchentry.h"
#include "platform/ui/touchsizing.h"

using namespace servora;
using namespace Qt::StringLiterals;

namespace {

void tap(QWidget* widget, QPoint at) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

}  // namespace

TEST(TouchSizing, ListsTreesTablesAndDropDownsHaveFingerHighRows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tree = new QTreeWidget(&window);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{u"酒水"_s}));
    auto* table = new QTableView(&window);
    QStandardItemModel model(2, 1);
    table->setModel(&model);
    auto* combo = new QComboBox(&window);
    combo->addItems({u"客人要求"_s, u"口味不好"_s});
    for (QWidget* w : std::initializer_list<QWidget*>{tree, table, combo}) layout->addWidget(w);
    MakeRowsFingerSized(tree);
    MakeRowsFingerSized(table);
    MakeComboFingerSized(combo);
    window.show();
    EXPECT_GE(tree->visualItemRect(tree->topLevelItem(0)).height(), kFingerSize);
    EXPECT_GE(table->rowHeight(0), kFingerSize);
    EXPECT_GE(combo->height(), kFingerSize);
    EXPECT_GE(combo->view()->sizeHintForRow(0), kFingerSize);
}

// A tap on the name of a row ticks it and a second tap unticks it, as a tap on the box does.
TEST(TouchSizing, ATapAnywhereOnARowTogglesItsTick) {
    QStandardItemModel model(2, 2);
    for (int row = 0; row < 2; ++row) {
        auto* tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setEditable(false);
        tick->setCheckState(Qt::Unchecked);
        model.setItem(row, 0, tick);
        model.setItem(row, 1, new QStandardItem(u"百威啤酒"_s));
    }
    QTableView view;
    view.setModel(&model);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    TapAnywhereTogglesTick(&view);
    view.resize(400, 300);
    view.show();
    const QPoint name = view.visualRect(model.index(1, 1)).center();
    tap(view.viewport(), name);
    EXPECT_EQ(model.item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(model.item(0, 0)->checkState(), Qt::Unchecked);
    tap(view.viewport(), name);
    EXPECT_EQ(model.item(1, 0)->checkState(), Qt::Unchecked);
}

// A tap on a number box brings up the keypad under it; its keys type into the box and
// "确定" puts it away.
TEST(TouchEntry, ATapOpensTheKeypadThatTypesIntoTheBox) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* quantity = new QLineEdit(&window);
    layout->addWidget(quantity);
    AttachTouchKeypad(quantity);
    window.show();
    EXPECT_GE(quantity->height(), kFingerSize);
    tap(quantity, quantity->rect().center());
    auto* keypad = quantity->findChild<QWidget*>(u"touchKeypad"_s);
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(keypad->isVisible());
    for (const QString& key : {u"1"_s, u"2"_s}) {
        auto* button = keypad->findChild<QPushButton*>(key);
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->height(), kFingerSize);
        button->click();
    }
    EXPECT_EQ(quantity->text(), u"12"_s);
    keypad->findChild<QPushButton*>(u"确定"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(quantity->findChild<QWidget*>(u"touchKeypad"_s), nullptr);  // closed and gone
    quantity->setReadOnly(true);
    tap(quantity, quantity->rect().center());
    EXPECT_EQ(quantity->findChild<QWidget*>(u"touchKeypad"_s), nullptr);
}

// Qt's own texts and the calendar's names come in Chinese whatever the machine's locale.
TEST(ChineseInterface, QtsOwnTextsAndNamesAreChinese) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(UseChineseInterface(*app)) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QLocale().monthName(12), u"十二月"_s);
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat), u"周一"_s);
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_NE(cancel, u"Cancel"_s);
    EXPECT_TRUE(std::any_of(cancel.begin(), cancel.end(), [](QChar c) { return c.unicode() >= 0x4e00; }))
        << cancel.toStdString();
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(before);
}
