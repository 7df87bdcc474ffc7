/*
 * Builds the modal "选择出品项目" dialog for one dispatch group and passes its button presses and
 * staff-card reads to the ConfirmationView logic. The logic's changed signal resets the table
 * model and then refreshes the labels, the total and the Ok button. Its closeRequested signal ends
 * the dialog with Accepted for Ok and Rejected for anything else. SelectPrintPresenter shows the
 * dialog without a loop of its own and holds a runner card sink while it is open, if a router is
 * set. When the dialog finishes, the presenter drops that sink, schedules the dialog's deletion
 * and hands the logic's modal result to the caller.
 */
#include "dispatch/ui/selectprintwindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "dispatch/dispatchtime.h"
#include "dispatch/ui/handlererror.h"
#include "link/db/sysset.h"
#include "platform/core/textutil.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// "落单时" shows hours and minutes of the entry time.
QString hoursAndMinutes(const QString& inputTime) {
    // If the text does not parse to a valid date-time, it is shown unchanged rather than as an
    // empty cell.
    const QDateTime t = DateTimeFromVariant(inputTime);
    return t.isValid() ? t.time().toString(u"hh:mm"_s) : inputTime;
}

// The group's items, read only.
class GroupItemsModel final : public QAbstractTableModel {
public:
    // The model stores a reference to the group, not its items, so every rowCount and data call
    // reads the group's current Items. The group must outlive the model.
    GroupItemsModel(const DispatchGroup& group, QObject* parent)
        : QAbstractTableModel(parent), group_(group) {}

    // The model holds no data of its own, so an empty reset is enough. Views drop their rows and
    // ask again, which picks up a group whose item count has changed.
    void reload() {
        beginResetModel();
        endResetModel();
    }
    // A valid parent gets zero rows, which keeps the model a flat table.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(group_.Items.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char16_t* const kCaptions[] = {u"项目", u"单价", u"数量", u"单位",
                                                    u"口味", u"落单人", u"落单时", u"备注"};
        // Sections outside 0..7 return nothing, so kCaptions is never indexed past its eight
        // entries.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 7)
            return {};
        return QString::fromUtf16(kCaptions[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the row is bounds-checked. Any column past 6 falls to the default case and shows
        // the note.
        if (!index.isValid() || index.row() >= group_.Items.size()) return {};
        // Price and quantity are right-aligned like numbers; every other column is left-aligned.
        const bool number = index.column() == 1 || index.column() == 2;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) |
                                                     Qt::AlignVCenter));
        if (role != Qt::DisplayRole) return {};
        const GroupItem& item = group_.Items.at(index.row());
        switch (index.column()) {
            case 0: return item.FoodName;
            case 1: return item.F_Price.toText();
            case 2: return item.F_Quantity.toText();
            case 3: return item.F_Monad;
            case 4: return item.F_AddsName1;
            case 5: return item.F_InputClerk;
            case 6: return hoursAndMinutes(item.F_InputTime);
            default: return item.F_Note;
        }
    }

private:
    const DispatchGroup& group_;
};

// The staff card drawn for the top panel.
QPixmap cardPicture() {
    // A 64x44 transparent pixmap with a 60x40 rounded card inset by 2 pixels, so the 2-pixel pen
    // is not clipped at the edges.
    QPixmap picture(64, 44);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 2));
    p.setBrush(QColor(0xdc, 0xe8, 0xf6));
    p.drawRoundedRect(QRectF(2, 2, 60, 40), 6, 6);
    p.fillRect(QRectF(2, 10, 60, 8), QColor(0x1f, 0x4e, 0x8c));
    p.fillRect(QRectF(10, 26, 18, 10), QColor(0xd4, 0xa0, 0x17));
    return picture;
}

// autoDefault is off, so a focused button never becomes the dialog's default and Return does not
// press it.
QPushButton* touchButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(150, 56);
    QFont font = button->font();
    font.setPointSize(font.pointSize() + 3);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// With CustomizeWindowHint plus only WindowTitleHint, the title bar has no close, minimise or
// maximise buttons.
TfrmSelectPrint::TfrmSelectPrint(ConfirmationView& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logic_(logic) {
    setObjectName(u"frmSelectPrint"_s);
    setWindowTitle(u"选择出品项目"_s);
    setFixedSize(699, 467);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(cardPicture());
    auto* swipe = new QLabel(u"请刷传菜卡"_s, this);
    swipe->setAlignment(Qt::AlignCenter);
    QFont big = swipe->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    swipe->setFont(big);
    // Which room the items go to, large, with the bill and when it was ordered: the
    // runner reads it from a step away.
    lblRoom = new QLabel(this);
    lblRoom->setObjectName(u"lblRoom"_s);
    // Derived from big, so it ends up 14 points above the label's base size; for example a 9-point
    // base gives 17 for big and 23 for the room.
    QFont huge = big;
    huge.setPointSize(big.pointSize() + 6);
    lblRoom->setFont(huge);
    lblRoom->setStyleSheet(u"color: #1f4e8c;"_s);
    lblBill = new QLabel(this);
    lblBill->setObjectName(u"lblBill"_s);
    auto* roomColumn = new QVBoxLayout;
    roomColumn->setSpacing(0);
    roomColumn->addWidget(lblRoom);
    roomColumn->addWidget(lblBill);
    top->addWidget(picture);
    top->addLayout(roomColumn);
    top->addWidget(swipe, 1);
    column->addLayout(top);

    lblRunner = new QLabel(this);
    lblRunner->setObjectName(u"lblRunner"_s);
    QFont runnerFont = lblRunner->font();
    runnerFont.setPointSize(runnerFont.pointSize() + 4);
    lblRunner->setFont(runnerFont);
    lblRunner->setStyleSheet(u"color: #b00000;"_s);
    column->addWidget(lblRunner);

    // The model is bound to the logic's shown group by reference and parented to the dialog, so it
    // is deleted together with the dialog.
    auto* model = new GroupItemsModel(logic_.shownGroup(), this);
    grdItems = new NoticeTableView(u"无出品数据"_s, this);
    grdItems->setModel(model);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->verticalHeader()->hide();
    MakeRowsFingerSized(grdItems);
    // Every column is first sized to its contents, then column 0 is switched to Stretch. The order
    // matters: the second call overrides column 0 alone, and that column takes the remaining
    // width.
    grdItems->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdItems->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    column->addWidget(grdItems, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"合计金额:"_s, this));
    edtTotal = new QLineEdit(this);
    edtTotal->setEnabled(false);
    edtTotal->setAlignment(Qt::AlignRight);
    edtTotal->setMaximumWidth(140);
    // The disabled:red rule keeps the total red while the box is disabled; without it the text
    // would take the disabled palette colour.
    edtTotal->setStyleSheet(u"QLineEdit { color: red; } QLineEdit:disabled { color: red; }"_s);
    bottom->addWidget(edtTotal);
    bottom->addStretch(1);
    btnOk = touchButton(u"&P.确定出品"_s, this);
    btnCancel = touchButton(u"&C.取消"_s, this);
    btnPauseAutoPrint = touchButton(u"暂停打单"_s, this);
    for (QPushButton* b : {btnOk, btnCancel, btnPauseAutoPrint}) bottom->addWidget(b);
    column->addLayout(bottom);

    connect(btnOk, &QPushButton::clicked, this, [this] { logic_.btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { logic_.btnCancelClick(); });
    connect(btnPauseAutoPrint, &QPushButton::clicked, this,
            [this] { logic_.btnPauseAutoPrintClick(); });
    connect(&logic_, &ConfirmationView::changed, this, [this, model] {
        // The model is reset before refresh(), so the grid and the labels describe the same group.
        model->reload();
        refresh();
    });
    connect(&logic_, &ConfirmationView::closeRequested, this, &TfrmSelectPrint::closeWith);
    // Filled once here, so the labels are set before the dialog is first shown.
    refresh();
}

void TfrmSelectPrint::refresh() {
    const DispatchGroup& group = logic_.shownGroup();
    lblRoom->setText(u"房台: "_s + group.RoomNo);
    // An invalid QDateTime is passed as the fallback. When no order time is found, the "   落单:
    // hh:mm" part is left off and only "主单: " plus the bill number remains.
    const QDateTime ordered = GroupOrderTime(group.Items, QDateTime());
    lblBill->setText(u"主单: "_s + group.MasterID +
                     (ordered.isValid() ? u"   落单: "_s + ordered.toString(u"hh:mm"_s) : QString()));
    lblRunner->setText(logic_.runnerLabelText());
    lblRunner->setVisible(logic_.runnerLabelVisible());
    edtTotal->setText(group.GroupTotal.toText(2));
    btnOk->setEnabled(logic_.okEnabled());
}

void TfrmSelectPrint::closeWith(ModalResult result) {
    // done() is called directly, so the empty reject() override does not block the close. done()
    // emits finished, which the presenter listens for.
    done(result == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}

bool TfrmSelectPrint::isActiveCardWindow() const {
    // Being the active modal widget or the active window is enough, as long as the dialog is
    // visible.
    return isVisible() && (QApplication::activeModalWidget() == this || isActiveWindow());
}

void TfrmSelectPrint::cardRead(const QString& cardNumber) {
    try {
        logic_.CheckRunnerCard(cardNumber);
    } catch (const std::exception& e) {
        // The window stays open for another card or a button.
        ReportHandlerError(logic_.errorPrompter(), e);
    }
}

void SelectPrintPresenter::open(SelectPrint& window, std::function<void(ModalResult)> done) {
    // The dialog is shown with show() rather than exec(), so open() returns at once and the cycle
    // continues in the finished handler.
    auto* dialog = new TfrmSelectPrint(window, parent_);
    dialog->setWindowModality(Qt::WindowModal);
    // The sink is held by a shared_ptr that the finished lambda captures, so it stays registered
    // exactly as long as that lambda lives. It is null when no router was given.
    auto cards = router_ ? std::make_shared<ScopedCardSink>(*router_, ScopedCardSink::Role::Runner, *dialog)
                         : nullptr;
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, cards, done, &window]() mutable {
        // The sink is dropped before done() runs, so a card read during the callback no longer
        // reaches this dialog. deleteLater is used because finished is emitted from inside the
        // dialog. The result comes from the logic rather than the QDialog, and `window` is
        // captured by reference, so it must outlive the dialog.
        cards.reset();
        dialog->deleteLater();
        done(window.modalResult());
    });
    dialog->show();
}

}  // namespace servora
