#include "platform/ui/touchentry.h"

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

constexpr char kKeypadName[] = "touchKeypad";

// Opens the keypad when the box is tapped (a mouse press is what a touch screen sends).
class TapOpensKeypad final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && edit->isEnabled() && !edit->isReadOnly()) {
                // After the release, so the tap that opened it does not also close it.
                QPointer<QLineEdit> target = edit;
                QTimer::singleShot(0, edit, [target] {
                    if (target) ShowTouchKeypad(target);
                });
            }
        }
        return false;
    }
};

}  // namespace

void AttachTouchKeypad(QLineEdit* edit) {
    if (!edit || edit->property("touchKeypad").toBool()) return;
    edit->setProperty("touchKeypad", true);
    edit->setMinimumHeight(kFingerSize);
    edit->installEventFilter(new TapOpensKeypad(edit));
}

void ShowTouchKeypad(QLineEdit* edit) {
    if (!edit) return;
    auto* popup = new QFrame(edit, Qt::Popup);
    popup->setObjectName(QString::fromLatin1(kKeypadName));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(new NumericKeypad(edit, popup));
    auto* done = new QPushButton(u"确定"_s, popup);
    done->setObjectName(u"确定"_s);
    done->setMinimumHeight(48);
    done->setFocusPolicy(Qt::NoFocus);
    QObject::connect(done, &QPushButton::clicked, popup, &QWidget::close);
    column->addWidget(done);
    popup->adjustSize();

    QPoint at = edit->mapToGlobal(QPoint(0, edit->height()));
    if (const QScreen* screen = edit->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + popup->height() > room.bottom())
            at.setY(edit->mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(qBound(room.left(), at.x(), room.right() - popup->width()));
        at.setY(qMax(room.top(), at.y()));
    }
    popup->move(at);
    popup->show();
    edit->setFocus();
}

QWidget* TouchNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AttachTouchKeypad(edit);
    return edit;
}

}  // namespace servora
