/*
 * Checks the CUPS canvas against a printer name no spooler knows, and against a fake spooler. A
 * refused ticket throws PrinterError and records a fault and its text. A ticket counts as printed
 * only when the spooler returns a nonzero job id.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/printing/cupscanvas.h"

using namespace servora;
using namespace Qt::StringLiterals;

TEST(CupsCanvas, UnknownPrinterIsNoPrinterAndTheDocumentIsGone) {
    CupsCanvas canvas(u"Servora_No_Such_Printer"_s);
    canvas.beginDoc();
    canvas.textOut(0, 0, u"出品单"_s);
    try {
        canvas.endDoc();
        ADD_FAILURE() << "a printer that does not exist took the ticket";
    } catch (const PrinterError& e) {
        EXPECT_EQ(e.fault(), PrinterFault::NoPrinter);
        EXPECT_TRUE(e.text().contains(u"Servora_No_Such_Printer"_s));
    }
    EXPECT_EQ(canvas.lastFault(), PrinterFault::NoPrinter);
    // The fault text is the fault's own text, followed by the printer name in brackets.
    EXPECT_EQ(canvas.lastFaultText(), PrinterFaultText(PrinterFault::NoPrinter) + u" (Servora_No_Such_Printer)"_s);
    EXPECT_FALSE(canvas.inDoc());
}

namespace {

// A spooler with one printer "Bar" that queues jobs with the ids it is given.
class FakeSpooler final : public PrintSpooler {
public:
    // Both pointers belong to the test, so it can change the next job id between tickets and read
    // the queued PDF afterwards.
    explicit FakeSpooler(int* nextJob, QByteArray* lastFile) : nextJob_(nextJob), lastFile_(lastFile) {}
    QString defaultPrinter() override { return u"Bar"_s; }
    bool hasPrinter(const QString& name) override { return name == u"Bar"_s; }
    int submit(const QString& printer, const QString& pdfPath, const QString&, QString* error) override {
        QFile file(pdfPath);
        if (file.open(QIODevice::ReadOnly)) *lastFile_ = file.readAll();
        // A job id of 0 is a refusal, and the canvas carries this error text into its fault text.
        if (*nextJob_ == 0) *error = u"client-error-not-possible"_s;
        EXPECT_EQ(printer, u"Bar"_s);
        return *nextJob_;
    }

private:
    int* nextJob_;
    QByteArray* lastFile_;
};

}  // namespace

// The ticket counts as printed when the spooler answers with a job id, and not otherwise.
TEST(CupsCanvas, TicketCountsWhenTheSpoolerGivesItAJobId) {
    int nextJob = 0;
    QByteArray queued;
    // With an empty printer name the canvas asks the spooler for its default, which is Bar, as the
    // check in submit shows.
    CupsCanvas canvas({}, std::make_unique<FakeSpooler>(&nextJob, &queued));
    canvas.beginDoc();
    canvas.textOut(0, 0, u"出品单"_s);
    EXPECT_THROW(canvas.endDoc(), PrinterError);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::SpoolerRefused);
    EXPECT_TRUE(canvas.lastFaultText().contains(u"client-error-not-possible"_s));
    EXPECT_EQ(canvas.lastJobId(), 0);

    nextJob = 31;
    canvas.beginDoc();
    canvas.textOut(0, 0, u"出品单"_s);
    EXPECT_NO_THROW(canvas.endDoc());
    EXPECT_EQ(canvas.lastJobId(), 31);
    EXPECT_EQ(canvas.lastFault(), PrinterFault::None);
    EXPECT_TRUE(queued.startsWith("%PDF"));
}
