#pragma once

#include <QRect>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/core/lookuprows.h"

namespace servora {

// A column of the drop-down list: the field, its caption (the field name when empty) and a
// width in pixels (0: as wide as its contents).
struct LookupColumn {
    QString field;
    QString caption;
    int width = 0;
};

// How a lookup edit is set up by the window that holds it.
struct LookupSettings {
    QString keyField;    // the value the caller stores (a holder code, an item code)
    QString shownField;  // what the edit shows once a row is chosen (a name)
    QString inputField;  // what typing is matched against (a code or mnemonic)
    QList<LookupColumn> columns;  // drop-down columns; empty: every column of the rows
    bool caseInsensitive = true;  // locate options
    bool prefixMatch = true;
    int dropDownWidth = 0;  // 0: the edit's own width
    int dropDownRows = 5;   // rows visible in the drop-down
};

// The behaviour of the lookup edit without any widget: the rows of its source, the
// current row of the drop-down, the text in the edit and the chosen row whose values the
// caller reads. The widget feeds it focus changes and keys and shows what it says.
class LookupEditLogic {
public:
    // What a key press asks of the widget; None means the edit handles the key itself.
    enum class KeyAction { None, OpenDropDown, Accept, Cancel, MoveUp, MoveDown, ScrollLeft, ScrollRight };

    explicit LookupEditLogic(std::shared_ptr<LookupRowSource> source = {});

    void setSource(std::shared_ptr<LookupRowSource> source);
    LookupSettings& settings() { return settings_; }
    const LookupSettings& settings() const { return settings_; }

    // The source's rows while open; opening reads them anew (the source may throw).
    bool isOpen() const { return open_; }
    void open();
    // Closes the rows. The current row becomes the chosen row when the edit holds text;
    // an empty edit chooses nothing.
    void close();
    const LookupRows& rows() const { return rows_; }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);

    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }  // typing
    bool isDropped() const { return dropped_; }

    // Opens the rows, finds the row with this key and shows its shown field; a key with no
    // row empties the edit, so nothing stale stays chosen. The rows are closed again.
    void setValueByKey(const QVariant& key);
    // A column of the chosen row, by name in any case; invalid when nothing is chosen or
    // the rows have no such column.
    QVariant value(const QString& column) const;
    bool hasChosenRow() const { return chosen_.has_value(); }

    // First row whose field matches the text under the locate options; -1 when none.
    int locate(const QString& field, const QString& text) const;

    // Focus arrives: remembers the text and opens the rows so that typing can locate.
    void enter();
    // Focus goes: closes the drop-down without accepting; a changed text is looked up in
    // the shown field (an exact name first, then by the locate options): found, the edit
    // shows that row; not found, it is emptied. Then the rows are closed.
    void leave();

    // Opens the drop-down (and the rows if needed). When the text names a row, that row
    // becomes current and the edit shows its input field.
    void openDropDown();
    // Closes the drop-down; accepting puts the current row's shown text in the edit and
    // makes it the chosen row. Cancelling gives back the text the edit had before it
    // opened, unless the operator typed meanwhile.
    void closeDropDown(bool accept);
    // A double-click in the list accepts too, and counts as a new starting text.
    void acceptByDoubleClick();

    // Key press: the drop-down's keys while it is open, Up or Down (without Shift) to open
    // it. Moves the current row for Up and Down in the open list.
    KeyAction keyPress(int key, Qt::KeyboardModifiers modifiers);
    // Key release after the edit took the key: with no text selected, locates the typed
    // text in the input field; answers true when the drop-down should open (a character
    // key changed the text from what it was at entry).
    bool keyRelease(int key, bool characterKey, bool textSelected);

private:
    void chooseCurrent();

    std::shared_ptr<LookupRowSource> source_;
    LookupSettings settings_;
    LookupRows rows_;
    bool open_ = false;
    bool dropped_ = false;
    int current_ = -1;
    QString text_;
    QString entryText_;
    QString textBeforeDrop_;
    QString textOfDrop_;
    std::optional<QVariantList> chosen_;
    QStringList chosenColumns_;
};

// Where the drop-down goes: under the edit, or above it when the screen has no room below;
// kept inside the screen horizontally.
QRect DropDownGeometry(const QRect& editOnScreen, int width, int height, const QRect& screen);

}  // namespace servora
