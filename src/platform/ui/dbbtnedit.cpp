/*
 * Wires a QLineEdit, its "..." button and a popup QTableView to a LookupEditLogic that holds the
 * text, rows, current row and dropped state. Each handler first gives the logic the edit's text
 * with setText, lets it decide, then resets the model, shows or hides the list and writes the
 * logic's text back. The list never takes focus: eventFilter forwards its keys to the edit and
 * treats its hiding as a cancel.
 */
#include "platform/ui/dbbtnedit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include "platform/ui/lookuprowsmodel.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

// model_ keeps a reference to logic_, which is declared first in the class and so already exists
// here.
TDBBtnEdit::TDBBtnEdit(QWidget* parent)
    : QLineEdit(parent),
      button_(new QToolButton(this)),
      list_(new QTableView(this)),
      model_(new LookupRowsModel(logic_, this)) {
    button_->setText(u"..."_s);
    // The "..." button is as high as the box less a 2-pixel rim: a finger needs the box
    // 4 pixels taller than a finger.
    setMinimumHeight(kFingerSize + 4);
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, [this] {
        // A second press while the list is up closes it without choosing.
        if (logic_.isDropped()) return closeDropDown(false);
        // Focus comes first so the edit is entered (focusInEvent) before it drops down.
        if (!hasFocus()) setFocus(Qt::OtherFocusReason);
        showDropDown();
    });

    // The list is a popup window of its own; the edit keeps the keys (see eventFilter).
    list_->setWindowFlags(Qt::Popup);
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->hide();
    MakeRowsFingerSized(list_);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->installEventFilter(this);
    list_->hide();
    // One tap chooses the row, as a finger expects of a drop-down.
    connect(list_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        logic_.setCurrentRow(index.row());
        logic_.acceptByDoubleClick();
        list_->hide();
        showLogicText();
        emit rowChosen();
    });
}

TDBBtnEdit::~TDBBtnEdit() = default;

void TDBBtnEdit::setSource(std::shared_ptr<LookupRowSource> source) {
    logic_.setSource(std::move(source));
    model_->refresh();
}

void TDBBtnEdit::setValueByKey(const QVariant& key) {
    logic_.setValueByKey(key);
    model_->refresh();
    showLogicText();
    emit rowChosen();
}

void TDBBtnEdit::showLogicText() {
    // Writing only on a difference keeps the caret and selection when the text is unchanged.
    if (text() != logic_.text()) setText(logic_.text());
}

void TDBBtnEdit::syncCurrentRow() {
    const int row = logic_.currentRow();
    if (row < 0 || !list_->isVisible()) return;
    list_->selectRow(row);
    list_->scrollTo(model_->index(row, 0));
}

void TDBBtnEdit::showDropDown() {
    // The typed text goes in before openDropDown, and the model is reset after it, since opening
    // may change the rows.
    logic_.setText(text());
    logic_.openDropDown();
    model_->refresh();
    showLogicText();
    const LookupSettings& s = logic_.settings();
    for (int c = 0; c < model_->columnCount(); ++c) {
        // A width of 0 or less, or a column the settings do not list, sizes to its contents.
        const int wanted = s.columns.value(c).width;
        if (wanted > 0) list_->setColumnWidth(c, wanted);
        else list_->resizeColumnToContents(c);
    }
    const int width = s.dropDownWidth > 0 ? s.dropDownWidth : this->width();
    const int rows = std::max(1, s.dropDownRows);
    // Height fits dropDownRows rows (at least one) under the header plus both frames; e.g. 8 rows
    // of 40 px under a 30 px header with 1 px frames make 30+320+2 = 352.
    int height = list_->horizontalHeader()->sizeHint().height() +
                 rows * list_->verticalHeader()->defaultSectionSize() + 2 * list_->frameWidth();
    // A horizontal scroll bar's height is added when the columns are wider than the list's inside.
    if (list_->horizontalHeader()->length() > width - 2 * list_->frameWidth())
        height += list_->horizontalScrollBar()->sizeHint().height();
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    list_->setGeometry(DropDownGeometry(QRect(mapToGlobal(QPoint(0, 0)), size()), width, height,
                                        screenArea));
    list_->show();
    // Runs after show(), since syncCurrentRow does nothing on a hidden list.
    syncCurrentRow();
}

void TDBBtnEdit::closeDropDown(bool accept) {
    logic_.setText(text());
    logic_.closeDropDown(accept);
    list_->hide();
    showLogicText();
    if (accept) emit rowChosen();
}

void TDBBtnEdit::keyPressEvent(QKeyEvent* event) {
    // The logic sees the text as it was before this key; keys it does not take fall through to
    // QLineEdit.
    logic_.setText(text());
    using Action = LookupEditLogic::KeyAction;
    switch (logic_.keyPress(event->key(), event->modifiers())) {
        case Action::OpenDropDown:
            return showDropDown();
        case Action::Accept:
            return closeDropDown(true);
        case Action::Cancel:
            return closeDropDown(false);
        case Action::MoveUp:
        case Action::MoveDown:
            return syncCurrentRow();
        case Action::ScrollLeft:
        case Action::ScrollRight: {
            QScrollBar* bar = list_->horizontalScrollBar();
            const int step = bar->singleStep() * 3;
            // The key, not the action, gives the direction; each press moves three scroll steps.
            bar->setValue(bar->value() + (event->key() == Qt::Key_Left ? -step : step));
            return;
        }
        case Action::None:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBBtnEdit::keyReleaseEvent(QKeyEvent* event) {
    // Unlike keyPress, the line edit handles the key first, so the logic sees the text with it
    // applied.
    QLineEdit::keyReleaseEvent(event);
    logic_.setText(text());
    const QString typed = event->text();
    // Only printable text counts as a character key; arrows or Backspace do not.
    const bool characterKey = !typed.isEmpty() && typed.at(0).isPrint();
    if (logic_.keyRelease(event->key(), characterKey, hasSelectedText())) showDropDown();
    else syncCurrentRow();
}

void TDBBtnEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason) return;
    logic_.setText(text());
    logic_.enter();
    model_->refresh();
}

void TDBBtnEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The drop-down taking the screen is no leaving.
    if (event->reason() == Qt::PopupFocusReason && logic_.isDropped()) return;
    list_->hide();
    logic_.setText(text());
    logic_.leave();
    model_->refresh();
    showLogicText();
    emit rowChosen();
}

void TDBBtnEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The button is a square of the height less 4, 2 px in from top and right; e.g. a 44 px box
    // gives a 40 px button at x = width−42, and text stops 2 px before it.
    const int side = height() - 4;
    button_->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}

bool TDBBtnEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_) return QLineEdit::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Keys typed while the list is up belong to the edit, as if it had them.
            QApplication::sendEvent(this, event);
            return true;
        case QEvent::Hide:
            // A click outside the list closes it without choosing.
            if (logic_.isDropped()) {
                // The isDropped check skips hides that follow the edit closing the logic itself.
                logic_.setText(text());
                logic_.closeDropDown(false);
                showLogicText();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace servora
