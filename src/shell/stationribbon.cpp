/*
 * Builds the ribbon as a single-tab widget with a logo label in the top-left corner and one page
 * holding a row of titled groups. Each group is filled with large tool buttons from a static spec
 * table. Every button takes its object name from the table and starts disabled. Code elsewhere
 * finds a button by that name through command() and decides whether to enable it.
 */
#include "shell/stationribbon.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "shell/stationicons.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QToolButton* largeButton(const QString& name, const QString& caption, CommandGlyph glyph,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(commandIcon(glyph));
    button->setIconSize(QSize(36, 36));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(80, 72);  // ten of them and their groups fit 1024 px
    button->setAutoRaise(true);
    return button;
}

// Names and captions are UTF-16 literals, turned into QString only when a button is made.
struct ButtonSpec {
    const char16_t* name;
    const char16_t* caption;
    CommandGlyph glyph;
};

struct GroupSpec {
    const char16_t* title;
    std::initializer_list<ButtonSpec> buttons;
};

}  // namespace

StationRibbon::StationRibbon(QWidget* parent) : QTabWidget(parent) {
    setDocumentMode(true);
    logo_ = new QLabel(this);
    logo_->setFixedSize(40, 32);
    logo_->setAlignment(Qt::AlignCenter);
    setCornerWidget(logo_, Qt::TopLeftCorner);

    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    // Groups and buttons appear left to right in this order. Their object names must match the
    // command table's button names, or the buttons are never wired.
    const GroupSpec groups[] = {
        {u"吧台库存",
         {{u"btnDiaoBoDan", u"调拨单", CommandGlyph::Transfer},
          {u"btnBaoYinBaoSun", u"报盈报损", CommandGlyph::ProfitLoss},
          {u"btnQueryStore", u"吧台进销存", CommandGlyph::Stock}}},
        {u"吧台操作",
         {{u"btnAudit", u"缺货登记", CommandGlyph::OutOfStock},
          {u"btnTransRoom", u"转房查询", CommandGlyph::RoomChange},
          {u"btnReturnFolioList", u"退品签收", CommandGlyph::ReturnSignOff}}},
        {u"报表打印",
         {{u"btnReportPrint", u"报表打印", CommandGlyph::Report},
          {u"btnSpeed", u"出品时效", CommandGlyph::Query}}},
        {u"登录",
         {{u"btnCheckUpdate", u"检测更新", CommandGlyph::Update},
          {u"btnModifyPassWord", u"修改密码", CommandGlyph::Password},
          {u"btnExit", u"退出系统", CommandGlyph::Exit}}},
    };
    for (const GroupSpec& group : groups) {
        auto* box = new QGroupBox(QString::fromUtf16(group.title), page);
        box->setAlignment(Qt::AlignHCenter);
        auto* buttons = new QHBoxLayout(box);
        buttons->setContentsMargins(4, 2, 4, 2);
        for (const ButtonSpec& entry : group.buttons) {
            QToolButton* button = largeButton(QString::fromUtf16(entry.name),
                                              QString::fromUtf16(entry.caption), entry.glyph, box);
            button->setEnabled(false);
            buttons->addWidget(button);
        }
        row->addWidget(box);
    }
    // The trailing stretch packs the groups to the left instead of spreading them across a wide
    // window.
    row->addStretch(1);
    addTab(page, u"出品管理"_s);
}

// findChild searches recursively through the page and the group boxes; an unknown name gives
// nullptr.
QToolButton* StationRibbon::command(const QString& name) const { return findChild<QToolButton*>(name); }

}  // namespace servora
