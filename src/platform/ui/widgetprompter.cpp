/*
 * Builds a modal message box on the prompter's parent, or on the active window when there is none.
 * It chooses the icon and buttons from the requested set, relabels and enlarges the buttons,
 * widens the box, and maps the button pressed to a Prompt code.
 */
#include "platform/ui/widgetprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace servora {

namespace {
constexpr int kPromptMinimumWidth = 360;
}  // namespace

int WidgetPrompter::ShowPrompt(const QString& text, int buttons) {
    // QApplication::activeWindow may be null, in which case the box has no parent.
    QMessageBox box(parent_ ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(u"系统提示"_s);
    box.setText(text);
    if (buttons == PromptYesNoButtons || buttons == PromptYesNoCancelButtons) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(buttons == PromptYesNoCancelButtons
                                   ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                   : QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(u"是(&Y)"_s);
        box.button(QMessageBox::No)->setText(u"否(&N)"_s);
        // A Cancel button exists only in the three-button set; in the others button() returns
        // null, hence the check.
        if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(u"取消"_s);
        // Escape counts as Cancel only when there is a Cancel button.
        if (buttons == PromptYesNoCancelButtons) box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(u"确定"_s);
    }
    // Applies to every button in the box, whichever set was chosen.
    for (QAbstractButton* b : box.buttons()) b->setMinimumSize(96, 48);
    // A short message makes a narrow box whose title a window manager cuts to "系…": the
    // box keeps a width that leaves the title whole beside the manager's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kPromptMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int answer = box.exec();
    // Any result other than Yes, No or Cancel, the OK button included, is returned as PromptOk.
    if (answer == QMessageBox::Yes) return PromptYes;
    if (answer == QMessageBox::No) return PromptNo;
    if (answer == QMessageBox::Cancel) return PromptCancel;
    return PromptOk;
}

}  // namespace servora
