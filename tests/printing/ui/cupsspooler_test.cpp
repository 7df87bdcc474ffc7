/*
 * Drives CupsCanvas against the private scheduler that CupsDaemon starts, so every job passes
 * through a real CUPS spooler into a raw queue's spool, where the test reads the document back.
 * Each test skips when the scheduler cannot run. It then makes its queues and prints through
 * printTicket. Finally it polls with waitForCompleted, because the scheduler finishes jobs after
 * endDoc has returned.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "cupsdaemon_fixture.h"
#include "platform/printing/cupscanvas.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Turns a thrown PrinterError into false so the outcome can be compared with what a step expects;
// the cause stays readable through lastFault and lastFaultText.
bool printTicket(CupsCanvas& canvas, const QString& text) {
    canvas.beginDoc();
    canvas.textOut(10, 10, text);
    try {
        canvas.endDoc();
        return true;
    } catch (const PrinterError&) {
        return false;
    }
}

// Polls every 200 ms for up to 20 s until the queue shows count finished jobs, then returns
// whatever list it has, so a shortfall fails the comparison instead of hanging.
QList<int> waitForCompleted(CupsDaemon& cups, const QString& queue, qsizetype count) {
    QDeadlineTimer deadline(20000);
    QList<int> jobs = cups.completedJobs(queue);
    while (jobs.size() < count && !deadline.hasExpired()) {
        QThread::msleep(200);
        jobs = cups.completedJobs(queue);
    }
    return jobs;
}

}  // namespace

// Each ticket is one job of the real spooler, and the job's document is the whole ticket.
TEST(CupsSpooler, OneWholeJobPerTicketOnTheDefaultAndANamedQueue) {
    CupsDaemon cups;
    if (!cups.skipReason().isEmpty()) GTEST_SKIP() << cups.skipReason().toStdString();
    ASSERT_TRUE(cups.addRawQueue(u"ServoraBar"_s, true));
    ASSERT_TRUE(cups.addRawQueue(u"ServoraKitchen"_s));

    // Built without a name, this canvas goes to the default queue, which is ServoraBar because
    // that queue was made with makeDefault true.
    CupsCanvas byDefault;
    CupsCanvas named(u"ServoraKitchen"_s);
    QList<int> given;
    for (const QString& text : {u"出品单 1"_s, u"出品单 2"_s}) {
        ASSERT_TRUE(printTicket(byDefault, text)) << byDefault.lastFaultText().toStdString();
        given << byDefault.lastJobId();
    }
    ASSERT_TRUE(printTicket(named, u"出品单 3"_s)) << named.lastFaultText().toStdString();
    const int kitchenJob = named.lastJobId();

    EXPECT_EQ(waitForCompleted(cups, u"ServoraBar"_s, 2), given);
    EXPECT_EQ(waitForCompleted(cups, u"ServoraKitchen"_s, 1), QList<int>{kitchenJob});
    for (int job : given + QList<int>{kitchenJob}) {
        const QByteArray pdf = cups.document(job);
        // A whole PDF starts with %PDF- and ends with %%EOF; trimmed drops any newline after the
        // end marker.
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << job;
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << job;  // arrived whole
    }
}

// A queue that would hold the ticket or refuses it is a failed print: the group waits.
TEST(CupsSpooler, StoppedOrRejectingQueueIsAFailedPrint) {
    CupsDaemon cups;
    if (!cups.skipReason().isEmpty()) GTEST_SKIP() << cups.skipReason().toStdString();
    ASSERT_TRUE(cups.addRawQueue(u"ServoraBar"_s));
    CupsCanvas canvas(u"ServoraBar"_s);

    struct Step {
        const char* what;
        QString tool;
        bool prints;
    };
    // A stopped queue would hold the ticket rather than refuse it, yet both count as a failed
    // print; each failing step is undone by the next, so the queue is open again before the
    // following step.
    const Step steps[] = {
        {"stopped", u"cupsdisable"_s, false},
        {"started again", u"cupsenable"_s, true},
        {"rejecting jobs", u"cupsreject"_s, false},
        {"accepting again", u"cupsaccept"_s, true},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(cups.run(step.tool, {u"ServoraBar"_s})) << step.what;
        EXPECT_EQ(printTicket(canvas, u"出品单"_s), step.prints) << step.what;
        if (!step.prints) {
            EXPECT_EQ(canvas.lastFault(), PrinterFault::SpoolerRefused) << step.what;
        }
    }
    // Only the two restoring steps print, so exactly two jobs finish.
    EXPECT_EQ(waitForCompleted(cups, u"ServoraBar"_s, 2).size(), 2);
}
