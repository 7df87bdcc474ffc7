/*
 * Builds the shared parts of the stock document windows and loads the handler names.
 * DocumentStatusBar keeps raw pointers to four labels owned by the QStatusBar. Panels 0 to 3 hold
 * maker name, maker time, approver name and approver time, and both setters overwrite their
 * caption with the new value.
 */
#include "inventory/ui/documentwindowparts.h"

#include <QPushButton>
#include <QStatusBar>

#include "inventory/ui/pickerbuttons.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

QPushButton* DocumentButton(const QString& caption, QWidget* parent) {
    QPushButton* button = PickerButton(caption, parent);
    // Widens the picker button to a minimum width of 92.
    button->setMinimumWidth(92);
    return button;
}

ApprovedStamp::ApprovedStamp(QWidget* parent) : QLabel(u"已审核"_s, parent) {
    setAlignment(Qt::AlignCenter);
    setFixedSize(96, 44);
    QFont f = font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    setFont(f);
    setStyleSheet(u"color: #c00000; border: 3px solid #c00000; border-radius: 8px;"_s);
}

DocumentStatusBar::DocumentStatusBar(QStatusBar* bar) {
    for (QLabel*& panel : panels_) {
        panel = new QLabel(bar);
        panel->setMinimumWidth(180);
        // A stretch of 1 on each panel shares the bar's width equally among the four.
        bar->addWidget(panel, 1);
    }
    // Fills in the bare captions so the panels show their labels before any document is loaded.
    setMaker({}, {});
    setApprover({}, {});
}

void DocumentStatusBar::setMaker(const QString& name, const QString& time) {
    panels_[0]->setText(u"制单人:"_s + name);
    panels_[1]->setText(u"制单时间:"_s + time);
}

void DocumentStatusBar::setApprover(const QString& name, const QString& time) {
    panels_[2]->setText(u"审核人:"_s + name);
    panels_[3]->setText(u"审核时间:"_s + time);
}

QString DocumentStatusBar::panelText(int panel) const {
    // An index outside 0 to 3 gives an empty string.
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

bool LoadHandlers(TSysset& sys, QStringList* handlers, bool skipEmpty) {
    SqlQuery q(sys.venueDb, u"Select Distinct DJ_JingShouRen from CK_DanJu"_s);
    // A failed open returns false before the list is cleared, so the caller's previous choices
    // stay.
    if (!SafeOpen(sys, q)) return false;
    handlers->clear();
    while (q.next()) {
        // Trimming happens after Distinct, so names that differ only in surrounding spaces can
        // appear more than once.
        const QString name = q.text(u"DJ_JingShouRen"_s).trimmed();
        if (skipEmpty && name.isEmpty()) continue;
        handlers->append(name);
    }
    return true;
}

}  // namespace servora
