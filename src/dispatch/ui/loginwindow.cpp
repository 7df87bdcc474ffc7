/*
 * Builds the print point login dialog. It is a fixed-size frameless window with a loaded picture
 * or a drawn gradient, a print point list, a password field, a digit pad, and login and cancel
 * buttons. Login passes the chosen index, password and host name to PrintPointLogin. Success
 * accepts the dialog, and a wrong password clears the field and shows a label. Any other outcome
 * leaves the window open, with the result kept in result_. An event filter lets Enter move from
 * the list to the password and then to the login button.
 */
#include "dispatch/ui/loginwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "link/net/clientinfo.h"
#include "link/db/sysset.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The fixed client size; the panel, the close areas and the error label are placed by hand inside
// it.
constexpr int kClientWidth = 612;
constexpr int kClientHeight = 379;

QFont loginFont(int pointSize, bool bold = false) {
    QFont font;
    // The font families are tried in order, so the text still renders where the first family is
    // missing.
    font.setFamilies({u"宋体"_s, u"SimSun"_s, u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QPushButton* touchButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // The minimum size keeps every key large enough to press with a finger.
    button->setMinimumSize(56, 44);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFont(loginFont(12, true));
    return button;
}

}  // namespace

TfrmLogin::TfrmLogin(TSysset& sys, PrintPointLogin& login, QString hostName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      sys_(sys),
      login_(login),
      hostName_(std::move(hostName)) {
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(loginFont(11));
    setWindowTitle(ClientInfoText(sys_.ClientInfo, kTitleText));
    // A configured login image replaces the drawn background. If it cannot be decoded, the pixmap
    // stays null and paintEvent draws the gradient.
    if (!sys_.LoginImage.isEmpty()) background_.loadFromData(sys_.LoginImage);

    // Two small areas at the top right close the window like "&C.取消".
    for (int i = 0; i < 2; ++i) {
        auto* closeArea = new QPushButton(i == 0 ? u"×"_s : u"—"_s, this);
        closeArea->setFlat(true);
        closeArea->setFocusPolicy(Qt::NoFocus);
        // The areas are 42 pixels apart, measured from the right edge: the first is at x 570 and
        // the second at x 528.
        closeArea->setGeometry(kClientWidth - 42 * (i + 1), 2, 40, 40);
        closeArea->setStyleSheet(u"QPushButton{color:white;font-size:16px;border:none;}"_s);
        connect(closeArea, &QPushButton::clicked, this, &QDialog::reject);
    }

    auto* panel = new QWidget(this);
    // The panel takes the right part of the window and leaves the left for the background, the
    // title and the error label.
    panel->setGeometry(300, 40, 300, 330);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(6);

    auto* pointLabel = new QLabel(u"出品点:"_s, panel);
    cbPrintPoint_ = new QComboBox(panel);
    cbPrintPoint_->setEditable(false);
    MakeComboFingerSized(cbPrintPoint_);
    auto* passwordLabel = new QLabel(u"密  码:"_s, panel);
    edtPassword_ = new QLineEdit(panel);
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setStyleSheet(u"QLineEdit{lineedit-password-character:42;}"_s);
    edtPassword_->setMinimumHeight(kFingerSize);
    for (QLabel* label : {pointLabel, passwordLabel})
        label->setStyleSheet(u"QLabel{color:white;font-weight:bold;}"_s);
    layout->addWidget(pointLabel, 0, 0);
    layout->addWidget(cbPrintPoint_, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(edtPassword_, 1, 1);
    layout->addWidget(makeKeypad(), 2, 0, 1, 2);

    btnLogin_ = touchButton(u"&L.登录"_s, panel);
    auto* btnCancel = touchButton(u"&C.取消"_s, panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLogin_);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(btnLogin_, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A wrong password is told where the eye already is, without a box to dismiss, so a
    // typo is not taken for a frozen screen.
    lblError_ = new QLabel(this);
    lblError_->setObjectName(u"lblError"_s);
    lblError_->setGeometry(24, 214, 260, 40);
    lblError_->setFont(loginFont(16, true));
    lblError_->setStyleSheet(u"QLabel{color:#ffd24a;}"_s);
    lblError_->hide();
    // Typing hides the error again. setText from the keypad does not emit textEdited, so
    // keypadClick hides the label itself.
    connect(edtPassword_, &QLineEdit::textEdited, lblError_, &QLabel::hide);

    // The filters let Enter move focus through the fields instead of its default handling.
    cbPrintPoint_->installEventFilter(this);
    edtPassword_->installEventFilter(this);

    // Combo indexes follow the order of printPoints(), which btnLoginClick relies on when it
    // passes currentIndex.
    for (const PrintPointLogin::Entry& entry : login_.printPoints())
        cbPrintPoint_->addItem(entry.name);
    edtPassword_->setFocus();
}

QWidget* TfrmLogin::makeKeypad() {
    auto* keypad = new QWidget(this);
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (int digit = 1; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        QPushButton* key = touchButton(text, keypad);
        // Digits 1 to 9 fill a 3×3 grid: 5 goes to row 1, column 1, and 9 to row 2, column 2.
        grid->addWidget(key, (digit - 1) / 3, (digit - 1) % 3);
        connect(key, &QPushButton::clicked, this, [this, text] { keypadClick(text); });
    }
    QPushButton* zero = touchButton(u"0"_s, keypad);
    grid->addWidget(zero, 3, 0);
    connect(zero, &QPushButton::clicked, this, [this] { keypadClick(u"0"_s); });
    QPushButton* remove = touchButton(u"删 除"_s, keypad);
    // The delete key spans the two columns left in the bottom row, beside zero.
    grid->addWidget(remove, 3, 1, 1, 2);
    connect(remove, &QPushButton::clicked, this, &TfrmLogin::btnDeleteClick);
    return keypad;
}

void TfrmLogin::keypadClick(const QString& digit) {
    lblError_->hide();
    edtPassword_->setText(edtPassword_->text() + digit);
    // The cursor moves to the end, so keys typed after a keypad click still append.
    edtPassword_->setCursorPosition(static_cast<int>(edtPassword_->text().size()));
}

// Delete clears the whole password, not only the last digit.
void TfrmLogin::btnDeleteClick() { edtPassword_->clear(); }

void TfrmLogin::btnLoginClick() {
    // result_ keeps the full login result for the caller after the dialog closes.
    result_ = login_.login(cbPrintPoint_->currentIndex(), edtPassword_->text(), hostName_);
    if (result_.outcome == PrintPointLogin::Outcome::LoggedIn) {
        accept();
    } else if (result_.outcome == PrintPointLogin::Outcome::WrongPassword) {
        edtPassword_->clear();
        edtPassword_->setFocus();
        lblError_->setText(u"密码错误!"_s);
        lblError_->show();
    }
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cbPrintPoint_) {
                edtPassword_->setFocus();
                // Returning true consumes Enter, so the combo and the line edit do not act on it
                // themselves.
                return true;
            }
            if (watched == edtPassword_) {
                btnLogin_->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A frameless window is placed by nobody else (and a window manager may put it anywhere):
// it sits in the middle of the screen.
void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // Centred in the screen's available area; a 1920×1040 area at the origin puts the 612×379
        // window at 654, 330.
        move(room.x() + (room.width() - width()) / 2, room.y() + (room.height() - height()) / 2);
    }
}

void TfrmLogin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A loaded picture is stretched over the whole window, and nothing else is drawn.
    if (!background_.isNull()) {
        painter.drawPixmap(rect(), background_);
        return;
    }
    // The station's own login picture: a deep gradient with the program's name.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0.0, QColor(0x12, 0x2b, 0x4f));
    gradient.setColorAt(1.0, QColor(0x3a, 0x6e, 0xa5));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 230));
    painter.setFont(loginFont(26, true));
    painter.drawText(QRect(24, 90, 260, 60), Qt::AlignLeft | Qt::AlignVCenter, u"出品管理"_s);
    painter.setFont(loginFont(12));
    painter.setPen(QColor(220, 230, 245));
    // A fixed name is shown when the window has no title.
    const QString title = windowTitle().isEmpty() ? u"Servora"_s : windowTitle();
    painter.drawText(QRect(24, 150, 260, 40), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(QColor(255, 255, 255, 60));
    painter.drawLine(24, 200, 270, 200);
}

}  // namespace servora
