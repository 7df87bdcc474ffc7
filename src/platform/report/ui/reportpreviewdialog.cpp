/*
 * Shows a report in Qt's print preview dialog, reshaped for a touch counter. The report is
 * prepared before the window opens, the dialog is sized to the screen, page-arrangement and
 * orientation buttons are hidden, and Save and Exit buttons are added. Painting errors raised
 * inside the preview are collected and shown once the dialog has closed, while saving errors are
 * shown at once.
 */
#include "platform/report/ui/reportpreviewdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

#include "platform/core/prompter.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

using namespace Qt::StringLiterals;

namespace servora {

void ShowReportPreview(ReportEngine& report, Prompter& prompter, QWidget* parent) {
    // Errors from preparing propagate to the caller, and no window is shown.
    report.prepare(96);  // a design that cannot print says so before the window opens

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.designName());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"预览 - "_s + report.designName());
    // Most of the counter's screen, so the pages are readable and the whole toolbar shows.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        dialog.resize(std::min(1000, room.width()), std::min(720, room.height()));
    }
    QString failure;
    // Exceptions must not escape a Qt slot, so the message is stored; the preview may repaint
    // several times, and only the last failure is shown.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            report.paintOn(*target, target->resolution());
        } catch (const ReportError& e) {
            failure = e.text();
        } catch (const std::exception& e) {  // the data source's own errors
            failure = QString::fromUtf8(e.what());
        }
    });
    // Without a toolbar the dialog is shown unchanged.
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        // Finger-sized buttons; the page arrangement and orientation, which a stored layout
        // fixes, make room for them.
        bar->setIconSize(QSize(32, 32));
        for (QAction* action : bar->actions()) {
            const QString name = action->objectName();
            const bool arrangement = name == u"singleModeAction"_s || name == u"facingModeAction"_s ||
                                     name == u"overviewModeAction"_s;
            const QActionGroup* group = action->actionGroup();
            // An orientation button is recognised as a checkable member of a two-action group; fit
            // width and fit page are excluded by name.
            const bool orientation = group && group->actions().size() == 2 && action->isCheckable() &&
                                     name != u"fitWidthAction"_s && name != u"fitPageAction"_s;
            if (arrangement || orientation) action->setVisible(false);
        }
        bar->addSeparator();
        QAction* save = bar->addAction(u"保存"_s);
        // Saving exports a PDF through the engine rather than the previewed printer; errors are
        // shown at once and the dialog stays open.
        QObject::connect(save, &QAction::triggered, &dialog, [&] {
            const QString path = QFileDialog::getSaveFileName(&dialog, u"保存为 PDF"_s,
                                                              report.designName() + u".pdf"_s,
                                                              u"PDF (*.pdf)"_s);
            if (path.isEmpty()) return;
            try {
                report.exportPdf(path);
            } catch (const ReportError& e) {
                prompter.ShowPrompt(e.text());
            } catch (const std::exception& e) {
                prompter.ShowPrompt(QString::fromUtf8(e.what()));
            }
        });
        QAction* exit = bar->addAction(u"退出"_s);
        QObject::connect(exit, &QAction::triggered, &dialog, &QDialog::reject);
        // Text buttons too are a finger high.
        for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setMinimumSize(40, 40);
    }
    dialog.exec();
    // Shown only after the dialog closes, so the prompt does not stack on the preview.
    if (!failure.isEmpty()) prompter.ShowPrompt(failure);
}

}  // namespace servora
