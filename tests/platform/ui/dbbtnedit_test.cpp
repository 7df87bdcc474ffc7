/*
 * Tests TDBBtnEdit, an edit with a drop-down lookup list over rows from a LookupRowSource.
 * EditFixture sets the key, shown and input fields and two visible columns, and the tests drive
 * the edit with synthetic focus, key and mouse events. Typing matches the input field and opens
 * the list; choosing a row puts its shown field in the text and makes its values readable by field
 * name; leaving looks the text up or clears it. The fixture counts rowChosen signals, so each
 * choice can be checked to fire once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include "platform/ui/dbbtnedit.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// Holders of stock: a code, a name and a mnemonic.
std::shared_ptr<LookupRowSource> holders() {
    // A header row of field names, then three rows whose mnemonics start with different letters,
    // so a typed prefix points at a single row.
    return std::make_shared<StaticLookupSource>(LookupRows{
        {u"CK_No"_s, u"CK_Name"_s, u"CK_ZhuJiMa"_s},
        {{u"01"_s, u"总仓"_s, u"ZC"_s}, {u"02"_s, u"酒水仓"_s, u"JSC"_s}, {u"03"_s, u"吧台仓"_s, u"BTC"_s}}});
}

struct EditFixture {
    QWidget window;
    // The window owns the edit through the parent argument; the fixture keeps only a pointer.
    TDBBtnEdit* edit = new TDBBtnEdit(&window);
    int chosenSignals = 0;

    EditFixture() {
        window.resize(400, 200);
        edit->setGeometry(20, 20, 220, 28);
        edit->setSource(holders());
        LookupSettings& s = edit->settings();
        s.keyField = u"CK_No"_s;
        s.shownField = u"CK_Name"_s;
        s.inputField = u"CK_ZhuJiMa"_s;
        // Only two of the three fields are listed, so the list shows two columns with these
        // headers and pixel widths.
        s.columns = {{u"CK_No"_s, u"编号"_s, 50}, {u"CK_Name"_s, u"名称"_s, 120}};
        QObject::connect(edit, &TDBBtnEdit::rowChosen, edit, [this] { ++chosenSignals; });
        window.show();
    }
    ~EditFixture() { edit->dropDownList()->hide(); }

    void focus(QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &event);
    }
    // Sends the press and release straight to the edit, so it gets them whether or not it has real
    // focus.
    void key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(edit, &release);
    }
    void typeText(const QString& text) {
        // Turns each letter into its Qt key code by its offset from Key_A and sends the letter
        // itself as text; meant for the letters A to Z.
        for (QChar c : text) key(Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
    }
    int shownRow() const {
        // The selected row index in the drop-down, or -1 when nothing is selected.
        const QModelIndexList rows = edit->dropDownList()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
};

}  // namespace

TEST(TDBBtnEdit, TypingOpensTheListAtTheFirstMatchAndEnterChooses) {
    EditFixture f;
    f.focus(QEvent::FocusIn);
    // Mixed-case "jS" still matches the mnemonic JSC, so matching ignores case, and the list opens
    // on row 1.
    f.typeText(u"jS"_s);
    ASSERT_TRUE(f.edit->isDroppedDown());
    EXPECT_TRUE(f.edit->dropDownList()->isVisible());
    EXPECT_EQ(f.shownRow(), 1);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.shownRow(), 2);
    f.key(Qt::Key_Return);
    EXPECT_FALSE(f.edit->isDroppedDown());
    EXPECT_FALSE(f.edit->dropDownList()->isVisible());
    EXPECT_EQ(f.edit->text(), u"吧台仓"_s);
    // Field names given to value() ignore case: "ck_no" finds CK_No.
    EXPECT_EQ(f.edit->value(u"ck_no"_s).toString(), u"03"_s);
    EXPECT_EQ(f.chosenSignals, 1);
}

TEST(TDBBtnEdit, ButtonOpensTheListWithItsColumnsUnderTheEdit) {
    EditFixture f;
    // setValueByKey finds the row by its key field and shows that row's name.
    f.edit->setValueByKey(u"02"_s);
    EXPECT_EQ(f.edit->text(), u"酒水仓"_s);
    f.focus(QEvent::FocusIn);
    f.edit->button()->click();
    ASSERT_TRUE(f.edit->isDroppedDown());
    QTableView* list = f.edit->dropDownList();
    EXPECT_EQ(f.edit->text(), u"JSC"_s);  // the open list shows the chosen row's code
    EXPECT_EQ(f.shownRow(), 1);
    ASSERT_EQ(list->model()->columnCount(), 2);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), u"名称"_s);
    EXPECT_EQ(list->columnWidth(0), 50);
    EXPECT_EQ(list->width(), f.edit->width());
    // The list opens directly under the edit: its top lies at the edit's bottom edge in global
    // coordinates.
    EXPECT_EQ(list->geometry().top(), f.edit->mapToGlobal(QPoint(0, f.edit->height())).y());
    // Escape closes the list and brings back the name of the row chosen before.
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(f.edit->text(), u"酒水仓"_s);

    // A set drop-down width overrides the edit's width the next time the list opens.
    f.edit->settings().dropDownWidth = 300;
    // Alt+Down opens the list from the keyboard; while the list is open, Alt+Down closes it and
    // keeps the current row.
    f.key(Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_EQ(list->width(), 300);
    f.key(Qt::Key_Down, {}, Qt::AltModifier);  // Alt+Down again accepts
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(f.edit->text(), u"酒水仓"_s);
}

// On leaving, partial text that matches a row completes to that row; text that matches no row
// clears both the edit and the chosen row.
TEST(TDBBtnEdit, LeavingLooksTheTextUpOrClearsIt) {
    EditFixture f;
    f.focus(QEvent::FocusIn);
    f.edit->setText(u"总"_s);
    f.focus(QEvent::FocusOut);
    EXPECT_EQ(f.edit->text(), u"总仓"_s);
    EXPECT_EQ(f.edit->value(u"CK_No"_s).toString(), u"01"_s);

    f.focus(QEvent::FocusIn);
    f.edit->setText(u"后厨"_s);
    f.focus(QEvent::FocusOut);
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_FALSE(f.edit->hasChosenRow());
    EXPECT_FALSE(f.edit->value(u"CK_No"_s).isValid());
}

// By finger: the list's rows are a finger high and one tap on a row chooses it.
TEST(TDBBtnEdit, OneTapOnAFingerHighRowChooses) {
    EditFixture f;
    f.focus(QEvent::FocusIn);
    f.edit->button()->click();
    QTableView* list = f.edit->dropDownList();
    ASSERT_TRUE(list->isVisible());
    // Rows and the vertical scroll bar are at least 40 pixels, so a finger can hit them.
    EXPECT_GE(list->rowHeight(0), 40);
    EXPECT_GE(list->verticalScrollBar()->sizeHint().width(), 40);
    // Taps the centre of row 2's name cell through the viewport, which is where the view receives
    // mouse events.
    const QPoint at = list->visualRect(list->model()->index(2, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(f.edit->text(), u"吧台仓"_s);
    EXPECT_EQ(f.edit->value(u"CK_No"_s).toString(), u"03"_s);
    // A single press and release chooses the row, with no double tap, and fires rowChosen once.
    EXPECT_EQ(f.chosenSignals, 1);
}
