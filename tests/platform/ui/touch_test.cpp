#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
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
#include "platform/ui/widgetprompter.h"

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

// One tap on a quantity opens the keypad with the old value selected: the first key replaces
// it, and the keypad's "确定" commits the edit (the model's setData runs) and ends it. A
// number box of its own behaves the same, less the commit.
TEST(TouchEntry, KeypadReplacesTheOldValueAndItsOkCommits) {
    struct Case {
        QString old;
        QStringList keys;
        QString result;
    };
    const Case cases[] = {
        {u"72.00"_s, {u"1"_s}, u"1"_s},
        {u"0.00"_s, {u"2"_s, u"."_s, u"5"_s}, u"2.5"_s},
        {u"72.00"_s, {u"删 除"_s, u"3"_s}, u"3"_s},
        {u"12"_s, {u"9"_s, u"9"_s}, u"99"_s},
        {u"5"_s, {}, u"5"_s},  // "确定" alone keeps the value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old.toStdString() + " " + c.keys.join(u',').toStdString());
        QStandardItemModel model(1, 2);
        model.setItem(0, 0, new QStandardItem(u"百威啤酒"_s));
        model.setItem(0, 1, new QStandardItem(c.old));
        int commits = 0;
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model, [&commits] { ++commits; });
        QTableView view;
        view.setModel(&model);
        view.setEditTriggers(QAbstractItemView::EditKeyPressed);
        view.setItemDelegateForColumn(1, new TouchNumberDelegate(&view));
        EditColumnOnTap(&view, 1);
        view.resize(400, 200);
        view.show();
        const QModelIndex quantity = model.index(0, 1);
        tap(view.viewport(), view.visualRect(quantity).center());  // one tap, not three
        auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(quantity));
        ASSERT_NE(editor, nullptr);
        auto* keypad = editor->findChild<QWidget*>(u"touchKeypad"_s);
        ASSERT_NE(keypad, nullptr);
        EXPECT_TRUE(keypad->isVisible());
        EXPECT_EQ(editor->selectedText(), c.old);
        for (const QString& key : c.keys) {
            auto* button = keypad->findChild<QPushButton*>(key);
            ASSERT_NE(button, nullptr) << key.toStdString();
            button->click();
        }
        keypad->findChild<QPushButton*>(u"确定"_s)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(model.item(0, 1)->text(), c.result);
        EXPECT_EQ(commits, c.result == c.old ? 0 : 1);  // committed once
        EXPECT_EQ(view.indexWidget(quantity), nullptr);  // the edit is over

        QLineEdit box;
        box.setText(c.old);
        AttachTouchKeypad(&box);
        box.show();
        tap(&box, box.rect().center());
        auto* boxKeypad = box.findChild<QWidget*>(u"touchKeypad"_s);
        ASSERT_NE(boxKeypad, nullptr);
        for (const QString& key : c.keys)
            if (QPushButton* button = boxKeypad->findChild<QPushButton*>(key)) button->click();
        EXPECT_EQ(box.text(), c.keys.contains(u"."_s) ? u"25"_s : c.result);  // a count's keypad has no point
        boxKeypad->findChild<QPushButton*>(u"确定"_s)->click();
    }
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

// A short message still makes a box wide enough that a window manager does not cut its
// title "系统提示" to "系…"; its buttons take a finger.
TEST(WidgetPrompterBox, AShortMessageKeepsTheTitleWhole) {
    int width = 0;
    int buttonHeight = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        width = box->width();
        buttonHeight = box->buttons().first()->height();
        box->accept();
    });
    poll.start();
    WidgetPrompter prompter;
    EXPECT_EQ(prompter.ShowPrompt(u"打印机未就绪"_s), PromptOk);
    EXPECT_GE(width, 360);
    EXPECT_GE(buttonHeight, 40);
}
