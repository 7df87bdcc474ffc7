#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/report/reportdata.h"
#include "platform/report/reportdesign.h"
#include "platform/report/reportlayout.h"

class QPagedPaintDevice;

namespace servora {

class Clock;
class ReportDataSource;
class ReportPrinter;

// The station's report engine: one loaded design, named variables, datasets (statements
// run by the data source it is handed, or rows handed in already read), and output to a
// printer, images or PDF. The engine knows no database: without a data source a design
// that names a statement cannot be opened.
class ReportEngine {
public:
    // How the last loaded design stream turned out.
    enum class DesignState { None, Loaded, Empty, ForeignFormat, Unreadable };

    ReportEngine(ReportDataSource* source, const Clock& clock, ReportPrinter* printer = nullptr);

    void setPrinter(ReportPrinter* printer) { printer_ = printer; }
    ReportPrinter* printer() const { return printer_; }

    // Forgets the design, the datasets handed in and the statements; keeps the variables.
    void clear();
    void clearVariables() { variables_.clear(); }
    void defineVariable(const QString& name, const QVariant& value) { variables_.define(name, value); }
    const ReportVariables& variables() const { return variables_; }

    // Rows already read, offered to the design under a name.
    void setDataset(const QString& name, const ReportDataset& rows);
    // A statement with its bound values, run by a design dataset whose sql is "[name]".
    void setStatement(const QString& variableName, const ReportStatement& statement);

    // Loads a design stream (already out of its stored envelope). Never throws: a stream
    // that is empty, in a foreign engine's format or unreadable leaves an empty design and
    // a reason that prepare() and print() report.
    void loadDesignStream(const QByteArray& stream, const QString& designName);
    void setDesign(const ReportDesign& design, const QString& designName);
    // Leaves an empty design that cannot print, for the reason given (a stored design that
    // was refused before it reached the engine).
    void refuseDesign(const QString& designName, const QString& reason);
    const ReportDesign& design() const { return design_; }
    DesignState designState() const { return state_; }
    const QString& designName() const { return designName_; }
    // Why the loaded design cannot print, in words for the operator; empty when it can.
    QString designProblem() const;

    // Runs the design's datasets and merges the ones handed in. Throws ReportError for an
    // unusable design or an unbound parameter; a failed statement throws what the data
    // source throws.
    void openDatasets();
    const ReportDatasets& datasets() const { return datasets_; }

    // Opens the datasets and lays the report out at `dpi`. Needs a GUI application.
    ReportLayout prepare(double dpi);

    // Prints on the engine's printer without a dialog. Throws ReportError without one.
    void print();

    // Output helpers built on prepare().
    QList<QImage> renderImages(double dpi);
    void paintOn(QPagedPaintDevice& device, double dpi);  // one device page per report page
    void exportPdf(const QString& path, double dpi = 300);

private:
    ReportDataSource* source_;
    const Clock& clock_;
    ReportPrinter* printer_;
    ReportDesign design_;
    DesignState state_ = DesignState::None;
    QString designName_;
    QString loadError_;
    ReportVariables variables_;
    ReportDatasets supplied_;
    QMap<QString, ReportStatement> statements_;  // lower-case variable name
    ReportDatasets datasets_;
};

// Loads stored design bytes (a Sys_ReportDesign.RD_DesignData value) into the engine,
// expanding a packed design first. A NULL column loads nothing.
void LoadReportDesign(ReportEngine& engine, const QVariant& designColumn, const QString& designName);

// Images of a laid-out report, white pages at the layout's resolution.
QList<QImage> RenderReportImages(const ReportLayout& layout);

}  // namespace servora
