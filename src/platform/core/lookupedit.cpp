/*
 * Drives a lookup edit without a widget. open() fetches rows from the source into rows_, and
 * current_ indexes them. close() or an accepted drop-down copies the current row and its column
 * names into chosen_, so value() keeps answering after the rows are dropped. The widget calls
 * enter() on focus and keyPress and keyRelease while typing. It calls openDropDown and
 * closeDropDown around the list, and leave() on focus loss, which resolves the text and closes the
 * rows. DropDownGeometry places the list on screen.
 */
#include "platform/core/lookupedit.h"

#include <algorithm>

namespace servora {

LookupEditLogic::LookupEditLogic(std::shared_ptr<LookupRowSource> source)
    : source_(std::move(source)) {}

void LookupEditLogic::setSource(std::shared_ptr<LookupRowSource> source) {
    // The old source's rows are dropped without choosing anything, since current_ indexes them.
    if (open_) {
        rows_ = {};
        open_ = false;
        current_ = -1;
    }
    source_ = std::move(source);
}

void LookupEditLogic::open() {
    rows_ = source_ ? source_->fetch() : LookupRows{};
    open_ = true;
    current_ = rows_.rows.isEmpty() ? -1 : 0;
}

void LookupEditLogic::close() {
    if (!open_) return;
    dropped_ = false;
    // Text with no current row leaves the earlier chosen row as it was.
    if (text_.isEmpty()) chosen_.reset();
    else if (current_ >= 0) chooseCurrent();
    rows_ = {};
    open_ = false;
    current_ = -1;
}

void LookupEditLogic::chooseCurrent() {
    chosen_ = rows_.rows.at(current_);
    chosenColumns_ = rows_.columns;
}

void LookupEditLogic::setCurrentRow(int row) {
    if (row >= 0 && row < rows_.size()) current_ = row;
}

void LookupEditLogic::setValueByKey(const QVariant& key) {
    open();
    const QString wanted = key.toString().trimmed();
    current_ = -1;
    for (int row = 0; row < rows_.size(); ++row) {
        // Keys compare as trimmed text, so a key 12 matches a fixed-width "12  "; the first match
        // wins.
        if (rows_.value(row, settings_.keyField).toString().trimmed() == wanted) {
            current_ = row;
            break;
        }
    }
    text_ = current_ >= 0 ? rows_.text(current_, settings_.shownField) : QString();
    close();
}

QVariant LookupEditLogic::value(const QString& column) const {
    if (!chosen_) return {};
    for (int i = 0; i < chosenColumns_.size(); ++i)
        if (chosenColumns_.at(i).compare(column, Qt::CaseInsensitive) == 0) return chosen_->value(i);
    return {};
}

int LookupEditLogic::locate(const QString& field, const QString& text) const {
    const Qt::CaseSensitivity cs = settings_.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < rows_.size(); ++row) {
        const QString cell = rows_.text(row, field);
        if (settings_.prefixMatch ? cell.startsWith(text, cs) : cell.compare(text, cs) == 0)
            return row;
    }
    return -1;
}

void LookupEditLogic::enter() {
    entryText_ = text_;
    if (!open_) open();
}

void LookupEditLogic::leave() {
    if (dropped_) closeDropDown(false);
    if (!open_) return;
    if (text_ != entryText_) {
        // An exact name wins over a longer name that merely starts with the text.
        int row = -1;
        // With rows "Tea Set" and "Tea" and the text "tea", this finds row 1, where a prefix
        // locate would give row 0.
        for (int r = 0; r < rows_.size() && row < 0; ++r)
            if (rows_.text(r, settings_.shownField).compare(text_, Qt::CaseInsensitive) == 0) row = r;
        // Empty text finds nothing, so close() below drops the chosen row.
        if (row < 0 && !text_.isEmpty()) row = locate(settings_.shownField, text_);
        current_ = row;
        text_ = row >= 0 ? rows_.text(row, settings_.shownField) : QString();
    } else {
        // Unchanged text keeps the row it names (typing may have moved the current row).
        current_ = -1;
        // The comparison is exact and case-sensitive; no match leaves -1, and close() keeps the
        // earlier choice.
        for (int r = 0; r < rows_.size() && current_ < 0; ++r)
            if (rows_.text(r, settings_.shownField) == text_) current_ = r;
    }
    close();
}

void LookupEditLogic::openDropDown() {
    if (!open_) open();
    dropped_ = true;
    // Saved for a cancel, which restores it only while the text still equals textOfDrop_.
    textBeforeDrop_ = text_;
    for (int row = 0; row < rows_.size(); ++row) {
        if (!text_.isEmpty() && rows_.text(row, settings_.shownField) == text_) {
            current_ = row;
            text_ = rows_.text(row, settings_.inputField);
            break;
        }
    }
    textOfDrop_ = text_;
}

void LookupEditLogic::closeDropDown(bool accept) {
    dropped_ = false;
    if (!accept) {
        // Untouched since it opened: the edit shows the name again, not the input code.
        if (text_ == textOfDrop_) text_ = textBeforeDrop_;
        return;
    }
    // Accepting with no valid current row changes neither the text nor the choice.
    if (current_ < 0 || current_ >= rows_.size()) return;
    text_ = rows_.text(current_, settings_.shownField);
    chooseCurrent();
}

void LookupEditLogic::acceptByDoubleClick() {
    closeDropDown(true);
    entryText_ = text_;
}

LookupEditLogic::KeyAction LookupEditLogic::keyPress(int key, Qt::KeyboardModifiers modifiers) {
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    if (!dropped_) {
        // While the list is closed, Shift+Up or Shift+Down stays with the edit.
        return upDown && !(modifiers & Qt::ShiftModifier) ? KeyAction::OpenDropDown : KeyAction::None;
    }
    if (upDown && (modifiers & Qt::AltModifier)) return KeyAction::Accept;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyAction::Accept;
        case Qt::Key_Escape:
            return KeyAction::Cancel;
        case Qt::Key_Up:
            // The row moves here and stops at the first and last row.
            if (current_ > 0) --current_;
            return KeyAction::MoveUp;
        case Qt::Key_Down:
            if (current_ + 1 < rows_.size()) ++current_;
            return KeyAction::MoveDown;
        case Qt::Key_Left:
            return modifiers & Qt::ControlModifier ? KeyAction::ScrollLeft : KeyAction::None;
        case Qt::Key_Right:
            return modifiers & Qt::ControlModifier ? KeyAction::ScrollRight : KeyAction::None;
        default:
            return KeyAction::None;
    }
}

bool LookupEditLogic::keyRelease(int key, bool characterKey, bool textSelected) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return false;
        default:
            break;
    }
    // Selected text or closed rows skip the locate; a failed locate keeps the current row.
    if (textSelected || !open_) return false;
    const int row = locate(settings_.inputField, text_);
    if (row >= 0) current_ = row;
    // When the list is already dropped, it just follows the locate.
    return characterKey && text_ != entryText_ && !dropped_;
}

QRect DropDownGeometry(const QRect& editOnScreen, int width, int height, const QRect& screen) {
    // QRect's bottom is inclusive, hence the +1. Take an edit at 700..720, height 100 and screen
    // bottom 767: the popup would end at 820, and 600 fits above, so it moves to 600..699. With no
    // room above, it stays below.
    QRect popup(editOnScreen.left(), editOnScreen.bottom() + 1, width, height);
    if (popup.bottom() > screen.bottom() && editOnScreen.top() - height >= screen.top())
        popup.moveBottom(editOnScreen.top() - 1);
    // The right edge is checked first, then the left, so a popup wider than the screen lines up
    // with the screen's left edge.
    if (popup.right() > screen.right()) popup.moveRight(screen.right());
    if (popup.left() < screen.left()) popup.moveLeft(screen.left());
    return popup;
}

}  // namespace servora
