#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>

#include "board/boardvenue_fixture.h"
#include "board/ui/roomboardpanel.h"
#include "shell/mainwindow.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::BoardVenue;
using servora::testing::TestStation;

// On a 1024 x 768 terminal the board gets less than half the window: every legend still
// shows its whole caption with its count. With SERVORA_SCREENSHOT_DIR set the main window
// is written there (docs/screenshots holds the committed one).
TEST(MainWindowBoard, LegendCaptionsStayWholeInAWindowOf1024x768) {
    TestStation station;
    BoardVenue venue{station};
    for (int n = 1; n <= 120; ++n) venue.room(u"R"_s + QString::number(n).rightJustified(3, u'0'), n);
    venue.master(u"M1"_s, u"R001"_s, u"I"_s, {{"MT_ManCount", 4}, {"MT_CheckInDateTime", u"2026-03-14 20:05:00"_s}});
    station.sys().CurClerkName = u"一楼吧台"_s;
    TfrmMain window(station.sys(), [](const QString& stored) { return stored; });
    auto* board = new RoomBoardPanel(station.sys());
    window.setBoardPanel(board);
    board->loadRegions();
    window.FillStatusBar();
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
    board->FillGrid();
    QApplication::processEvents();

    EXPECT_EQ(board->legend(LegendNullRoom)->text(), u"空房 (119)"_s);
    EXPECT_LT(board->width(), 512);
    for (int i = 0; i < LegendCount; ++i) {
        const QCheckBox* box = board->legend(static_cast<LegendIndex>(i));
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        EXPECT_TRUE(board->rect().contains(box->geometry())) << box->text().toStdString();
    }
    const QByteArray dir = qgetenv("SERVORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(u"main-window-1024x768.png"_s)));
    }
}
