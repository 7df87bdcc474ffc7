#pragma once

class QAbstractButton;
class QAbstractItemView;
class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QMenu;
class QWidget;

namespace servora {

// The smallest thing a finger hits reliably on the counter's screen, in pixels.
inline constexpr int kFingerSize = 40;

// Rows of a list, tree or table at least a finger high.
void MakeRowsFingerSized(QAbstractItemView* view);

// A drop-down a finger high with rows of its list a finger high.
void MakeComboFingerSized(QComboBox* combo);

// A month calendar whose day cells and month arrows take a finger.
void MakeCalendarFingerSized(QCalendarWidget* calendar);

// A date box a finger high whose drop-down calendar takes a finger.
void MakeDateEditFingerSized(QDateEdit* edit);

// A menu whose entries are a finger high.
void MakeMenuFingerSized(QMenu* menu);
// Line edits, spin boxes, radio buttons and check boxes of the window a finger high.
void MakeInputsFingerSized(QWidget* window);

// A button ("...", arrows) at least a finger wide and high.
void MakeButtonFingerSized(QAbstractButton* button);

// A tap anywhere on a row with a tick box toggles the tick, not only a tap on the box.
void TapAnywhereTogglesTick(QAbstractItemView* view);

}  // namespace servora
