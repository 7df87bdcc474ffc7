#pragma once

class QWidget;

namespace servora {

class Prompter;
class ReportEngine;

// Shows the loaded report in the standard preview window: zoom, page navigation, page
// setup, print, save as PDF and exit. The report is prepared first, so a design that
// cannot print throws (ReportError, or the data source's error) before any window opens.
// A failure while the preview paints is shown through the prompter.
void ShowReportPreview(ReportEngine& report, Prompter& prompter, QWidget* parent = nullptr);

}  // namespace servora
