/*
 * Builds a grid of buttons that type into one line edit: each digit or point key inserts its text
 * and the delete key clears the whole box. Buttons take no focus, so the edit keeps its caret and
 * selection while they are tapped. Each button's object name is its caption, which key() looks up.
 */
#include "platform/ui/numerickeypad.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace servora {

NumericKeypad::NumericKeypad(QLineEdit* target, QWidget* parent, Keys keys) : QWidget(parent), target_(target) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    auto addKey = [this, grid](const QString& caption, int row, int column, int span) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(caption);
        button->setMinimumSize(60, 48);  // a fingertip, not a mouse pointer
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPointSize(14);
        font.setBold(true);
        button->setFont(font);
        grid->addWidget(button, row, column, 1, span);
        return button;
    };
    auto typeKey = [this](const QString& text) {
        // insert() replaces the selection: the old value selected on opening goes at the first key.
        target_->insert(text);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        // Digits 1 to 9 fill rows 0 to 2 left to right and 0 takes slot 9; e.g. 5 goes to slot 4,
        // row 1, column 1, and 0 to row 3, column 0.
        const int slot = digit == 0 ? 9 : digit - 1;
        QPushButton* button = addKey(text, slot / 3, slot % 3, 1);
        connect(button, &QPushButton::clicked, this, [typeKey, text] { typeKey(text); });
    }
    const bool point = keys == Keys::DigitsAndPoint;
    if (point) {
        QPushButton* button = addKey(u"."_s, 3, 1, 1);
        connect(button, &QPushButton::clicked, this, [typeKey] { typeKey(u"."_s); });
    }
    // Without the point key delete spans columns 1 and 2; with it, delete takes column 2 alone.
    QPushButton* remove = addKey(u"删 除"_s, 3, point ? 2 : 1, point ? 1 : 2);
    connect(remove, &QPushButton::clicked, target_, &QLineEdit::clear);
}

QPushButton* NumericKeypad::key(const QString& caption) const {
    return findChild<QPushButton*>(caption, Qt::FindDirectChildrenOnly);
}

}  // namespace servora
