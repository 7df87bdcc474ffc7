/*
 * Checks LookupEditLogic, the keyboard, locate and choose logic of a lookup edit, over a statement
 * source on a Food table and over rows handed in. The fixture inserts six items, and the
 * statement's bound 1 keeps five of them, rows 0 to 4 in FD_No order. Each case drives enter,
 * setText with keyRelease, keyPress, open or closeDropDown, or leave. It then checks the text, the
 * current row, whether the list is dropped and the chosen FD_No. Further tests cover values by
 * column name, locate options, a failing statement and where the drop-down goes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "link/db/dberror.h"
#include "link/db/statementlookupsource.h"
#include "platform/core/lookupedit.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// Five menu items; "青岛" is both a name of its own and the start of two longer names.
struct LookupFixture {
    TestStation station;
    LookupEditLogic logic;

    LookupFixture() {
        const char16_t* const rows[][3] = {{u"000001", u"青岛啤酒", u"QDPJ"},
                                           {u"000002", u"青岛纯生", u"QDCS"},
                                           {u"000003", u"百威啤酒", u"BWPJ"},
                                           {u"000004", u"Coke", u"kl"},
                                           {u"000005", u"青岛", u"QD"}};
        for (const auto& r : rows)
            station.insert(u"Food"_s, {{"FD_No", QString::fromUtf16(r[0])},
                                       {"FD_Name", QString::fromUtf16(r[1])},
                                       {"FD_InputCode", QString::fromUtf16(r[2])}});
        // FD_IfUsed 0 keeps 000006 out of the statement's rows, so choosing that key later finds
        // nothing.
        station.insert(u"Food"_s, {{"FD_No", u"000006"_s}, {"FD_Name", u"停用"_s}, {"FD_IfUsed", 0}});
        logic.setSource(std::make_shared<StatementLookupSource>(
            station.db(), u"Select FD_No,FD_Name,FD_InputCode From Food Where FD_IfUsed=? Order By FD_No"_s,
            QList<QVariant>{1}));
        // keyField names the chosen row, and shownField is the text shown after a choice.
        // inputField is what typing is located against, and the open list shows it in the edit.
        LookupSettings& s = logic.settings();
        s.keyField = u"FD_No"_s;
        s.shownField = u"FD_Name"_s;
        s.inputField = u"FD_InputCode"_s;
    }

    // Typing as the widget reports it: the new text, then the key's release.
    bool type(const QString& text, int key = Qt::Key_A, bool character = true, bool selected = false) {
        // The text must be set before the release, because the release locates with the text
        // already in the edit.
        logic.setText(text);
        return logic.keyRelease(key, character, selected);
    }
};

using Action = LookupEditLogic::KeyAction;

}  // namespace

TEST(LookupEdit, KeyboardAndLocationRules) {
    struct Case {
        const char* what;
        std::function<void(LookupFixture&)> steps;
        const char16_t* text;     // in the edit afterwards
        int current;              // current row afterwards (-1: none)
        bool dropped;
        const char16_t* chosen;   // FD_No of the chosen row, empty: none
    };
    const Case cases[] = {
        {"typing locates the input code case-insensitively and opens the list",
         [](LookupFixture& f) {
             f.logic.enter();
             // The locate moves the current row to 2, whose code BWPJ starts with "bw" ignoring
             // case. The true return asks the caller to open the list, which is done on the next
             // line.
             EXPECT_TRUE(f.type(u"bw"_s));
             f.logic.openDropDown();
         },
         u"bw", 2, true, u""},
        {"a stored lower-case code is found by upper-case typing",
         [](LookupFixture& f) {
             f.logic.enter();
             // Upper-case "KL" finds the stored "kl" at row 3. The list is never opened here, so
             // it stays closed.
             EXPECT_TRUE(f.type(u"KL"_s));
         },
         u"KL", 3, false, u""},
        {"typing with the text selected neither locates nor opens",
         [](LookupFixture& f) {
             f.logic.enter();
             // With the text selected, the release returns false and the current row stays at 0.
             EXPECT_FALSE(f.type(u"bw"_s, Qt::Key_W, true, true));
         },
         u"bw", 0, false, u""},
        {"arrow, Tab, Ctrl and Alt releases are ignored",
         [](LookupFixture& f) {
             f.logic.enter();
             for (int key : {int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Tab),
                             int(Qt::Key_Control), int(Qt::Key_Alt)})
                 EXPECT_FALSE(f.type(u"bw"_s, key, false));
         },
         u"bw", 0, false, u""},
        {"Backspace locates but a non-character key does not open the list",
         [](LookupFixture& f) {
             f.logic.enter();
             // The Backspace release returns false, so the list stays closed; row 0, QDPJ, is the
             // first code starting with "q".
             EXPECT_FALSE(f.type(u"q"_s, Qt::Key_Backspace, false));
         },
         u"q", 0, false, u""},
        {"a text no input code starts with leaves the current row",
         [](LookupFixture& f) {
             f.logic.enter();
             f.type(u"bw"_s);
             // "bw" moved to row 2. "bwx" matches no code, so row 2 stays current.
             f.type(u"bwx"_s);
         },
         u"bwx", 2, false, u""},
        {"Down opens the list, Shift+Down does not",
         [](LookupFixture& f) {
             f.logic.enter();
             // keyPress only reports an action: Down and Alt+Up ask to open the list, Shift+Down
             // does not. The list stays closed because openDropDown is never called.
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Down, Qt::ShiftModifier), Action::None);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Down, Qt::NoModifier), Action::OpenDropDown);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Up, Qt::AltModifier), Action::OpenDropDown);
         },
         u"", 0, false, u""},
        {"Up and Down move in the open list and stop at its ends",
         [](LookupFixture& f) {
             f.logic.enter();
             f.logic.openDropDown();
             // Up at row 0 still reports MoveUp. Seven Downs over five rows stop at index 4, and
             // Ctrl+Left or Ctrl+Right scroll while a plain Right does nothing.
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Up, Qt::NoModifier), Action::MoveUp);
             for (int i = 0; i < 7; ++i) f.logic.keyPress(Qt::Key_Down, Qt::NoModifier);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Left, Qt::ControlModifier), Action::ScrollLeft);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Right, Qt::ControlModifier), Action::ScrollRight);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Right, Qt::NoModifier), Action::None);
         },
         u"", 4, true, u""},
        {"Enter accepts the current row: its name is shown and its values chosen",
         [](LookupFixture& f) {
             f.logic.enter();
             // "qdc" locates QDCS at row 1. Return asks to accept, and closeDropDown(true) shows
             // that row's name and chooses 000002.
             f.type(u"qdc"_s);
             f.logic.openDropDown();
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Return, Qt::NoModifier), Action::Accept);
             f.logic.closeDropDown(true);
         },
         u"青岛纯生", 1, false, u"000002"},
        {"Alt+Down in the open list accepts",
         [](LookupFixture& f) {
             f.logic.enter();
             f.logic.openDropDown();
             // Down moves from row 0 to row 1, and Alt+Down in the open list accepts that row.
             f.logic.keyPress(Qt::Key_Down, Qt::NoModifier);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Down, Qt::AltModifier), Action::Accept);
             f.logic.closeDropDown(true);
         },
         u"青岛纯生", 1, false, u"000002"},
        {"Esc closes without choosing and gives the name back",
         [](LookupFixture& f) {
             // Entering with a name in the edit makes row 2 current, and the Down then moves to
             // row 3. Cancelling gives the name back and chooses nothing, though row 3 stays
             // current.
             f.logic.setText(u"百威啤酒"_s);
             f.logic.enter();
             f.logic.openDropDown();
             EXPECT_EQ(f.logic.text(), u"BWPJ"_s);  // the open list shows the input code
             f.logic.keyPress(Qt::Key_Down, Qt::NoModifier);
             EXPECT_EQ(f.logic.keyPress(Qt::Key_Escape, Qt::NoModifier), Action::Cancel);
             f.logic.closeDropDown(false);
         },
         u"百威啤酒", 3, false, u""},
        {"leaving with a typed name start shows the full name and chooses it",
         [](LookupFixture& f) {
             f.logic.enter();
             // Leaving with a typed start of a name shows the full name and chooses 000003. After
             // leave no row is current.
             f.type(u"百"_s);
             f.logic.leave();
         },
         u"百威啤酒", -1, false, u"000003"},
        {"leaving prefers the exact name over longer names starting with it",
         [](LookupFixture& f) {
             f.logic.enter();
             // "青岛" is the whole name of 000005 and the start of 000001 and 000002; the whole name
             // wins.
             f.type(u"青岛"_s);
             f.logic.leave();
         },
         u"青岛", -1, false, u"000005"},
        {"leaving with an unknown name empties the edit and chooses nothing",
         [](LookupFixture& f) {
             // 000001 is chosen first, so the case also shows that leaving with an unknown name
             // drops an earlier choice.
             f.logic.setValueByKey(u"000001"_s);
             f.logic.enter();
             f.type(u"雪碧"_s);
             f.logic.leave();
         },
         u"", -1, false, u""},
        {"leaving with the text unchanged keeps the row it names",
         [](LookupFixture& f) {
             f.logic.setValueByKey(u"000003"_s);
             f.logic.enter();
             // The text is changed to "Q" and then typed back to the shown name, so at leave it
             // equals the text at enter and 000003 stays chosen.
             f.type(u"Q"_s);
             f.type(u"百威啤酒"_s, Qt::Key_Backspace, false);
             f.logic.leave();
         },
         u"百威啤酒", -1, false, u"000003"},
        {"a double-click accepts and becomes the new starting text",
         [](LookupFixture& f) {
             f.logic.enter();
             f.logic.openDropDown();
             // The double-click chooses row 3, Coke (000004). The release after it returns false
             // because "Coke" equals the new starting text.
             f.logic.setCurrentRow(3);
             f.logic.acceptByDoubleClick();
             EXPECT_FALSE(f.type(u"Coke"_s, Qt::Key_E));  // unchanged since the double-click
         },
         u"Coke", 3, false, u"000004"},
        {"setting the value by key shows the name, keys compare trimmed",
         [](LookupFixture& f) { f.logic.setValueByKey(u" 000002 "_s); },
         u"青岛纯生", -1, false, u"000002"},
        {"an unknown key empties the edit and forgets the old row",
         [](LookupFixture& f) {
             f.logic.setValueByKey(u"000002"_s);
             // The second key is not among the statement's rows, so the edit empties and the
             // earlier 000002 is forgotten.
             f.logic.setValueByKey(u"000006"_s);  // not offered: out of use
         },
         u"", -1, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case keeps one case's choice and current row from carrying into the
        // next.
        LookupFixture f;
        c.steps(f);
        EXPECT_EQ(f.logic.text(), QString::fromUtf16(c.text));
        EXPECT_EQ(f.logic.currentRow(), c.current);
        EXPECT_EQ(f.logic.isDropped(), c.dropped);
        EXPECT_EQ(f.logic.value(u"FD_No"_s).toString(), QString::fromUtf16(c.chosen));
    }
}

TEST(LookupEdit, ChosenRowValuesByColumnNameInAnyCase) {
    LookupFixture f;
    f.logic.setValueByKey(u"000003"_s);
    // Choosing by key gives a chosen row while isOpen stays false. Values are then read by column
    // name in any case, and a column the statement does not select gives an invalid QVariant.
    ASSERT_TRUE(f.logic.hasChosenRow());
    EXPECT_FALSE(f.logic.isOpen());
    EXPECT_EQ(f.logic.value(u"fd_inputcode"_s).toString(), u"BWPJ"_s);
    EXPECT_EQ(f.logic.value(u"FD_NAME"_s).toString(), u"百威啤酒"_s);
    EXPECT_FALSE(f.logic.value(u"FD_Price1"_s).isValid());  // not in the statement
}

TEST(LookupEdit, LocateOptions) {
    struct Case { bool caseInsensitive; bool prefix; const char16_t* text; int row; };
    // Stored codes are upper case. Case-sensitive "bw" finds nothing while "BW" finds row 2,
    // whole-value matching needs all of "bwpj", and an empty text with prefix matching takes row
    // 0.
    const Case cases[] = {{true, true, u"bw", 2},   {false, true, u"bw", -1}, {false, true, u"BW", 2},
                          {true, false, u"bw", -1}, {true, false, u"bwpj", 2}, {true, true, u"", 0}};
    for (const Case& c : cases) {
        LookupFixture f;
        f.logic.settings().caseInsensitive = c.caseInsensitive;
        f.logic.settings().prefixMatch = c.prefix;
        // locate returns the first row whose named field matches, or -1.
        f.logic.open();
        EXPECT_EQ(f.logic.locate(u"FD_InputCode"_s, QString::fromUtf16(c.text)), c.row)
            << c.caseInsensitive << c.prefix << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(LookupEdit, RowsHandedInAndAFailingStatement) {
    LookupEditLogic logic(std::make_shared<StaticLookupSource>(
        LookupRows{{u"CK_No"_s, u"CK_Name"_s}, {{u"01"_s, u"总仓"_s}, {u"02"_s, u"酒水仓"_s}}}));
    // Lower-case field names still reach the CK_No and CK_Name columns, so "02" shows its name.
    logic.settings().keyField = u"ck_no"_s;
    logic.settings().shownField = u"ck_name"_s;
    logic.setValueByKey(u"02"_s);
    EXPECT_EQ(logic.text(), u"酒水仓"_s);

    TestStation station;
    LookupEditLogic broken(std::make_shared<StatementLookupSource>(station.db(), u"Select * From NoSuchTable"_s));
    // A statement that fails throws DbError out of open and leaves the logic not open.
    EXPECT_THROW(broken.open(), DbError);
    EXPECT_FALSE(broken.isOpen());
}

TEST(LookupEdit, DropDownGoesUnderTheEditOrAboveWhenNoRoom) {
    const QRect screen(0, 0, 1024, 768);
    struct Case { QRect edit; int width; int height; QRect expected; };
    // Below: top 100+24=124. Above: 724+130=854 passes 768, so 700-130=570. On screen:
    // 900+300=1200 passes 1024, so x=1024-300=724. No room either way: 834 passes 768 and 50-760
    // is negative, so the list stays below at 74.
    const Case cases[] = {
        {QRect(100, 100, 200, 24), 200, 130, QRect(100, 124, 200, 130)},  // room below
        {QRect(100, 700, 200, 24), 200, 130, QRect(100, 570, 200, 130)},  // above
        {QRect(900, 100, 100, 24), 300, 130, QRect(724, 124, 300, 130)},  // kept on screen
        {QRect(100, 50, 200, 24), 200, 760, QRect(100, 74, 200, 760)},    // no room either way
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropDownGeometry(c.edit, c.width, c.height, screen), c.expected);
}
