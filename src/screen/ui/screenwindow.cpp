/*
 * Assembles the screen's window: a top bar with the title, the waiting text, the page text and the
 * buttons; a banner for problems; the CardsView beside an all-day count column; and a strip of
 * recently bumped cards that can be recalled. showState takes each new state and refreshes every
 * part from state_. A one-second timer refreshes only the waiting text, and page changes in the
 * CardsView update the page text and buttons. Taps on cards and recall buttons leave as signals.
 */
#include "screen/ui/screenwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "alarm/alarmsounder.h"
#include "platform/core/clock.h"
#include "screen/ui/cardlayout.h"
#include "screen/ui/cardsview.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Recently bumped cards in the strip; older ones are still in the record.
constexpr int kStripCards = 6;

// Buttons are sized for a finger and take no focus.
QPushButton* fingerButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFont(ScreenFont(20, true));
    b->setMinimumSize(96, 48);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

ScreenWindow::ScreenWindow(const Clock& clock, const QString& printPoint, QWidget* parent)
    : QWidget(parent), clock_(clock) {
    setObjectName(u"screenWindow"_s);
    setWindowTitle(u"出品屏 "_s + printPoint);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);

    auto* title = new QLabel(u"出品屏 "_s + printPoint, this);
    title->setFont(ScreenFont(22, true));
    waiting_ = new QLabel(this);
    waiting_->setObjectName(u"waiting"_s);
    waiting_->setFont(ScreenFont(26, true));
    pageText_ = new QLabel(this);
    pageText_->setObjectName(u"pageText"_s);
    pageText_->setFont(ScreenFont(20));
    previous_ = fingerButton(u"上一页"_s, this);
    next_ = fingerButton(u"下一页"_s, this);
    auto* mainWindow = fingerButton(u"主窗口"_s, this);
    mainWindow->setObjectName(u"mainWindow"_s);
    connect(mainWindow, &QPushButton::clicked, this, &ScreenWindow::mainWindowRequested);
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addSpacing(16);
    top->addWidget(waiting_);
    top->addStretch(1);
    top->addWidget(pageText_);
    top->addWidget(previous_);
    top->addWidget(next_);
    top->addWidget(mainWindow);

    problem_ = new QLabel(this);
    problem_->setObjectName(u"problem"_s);
    problem_->setFont(ScreenFont(20, true));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(u"QLabel { background: #b71c1c; color: white; padding: 6px; }"_s);
    problem_->hide();

    cards_ = new CardsView(clock, this);
    counts_ = new QLabel(this);
    counts_->setObjectName(u"allDay"_s);
    counts_->setFont(ScreenFont(22));
    counts_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    counts_->setWordWrap(true);
    counts_->setFixedWidth(220);
    counts_->setStyleSheet(u"QLabel { background: #263238; color: white; padding: 8px; }"_s);
    auto* middle = new QHBoxLayout;
    middle->addWidget(cards_, 1);
    middle->addWidget(counts_);

    auto* recentTitle = new QLabel(u"已出品 (点按召回)"_s, this);
    recentTitle->setFont(ScreenFont(18));
    recentStrip_ = new QWidget(this);
    recentLayout_ = new QHBoxLayout(recentStrip_);
    recentLayout_->setContentsMargins(0, 0, 0, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(recentTitle);
    bottom->addWidget(recentStrip_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(problem_);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // Paging goes through setPage, which clamps and emits pagesChanged, which in turn refreshes
    // the page text and buttons.
    connect(previous_, &QPushButton::clicked, this, [this] { cards_->setPage(cards_->page() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { cards_->setPage(cards_->page() + 1); });
    connect(cards_, &CardsView::pagesChanged, this, &ScreenWindow::showPages);
    connect(cards_, &CardsView::bumpRequested, this, &ScreenWindow::bumpRequested);
    connect(cards_, &CardsView::strikeRequested, this, &ScreenWindow::strikeRequested);
    // The oldest age moves with the clock.
    auto* second = new QTimer(this);
    connect(second, &QTimer::timeout, this, &ScreenWindow::showWaiting);
    second->start(1000);
    // Fills the labels once from the empty state before any showState arrives.
    showWaiting();
    showCounts();
    showPages();
}

void ScreenWindow::showState(const ScreenState& state) {
    // A card that came up since the last state chimes, once however many came.
    if (stateSeen_ && state.shownCount > state_.shownCount && sounder_) sounder_->ring();
    stateSeen_ = true;
    state_ = state;
    cards_->setCards(state.cards, state.times);
    // A problem takes the banner over a notice; the banner hides when both are empty.
    problem_->setText(state.problem.isEmpty() ? state.notice : state.problem);
    problem_->setVisible(!problem_->text().isEmpty());
    showWaiting();
    showCounts();
    showRecent();
    showPages();
}

QString ScreenWindow::waitingText() const { return WaitingCardsText(state_.cards, clock_.now()); }

void ScreenWindow::showWaiting() { waiting_->setText(waitingText()); }

void ScreenWindow::showPages() {
    const int pages = cards_->pageCount();
    const int off = cards_->offPage();
    // The page total shows at least 1. For example, page index 1 of 3 pages with 4 cards elsewhere
    // gives 第 2/3 页 · 另有 4 单未显示.
    QString text = u"第 %1/%2 页"_s.arg(cards_->page() + 1).arg(std::max(1, pages));
    if (off > 0) text += u" · 另有 %1 单未显示"_s.arg(off);
    pageText_->setText(text);
    previous_->setEnabled(cards_->page() > 0);
    // Next is enabled only when a further page exists.
    next_->setEnabled(cards_->page() + 1 < pages);
}

void ScreenWindow::showCounts() {
    QStringList lines{u"<b>全天汇总</b>"_s};
    // Each count is HTML-escaped because the label renders the joined lines as rich text.
    for (const AllDayCount& count : AllDayCounts(state_.cards)) lines << AllDayCountText(count).toHtmlEscaped();
    counts_->setText(lines.join(u"<br>"_s));
}

void ScreenWindow::showRecent() {
    // A button may be the one whose tap brought this state: it goes once its tap is over.
    while (QLayoutItem* item = recentLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QDateTime now = clock_.now();
    // At most kStripCards buttons, taken from the front of state_.recent.
    for (int n = 0; n < std::min<int>(kStripCards, int(state_.recent.size())); ++n) {
        const ScreenCard& card = state_.recent[n];
        // Whole minutes since the bump, floored at 0, so a clock behind bumpedAt shows 刚刚; for
        // example, 150 seconds gives 2分钟前.
        const qint64 minutes = std::max<qint64>(0, card.bumpedAt.secsTo(now) / 60);
        auto* button = fingerButton(card.room + u" #"_s + card.printGroup + u"  "_s +
                                        (minutes == 0 ? u"刚刚"_s : u"%1分钟前"_s.arg(minutes)),
                                    recentStrip_);
        button->setObjectName(u"recall"_s + QString::number(card.id));
        button->setFont(ScreenFont(18));
        // The card id is captured by value when the button is made.
        connect(button, &QPushButton::clicked, this, [this, id = card.id] { emit recallRequested(id); });
        recentLayout_->addWidget(button);
    }
    // The stretch keeps the buttons packed to the left.
    recentLayout_->addStretch(1);
}

}  // namespace servora
