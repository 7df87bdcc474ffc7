#include <gtest/gtest.h>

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
    EXPECT_EQ(canvas.lastFaultText(), PrinterFaultText(PrinterFault::NoPrinter) + u" (Servora_No_Such_Printer)"_s);
    EXPECT_FALSE(canvas.inDoc());
}
