/*
 * Loads the demo venue, stores every JSON design under db/designs in Sys_ReportDesign, links each
 * to module '03', and then drives the report-printing form through its real modal dialogs. Pickers
 * and preview windows are answered by polling timers that are set up before the button click,
 * because the click blocks in a nested event loop until the dialog closes. The station's prompter
 * collects messages, the recording printer collects jobs, and the test clock is moved on between
 * rounds. Assertions compare the picker's offer, the engine's variables and datasets, and each job
 * against counts queried straight from the database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "admin/democommands.h"
#include "inventory/ui/stockdocumentpicker.h"
#include "link/db/dberror.h"
#include "menu/sqlreportdatasource.h"
#include "menu/ui/tfrmnprintreport.h"
#include "platform/report/designenvelope.h"
#include "platform/report/recordingreportprinter.h"
#include "platform/report/reportengine.h"
#include "startup/stationconfig.h"
#include "support/teststation.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::FitsCounterScreen;
using servora::testing::TestStation;

namespace {

// Answers the next modal window of type T once it is open (a modal loop runs meanwhile).
template <typename T>
void AnswerNextModal(std::function<void(T*)> answer) {
    // The timer has no parent and frees itself with deleteLater. It must be started before the
    // click that opens the modal, because that click does not return until the modal closes.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        // activeModalWidget is polled every 10 ms. A tick that finds no modal, or a modal of
        // another type, does nothing, so a nested AnswerNextModal waits until the outer answer has
        // opened its dialog.
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped before answer runs, so a later tick cannot call answer a second
            // time while answer is still inside a nested modal loop.
            timer->stop();
            timer->deleteLater();
            answer(window);
        }
    });
    timer->start();
}

// "报表打印" on the demo venue with every design of db/designs stored (as run-demo.sh stores
// them) and listed in its module.
class ReportPrintingDemo : public ::testing::Test {
protected:
    // A DbError from loading the venue or its system parameters fails the test with the database's
    // text instead of escaping as an exception.
    void SetUp() override {
        try {
            admin::LoadDemoVenue(station.db(), station.clock().now(), station.sys().Scrambler);
            LoadSystemParams(station.sys());
        } catch (const DbError& e) {
            FAIL() << e.text().toStdString();
        }
        // Print point '01' is also the DJ_ChuPinDianNo that the offered-count query in the first
        // test filters on for every kind except 5.
        station.sys().PrintPointNo = u"01"_s;
        const QDir designs(QStringLiteral(SERVORA_SOURCE_DIR "/db/designs"));
        // Files are taken in name order. Each name without its five-character ".json" suffix
        // becomes RD_No, so "10001.json" is stored as "10001".
        for (const QString& file : designs.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QFile f(designs.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray json = f.readAll();
            const QString no = file.chopped(5);
            const QString title = QJsonDocument::fromJson(json).object().value(u"title"_s).toString();
            // Deleting first replaces any design the demo venue already holds under that number
            // instead of duplicating it.
            station.exec(u"delete from Sys_ReportDesign where RD_No=?"_s, {no});
            station.insert(u"Sys_ReportDesign"_s, {{"RD_No", no}, {"RD_Name", title}, {"RD_DesignData", PackDesign(json)}});
            // The module link is inserted only when missing, so each design appears exactly once
            // under module '03'.
            if (station.scalar(u"select count(*) from Sys_ModuleReports where RD_No=? and SM_No='03'"_s, {no}).toInt() == 0)
                station.insert(u"Sys_ModuleReports"_s, {{"RD_No", no}, {"SM_No", u"03"_s}});
            numbers << no;
        }
        // At least the four designs named in the first test's cases must have been stored.
        ASSERT_GE(numbers.size(), 4);
    }

    // Returns the first row whose column 0 equals the title, or -1 when no row does.
    int rowOf(TfrmNPrintReport& form, const QString& title) {
        QAbstractItemModel* model = form.grdReports()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == title) return r;
        return -1;
    }

    TestStation station;
    // RD_No of each stored design in file order; its size is the row count the report list must
    // show.
    QStringList numbers;
};

}  // namespace

TEST_F(ReportPrintingDemo, EveryStoredDesignPrintsThePickedDocumentOrSaysWhyNotBeforePreview) {
    RecordingReportPrinter printer;
    SqlReportDataSource data(station.db());
    ReportEngine engine(&data, station.clock(), &printer);
    TfrmNPrintReport form(station.sys(), engine, u"金樽KTV"_s);
    form.setParameterChooser(StockDocumentReportChooser(station.sys()));
    form.ShowReportList(u"03"_s);
    form.show();
    // Every listed row comes from the designs stored in SetUp; any other design linked to module
    // '03' would break this count.
    ASSERT_EQ(form.grdReports()->model()->rowCount(), numbers.size());

    struct Expected {
        QString title;
        // When false, the form must refuse the design with a note and a prompt; kind is then
        // unused.
        bool printsHere;
        int kind;  // DJ_DanJuLeiBie of the documents offered
    };
    const Expected cases[] = {
        {u"调拨单"_s, true, 3},
        {u"报盈报损单"_s, true, 5},
        {u"出品单(整单)"_s, false, 0},  // its items come from the dispatch
        {u"出品单(单品)"_s, false, 0},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const int row = rowOf(form, c.title);
        ASSERT_GE(row, 0);
        form.grdReports()->selectRow(row);
        // Prompts are cleared for each case so that the emptiness checks below see only this
        // design's messages.
        station.prompter().texts.clear();
        station.clock().advanceMs(2000);
        // Jobs are counted from here, because earlier cases have already printed.
        const qsizetype jobsBefore = printer.jobs.size();

        if (!c.printsHere) {
            // Said under the list as soon as it is chosen, and again on a tap; nothing opens.
            ASSERT_TRUE(form.noteLabel()->isVisible());
            EXPECT_TRUE(form.noteLabel()->text().contains(c.title)) << form.noteLabel()->text().toStdString();
            EXPECT_TRUE(form.noteLabel()->text().contains(u"只能从打印它的窗口打印"_s));
            form.btnPreview()->click();
            form.btnPrint()->click();
            // Each of the two clicks repeats the note text once through the prompter.
            EXPECT_EQ(station.prompter().texts, QStringList({form.noteLabel()->text(), form.noteLabel()->text()}));
            EXPECT_EQ(printer.jobs.size(), jobsBefore);
            continue;
        }
        EXPECT_FALSE(form.noteLabel()->isVisible()) << form.noteLabel()->text().toStdString();

        // 预览: the picker offers the documents of the design's kind; the oldest is taken.
        int offered = 0, picked = 0;
        bool previewed = false;
        // Picks the last row (offered - 1), then registers the preview answer before pressing OK,
        // because OK leads straight into the preview's modal loop.
        AnswerNextModal<StockDocumentPicker>([&](StockDocumentPicker* picker) {
            offered = picker->documentCount();
            picker->grdDocuments->selectRow(offered - 1);
            picked = picker->chosenDocumentId();
            AnswerNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
                previewed = true;
                // The whole toolbar shows (打印 not behind "»") and the window fits the screen.
                QApplication::processEvents();
                EXPECT_TRUE(FitsCounterScreen(*preview));
                EXPECT_GE(preview->width(), 900);
                const QToolBar* bar = preview->findChild<QToolBar*>();
                ASSERT_NE(bar, nullptr);
                // Every visible, non-separator action must have a visible widget of its own, so
                // none has moved into the overflow; tool buttons must be at least 40 px tall.
                for (QAction* action : bar->actions()) {
                    if (!action->isVisible() || action->isSeparator()) continue;
                    const QWidget* shown = bar->widgetForAction(action);
                    EXPECT_TRUE(shown && shown->isVisible()) << action->text().toStdString();
                    if (shown && qobject_cast<const QToolButton*>(shown)) {
                        EXPECT_GE(shown->height(), 40);
                    }
                }
                // Rejecting closes the preview without printing and returns control to the
                // picker's answer.
                preview->reject();
            });
            picker->btnOk->click();
        });
        form.btnPreview()->click();
        EXPECT_TRUE(station.prompter().texts.isEmpty()) << station.prompter().texts.join(u" | "_s).toStdString();
        EXPECT_TRUE(previewed);
        // Counts open documents (DJ_JieZhuanBiaoZhi=0) of the case's kind. For kind 5, ?=5 is true
        // and any print point counts; for kind 3, only point '01' does.
        EXPECT_EQ(offered, station.scalar(u"select count(*) from CK_DanJu where DJ_DanJuLeiBie=? and DJ_JieZhuanBiaoZhi=0"
                                          u" and (?=5 or DJ_ChuPinDianNo='01')"_s, {c.kind, c.kind}).toInt());
        ASSERT_GT(picked, 0);
        // After the preview, the engine still holds that run's variables, with rmDanJuID set to
        // the picked document's id.
        EXPECT_EQ(engine.variables().value(u"rmDanJuID"_s).toString(), QString::number(picked));
        EXPECT_EQ(engine.datasets().value(u"danju"_s).rows.size(), 1);

        // 打印: the same, straight to the printer, with the document's lines.
        AnswerNextModal<StockDocumentPicker>([&](StockDocumentPicker* picker) {
            picker->grdDocuments->selectRow(0);
            picked = picker->chosenDocumentId();
            picker->btnOk->click();
        });
        form.btnPrint()->click();
        EXPECT_TRUE(station.prompter().texts.isEmpty()) << station.prompter().texts.join(u" | "_s).toStdString();
        ASSERT_EQ(printer.jobs.size(), jobsBefore + 1);
        const RecordingReportPrinter::Job& job = printer.jobs.last();
        EXPECT_EQ(job.variable(u"rmDanJuID"_s).toString(), QString::number(picked));
        EXPECT_EQ(job.datasets.value(u"danju"_s).rows.size(), 1);
        // The lines dataset must hold one row per CK_DanJuMingXi line of the picked document.
        EXPECT_EQ(job.datasets.value(u"lines"_s).rows.size(),
                  station.scalar(u"select count(*) from CK_DanJuMingXi where DJ_ID=?"_s, {picked}).toInt());
        EXPECT_EQ(form.doneLabel()->text(), u"已打印: "_s + c.title);

        // A cancelled pick prints nothing and says nothing.
        station.clock().advanceMs(2000);
        // Cancelling the picker must add no job and raise no prompt.
        AnswerNextModal<StockDocumentPicker>([](StockDocumentPicker* picker) { picker->btnCancel->click(); });
        form.btnPrint()->click();
        EXPECT_EQ(printer.jobs.size(), jobsBefore + 1);
        EXPECT_TRUE(station.prompter().texts.isEmpty());
    }
}

// A design whose parameter nobody here can fill is named under the list before 预览, and a
// kind without documents says so instead of an empty picker.
TEST_F(ReportPrintingDemo, UnfillableParameterAndNoDocumentsAreSaidInWords) {
    // The dataset's SQL needs :rmMasterID, which the stock-document chooser has no way to supply.
    station.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"20001"_s}, {"RD_Name", u"会员消费单"_s},
        {"RD_DesignData", PackDesign(R"({"format":"servora-report","version":1,
            "datasets":[{"name":"M","sql":"Select MT_ID From Master Where MT_ID=:rmMasterID"}],
            "bands":[{"type":"summary","height":5,"items":[]}]})")}});
    station.insert(u"Sys_ModuleReports"_s, {{"RD_No", u"20001"_s}, {"SM_No", u"03"_s}});
    // Sets the flag that the offer excludes (=0 in the first test), which leaves kind 5 with no
    // documents to offer.
    station.exec(u"update CK_DanJu set DJ_JieZhuanBiaoZhi=1 where DJ_DanJuLeiBie=5"_s);
    RecordingReportPrinter printer;
    SqlReportDataSource data(station.db());
    ReportEngine engine(&data, station.clock(), &printer);
    TfrmNPrintReport form(station.sys(), engine, u"金樽KTV"_s);
    form.setParameterChooser(StockDocumentReportChooser(station.sys()));
    form.ShowReportList(u"03"_s);
    form.show();

    form.grdReports()->selectRow(rowOf(form, u"会员消费单"_s));
    ASSERT_TRUE(form.noteLabel()->isVisible());
    EXPECT_EQ(form.noteLabel()->text(),
              u"报表\"会员消费单\"需要参数 rmMasterID，这里无从选择，只能从打印它的窗口打印，这里不能预览或打印。"_s);

    form.grdReports()->selectRow(rowOf(form, u"报盈报损单"_s));
    EXPECT_FALSE(form.noteLabel()->isVisible());
    form.btnPrint()->click();
    // No modal answer is registered here, so the click can return only because no picker opens.
    EXPECT_EQ(station.prompter().texts, QStringList{u"没有可打印的报盈报损单"_s});
    EXPECT_TRUE(printer.jobs.isEmpty());
}
