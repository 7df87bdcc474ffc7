/*
 * Checks the failover canvas that puts a main and a backup printer behind one canvas. After three
 * failed tickets on the main printer it switches to the backup, marks each ticket with a line
 * above its text, raises one notice and keeps a status note. It retries the main printer once a
 * minute of the injected clock has passed. The Printers fixture gives both recording canvases to
 * the failover canvas but keeps raw pointers, so tests can make either one refuse and can inspect
 * what each took.
 */
#include <gtest/gtest.h>

#include "platform/printing/failovercanvas.h"
#include "platform/printing/recordingcanvas.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// Two recording printers behind a failover canvas with a clock the test moves.
struct Printers {
    Printers() {
        auto mainOwned = std::make_unique<RecordingCanvas>();
        auto backupOwned = std::make_unique<RecordingCanvas>();
        main = mainOwned.get();
        backup = backupOwned.get();
        canvas = std::make_unique<FailoverCanvas>(std::move(mainOwned), std::move(backupOwned), 3,
                                                  60000, [this] { return now; });
        canvas->setNotice([this](const QString& text) { notices << text; });
    }
    // One ticket; true when some printer took it.
    bool print(const QString& text) {
        canvas->beginDoc();
        canvas->setFontSize(10);
        canvas->textOut(10, 20, text);
        try {
            canvas->endDoc();
            return true;
        } catch (const PrinterError&) {
            return false;
        }
    }
    // Only documents that reached Ended count; refused ones stay in documents but are left out.
    // Each ticket's texts are joined with |, so the mark and the text compare as one string.
    static QStringList taken(const RecordingCanvas& printer) {
        QStringList texts;
        for (int i = 0; i < printer.documents.size(); ++i)
            if (printer.documents[i].state == RecordingCanvas::DocState::Ended)
                texts << printer.texts(i).join(u'|');
        return texts;
    }
    RecordingCanvas* main;
    RecordingCanvas* backup;
    std::unique_ptr<FailoverCanvas> canvas;
    qint64 now = 1000;
    QStringList notices;
};

}  // namespace

TEST(FailoverCanvas, MainFailingThreeTimesSendsLaterTicketsToTheMarkedBackup) {
    Printers p;
    p.main->refuseWith = PrinterFault::PaperOut;
    EXPECT_FALSE(p.print(u"A"_s));
    EXPECT_FALSE(p.print(u"A"_s));
    EXPECT_TRUE(p.notices.isEmpty());
    // The third failure still throws, so that ticket is reported lost, but it moves the canvas
    // onto the backup and raises the single notice.
    EXPECT_FALSE(p.print(u"A"_s));  // the third failure still leaves the group waiting
    EXPECT_TRUE(p.canvas->onBackup());
    EXPECT_FALSE(p.canvas->statusNote().isEmpty());  // the status bar keeps saying so
    ASSERT_EQ(p.notices.size(), 1);
    EXPECT_TRUE(p.notices[0].contains(u"备用打印机"_s));

    p.now += 1000;
    EXPECT_TRUE(p.print(u"A"_s));  // the fourth attempt
    EXPECT_TRUE(p.print(u"B"_s));
    EXPECT_EQ(Printers::taken(*p.backup), (QStringList{u"备用打印机|A"_s, u"备用打印机|B"_s}));
    // The three documents are the three failed attempts. The main printer is not tried for A or B
    // because a minute has not passed.
    EXPECT_EQ(p.main->documents.size(), 3);  // not tried again within the minute
    // The mark sits above the ticket, which moved down below it.
    const TicketPageItem* mark = p.backup->find(0, u"备用打印机"_s);
    const TicketPageItem* text = p.backup->find(0, u"A"_s);
    ASSERT_TRUE(mark && text);
    EXPECT_GT(text->y, 20);
    EXPECT_LT(mark->y + p.backup->textHeight(u"备用打印机"_s), text->y);
}

TEST(FailoverCanvas, MainIsTriedEveryMinuteAndTakesTicketsBackWhenItWorks) {
    struct Case {
        const char* what;
        bool mainBack;                // the main printer works again at the retry
        QStringList mainTaken;        // tickets the main printer took
        QStringList backupTaken;      // tickets the backup took
        bool onBackupAfter;
    };
    const Case cases[] = {
        {"main back", true, {u"C"_s, u"D"_s}, {u"备用打印机|B"_s}, false},
        {"main still down", false, {}, {u"备用打印机|B"_s, u"备用打印机|C"_s, u"备用打印机|D"_s}, true},
    };
    for (const Case& c : cases) {
        Printers p;
        p.main->refuseWith = PrinterFault::Offline;
        // Three failures move printing to the backup, and B a second later goes there. After 60
        // more seconds, C makes the canvas retry the main printer. If the main printer works, C
        // and D go to it and a second notice follows. If not, C still prints on the backup in the
        // same call.
        for (int i = 0; i < 3; ++i) p.print(u"A"_s);
        p.now += 1000;
        ASSERT_TRUE(p.print(u"B"_s)) << c.what;
        if (c.mainBack) p.main->refuseWith.reset();
        p.now += 60000;
        EXPECT_TRUE(p.print(u"C"_s)) << c.what;  // printed once, by one of the two
        EXPECT_TRUE(p.print(u"D"_s)) << c.what;
        EXPECT_EQ(Printers::taken(*p.main), c.mainTaken) << c.what;
        EXPECT_EQ(Printers::taken(*p.backup), c.backupTaken) << c.what;
        EXPECT_EQ(p.canvas->onBackup(), c.onBackupAfter) << c.what;
        EXPECT_EQ(p.canvas->statusNote().isEmpty(), !c.onBackupAfter) << c.what;
        EXPECT_EQ(p.notices.size(), c.mainBack ? 2 : 1) << c.what;
    }
}

TEST(FailoverCanvas, ASuccessBetweenFailuresStartsTheCountAgain) {
    Printers p;
    p.main->refuseWith = PrinterFault::NoAnswer;
    p.print(u"A"_s);
    p.print(u"A"_s);
    p.main->refuseWith.reset();
    EXPECT_TRUE(p.print(u"A"_s));
    p.main->refuseWith = PrinterFault::NoAnswer;
    p.print(u"B"_s);
    p.print(u"B"_s);
    // Two failures after a success never reach three, so the backup is never used.
    EXPECT_FALSE(p.canvas->onBackup());
    EXPECT_TRUE(p.backup->documents.isEmpty());
}

TEST(FailoverCanvas, BackupFailingToLeavesTheGroupWaiting) {
    Printers p;
    p.main->refuseWith = PrinterFault::PaperOut;
    p.backup->refuseWith = PrinterFault::CoverOpen;
    for (int i = 0; i < 3; ++i) p.print(u"A"_s);
    EXPECT_FALSE(p.print(u"A"_s));
    EXPECT_EQ(p.canvas->lastFault(), PrinterFault::CoverOpen);
    EXPECT_TRUE(Printers::taken(*p.backup).isEmpty());
}
