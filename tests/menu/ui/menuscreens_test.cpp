/*
 * Builds each menu window in turn, checks it with CounterScreenProblems against the counter's size
 * and touch rules, and saves a screenshot under its name. A report design and its link to module
 * 03 are inserted first, so the report-printing window has a row to show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "menu/menu_fixture.h"
#include "menu/sqlreportdatasource.h"
#include "menu/ui/tfrmbatselectfood.h"
#include "menu/ui/tfrmnofood.h"
#include "menu/ui/tfrmnprintreport.h"
#include "menu/ui/tfrmselectfood.h"
#include "platform/report/designenvelope.h"
#include "platform/report/reportengine.h"
#include "support/touchcheck.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

// The menu's windows at 1024 x 768 as the counter shows them: every button, box, row, tree
// item and scroll bar takes a finger, and the window lies inside the screen.
TEST(MenuScreens, EveryWindowFitsTheCounterByFinger) {
    MenuVenue venue;
    TSysset& sys = venue.station.sys();
    // The design has no bands; it only needs to exist and be linked to module 03 so that
    // ShowReportList finds one report.
    venue.station.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"11003"_s}, {"RD_Name", u"调拨单"_s},
                                                 {"RD_DesignData", PackDesign(R"({"format":"servora-report","version":1,"bands":[]})")}});
    venue.station.insert(u"Sys_ModuleReports"_s, {{"RD_No", u"11003"_s}, {"SM_No", u"03"_s}});
    SqlReportDataSource data(venue.station.db());
    ReportEngine engine(&data, venue.station.clock());
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Each entry pairs a screenshot name with a factory, so every window is built fresh, checked
    // and destroyed before the next one.
    const std::pair<QString, Make> windows[] = {
        {u"out-of-stock"_s, [&] {
             auto w = std::make_unique<TfrmNoFood>(sys);
             w->loadList();
             return w;
         }},
        {u"out-of-stock-picker"_s, [&] { return std::make_unique<TfrmBatSelectFood>(sys); }},
        {u"food-picker"_s, [&] { return std::make_unique<TfrmSelectFood>(sys); }},
        {u"report-printing"_s, [&] {
             auto w = std::make_unique<TfrmNPrintReport>(sys, engine, u"金樽KTV"_s);
             w->ShowReportList(u"03"_s);
             return w;
         }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> window = make();
        // An empty list means the window broke none of the rules.
        EXPECT_EQ(CounterScreenProblems(*window), QStringList());
        SaveScreenshot(*window, name);
    }
}
