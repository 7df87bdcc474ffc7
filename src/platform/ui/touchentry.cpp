/*
 * Gives line edits a popup number keypad. A tap filter on the box opens the keypad once the event
 * loop is free. ShowTouchKeypad builds a popup frame holding a NumericKeypad and a "确定" button,
 * places it with keypadPosition, and selects the box's text. Per-box choices travel as dynamic
 * properties on the box: where the keypad goes, and whether it has a decimal point key.
 * TouchNumberDelegate reuses this for grid cells, where "确定" commits and closes the editor, and
 * EditColumnOnTap lets a single tap start that editor.
 */
#include "platform/ui/touchentry.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/numerickeypad.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The popup's object name lets ShowTouchKeypad find an open keypad among the box's children, so a
// second tap does not stack another one.
constexpr char kKeypadName[] = "touchKeypad";
// Stored as an int on the box by AttachTouchKeypad and read back by the tap filter; it can change
// on every call.
constexpr char kPlaceProperty[] = "touchKeypadPlace";
// Set only by TouchNumberDelegate's editors; a box without it gets digits only.
constexpr char kPointProperty[] = "touchKeypadPoint";

// Opens the keypad when the box is tapped (a mouse press is what a touch screen sends).
class TapOpensKeypad final : public QObject {
public:
    using QObject::QObject;
    // Always returns false, so the box still gets every event and places its cursor and takes
    // focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && edit->isEnabled() && !edit->isReadOnly()) {
                // After the release, so the tap that opened it does not also close it.
                QPointer<QLineEdit> target = edit;
                // The box is the context object, so the call is dropped if the box is deleted
                // first; the QPointer check covers a deletion between scheduling and running.
                QTimer::singleShot(0, edit, [target] {
                    if (target)
                        ShowTouchKeypad(target, {}, static_cast<KeypadPlace>(target->property(kPlaceProperty).toInt()));
                });
            }
        }
        return false;
    }
};

// Where the popup goes on the screen.
QPoint keypadPosition(const QLineEdit& edit, const QSize& popup, KeypadPlace place) {
    // Without a screen the room is invalid, and the keypad goes under the box with no clamping.
    const QScreen* screen = edit.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QPoint boxTop = edit.mapToGlobal(QPoint(0, 0));
    if (place == KeypadPlace::BesideWindow && room.isValid()) {
        const QRect window = edit.window()->frameGeometry();
        // Worked example: room 1024 x 768, window frame right edge 700, popup 250 wide: 700+4+250
        // = 954 <= 1024, so x = 704, and y is the box's top clamped so that the popup's bottom
        // stays on screen.
        const int y = qBound(room.top(), boxTop.y(), room.bottom() + 1 - popup.height());
        if (window.right() + 4 + popup.width() <= room.right() + 1) return {window.right() + 4, y};
        if (window.left() - 4 - popup.width() >= room.left()) return {window.left() - 4 - popup.width(), y};
        // No room either side: under the box, as for any other.
    }
    QPoint at(boxTop.x(), boxTop.y() + edit.height());
    if (room.isValid()) {
        // Flips above the box when there is no room below: box top 600, height 40, popup 300 high
        // gives 640+300 > 767, so y = 300; x is then clamped, and y gets a floor at the screen's
        // top.
        if (at.y() + popup.height() > room.bottom()) at.setY(boxTop.y() - popup.height());
        at.setX(qBound(room.left(), at.x(), room.right() - popup.width()));
        at.setY(qMax(room.top(), at.y()));
    }
    return at;
}

}  // namespace

void AttachTouchKeypad(QLineEdit* edit, KeypadPlace place) {
    if (!edit) return;
    edit->setProperty(kPlaceProperty, static_cast<int>(place));
    // The marker property means the filter and minimum height are applied only once, while the
    // place above is still updated on each call.
    if (edit->property("touchKeypad").toBool()) return;
    edit->setProperty("touchKeypad", true);
    edit->setMinimumHeight(kFingerSize);
    edit->installEventFilter(new TapOpensKeypad(edit));
}

void ShowTouchKeypad(QLineEdit* edit, const std::function<void()>& done, KeypadPlace place) {
    if (!edit) return;
    if (auto* open = edit->findChild<QWidget*>(QString::fromLatin1(kKeypadName)); open && open->isVisible()) return;
    // A Qt::Popup closes on a tap outside it, and WA_DeleteOnClose deletes it then, so the name
    // check above finds no keypad left over.
    auto* popup = new QFrame(edit, Qt::Popup);
    popup->setObjectName(QString::fromLatin1(kKeypadName));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(6, 6, 6, 6);
    // Grid quantities may have decimals; passwords and counts are whole.
    const bool point = edit->property(kPointProperty).toBool();
    column->addWidget(new NumericKeypad(edit, popup,
                                        point ? NumericKeypad::Keys::DigitsAndPoint : NumericKeypad::Keys::Digits));
    auto* ok = new QPushButton(u"确定"_s, popup);
    ok->setObjectName(u"确定"_s);
    ok->setMinimumHeight(48);
    // The button takes no focus, so pressing it leaves keyboard focus on the box.
    ok->setFocusPolicy(Qt::NoFocus);
    // The popup is the connection's context. It is closed before `done` runs, so `done` may end
    // the editor that owns it.
    QObject::connect(ok, &QPushButton::clicked, popup, [popup, done] {
        popup->close();
        if (done) done();
    });
    column->addWidget(ok);
    // The size has to be final before the move, because the position is worked out from it.
    popup->adjustSize();
    popup->move(keypadPosition(*edit, popup->size(), place));
    popup->show();
    edit->setFocus();
    edit->selectAll();  // the first key replaces the old value
}

QWidget* TouchNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setProperty(kPointProperty, true);
    AttachTouchKeypad(edit);
    // Opens with the keypad once the view has put the value in and shown the editor.
    QPointer<QLineEdit> target = edit;
    // commitData and closeEditor are emitted from a const method, so the delegate is held
    // non-const, through a QPointer in case it goes away first.
    QPointer<TouchNumberDelegate> self = const_cast<TouchNumberDelegate*>(this);
    // Deferred until the view has filled and shown the editor; an editor that is already hidden or
    // closed gets no keypad.
    QTimer::singleShot(0, edit, [target, self] {
        if (!target || !self || !target->isVisible()) return;
        ShowTouchKeypad(target, [target, self] {
            if (!target || !self) return;
            // Commits first, so the typed value reaches the model before closeEditor ends the
            // edit.
            emit self->commitData(target);
            emit self->closeEditor(target, QAbstractItemDelegate::NoHint);
        });
    });
    return edit;
}

void EditColumnOnTap(QAbstractItemView* view, int column) {
    if (!view) return;
    QObject::connect(view, &QAbstractItemView::clicked, view, [view, column](const QModelIndex& index) {
        // Only cells of the chosen column that are editable start an edit; other taps keep the
        // view's normal behaviour.
        if (index.column() == column && index.flags().testFlag(Qt::ItemIsEditable)) view->edit(index);
    });
}

}  // namespace servora
