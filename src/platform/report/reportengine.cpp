/*
 * Loads one report design, gathers its datasets and draws the laid-out report on printers, PDF
 * files or images. A design comes in as a stream, an already built ReportDesign or a refusal, and
 * each of these sets state_. openDatasets() goes on only in the Loaded state: it starts from the
 * rows handed in and runs each design dataset through the data source. prepare() lays the report
 * out with those datasets, the variables and the clock's time. paintOn(), exportPdf() and
 * renderImages() all draw that layout. Datasets and statements are keyed by lower-case name, so
 * callers may use any case.
 */
#include "platform/report/reportengine.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "platform/core/clock.h"
#include "platform/printing/pdftextlayer.h"
#include "platform/report/designenvelope.h"
#include "platform/report/designneeds.h"
#include "platform/report/reportdatasource.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportexpression.h"
#include "platform/report/reportprinter.h"

using namespace Qt::StringLiterals;

namespace servora {

// The clock is held by reference and must outlive the engine; the data source and the printer may
// be null until they are needed.
ReportEngine::ReportEngine(ReportDataSource* source, const Clock& clock, ReportPrinter* printer)
    : source_(source), clock_(clock), printer_(printer) {}

void ReportEngine::clear() {
    design_ = ReportDesign{};
    design_.bands.clear();
    state_ = DesignState::None;
    designName_.clear();
    loadError_.clear();
    supplied_.clear();
    statements_.clear();
    datasets_.clear();
}

void ReportEngine::setDataset(const QString& name, const ReportDataset& rows) {
    supplied_.insert(name.toLower(), rows);
}

void ReportEngine::setStatement(const QString& variableName, const ReportStatement& statement) {
    statements_.insert(variableName.toLower(), statement);
}

// Each call starts from a blank design and clears the datasets opened from the previous design, so
// a failed load never prints the old design.
void ReportEngine::loadDesignStream(const QByteArray& stream, const QString& designName) {
    design_ = ReportDesign{};
    designName_ = designName;
    loadError_.clear();
    datasets_.clear();
    if (stream.isEmpty()) {
        state_ = DesignState::Empty;
    } else if (IsPlainDesignStream(stream)) {
        state_ = DesignState::ForeignFormat;
    } else if (ParseReportDesign(stream, &design_, &loadError_)) {
        state_ = DesignState::Loaded;
    } else {
        // Resets the design again, so nothing a failed parse wrote into design_ stays behind.
        design_ = ReportDesign{};
        state_ = DesignState::Unreadable;
    }
}

// The design is taken as Loaded without any check.
void ReportEngine::setDesign(const ReportDesign& design, const QString& designName) {
    design_ = design;
    designName_ = designName;
    loadError_.clear();
    datasets_.clear();
    state_ = DesignState::Loaded;
}

void ReportEngine::refuseDesign(const QString& designName, const QString& reason) {
    design_ = ReportDesign{};
    designName_ = designName;
    loadError_ = reason;
    datasets_.clear();
    state_ = DesignState::Unreadable;
}

// The empty result for Loaded is what openDatasets() tests before it goes on; every other state
// gives an operator message that includes the design name.
QString ReportEngine::designProblem() const {
    const QString name = u"报表\""_s + designName_ + u'"';
    switch (state_) {
        case DesignState::Loaded: return {};
        case DesignState::None: return u"没有载入报表设计"_s;
        case DesignState::Empty:
            return name + u"的设计数据为空或已损坏(校验不符)，无法打印。"_s;
        case DesignState::ForeignFormat:
            return name + u"是原报表设计器保存的格式，本程序的报表引擎不能读取。"
                          u"请用 servora-admin design import 存入本程序格式的设计。"_s;
        case DesignState::Unreadable:
            return name + u"的设计无法读取: "_s + loadError_;
    }
    return {};
}

void ReportEngine::openDatasets() {
    if (state_ != DesignState::Loaded) throw ReportError(designProblem());
    // Starts from copies of the rows handed in. Each design dataset is then inserted under its own
    // lower-case name.
    datasets_ = supplied_;
    // Matches sql that is only a bracketed variable name, such as "[rmSQL]".
    static const QRegularExpression variableOnly(u"^\\[\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\]$"_s);
    for (const ReportDatasetDef& def : design_.datasets) {
        // Checked inside the loop, so a design with no datasets prints without a data source.
        if (!source_) throw ReportError(u"报表\""_s + designName_ + u"\"需要数据库连接"_s);
        const QRegularExpressionMatch m = variableOnly.match(def.sql.trimmed());
        ReportStatement statement;
        // A statement set under that variable is run as given, with its own bound values, and no
        // ":name" parameters are bound.
        if (m.hasMatch() && statements_.contains(m.captured(1).toLower())) {
            statement = statements_.value(m.captured(1).toLower());
        } else {
            statement.sql = def.sql;
            if (m.hasMatch()) {
                const QString name = m.captured(1);
                if (!variables_.contains(name))
                    throw ReportError(u"数据集 \""_s + def.name + u"\" 的语句变量 "_s + name + u" 未定义"_s);
                // Otherwise the variable's value, read as text, becomes the SQL. Its ":name"
                // parameters are then bound like those of inline SQL.
                statement.sql = variables_.value(name).toString();
            }
            for (const QString& name : StatementParameters(statement.sql)) {
                if (!variables_.contains(name))
                    throw ReportError(u"数据集 \""_s + def.name + u"\" 的参数 :"_s + name +
                                      u" 没有对应的报表变量"_s);
                statement.named.append({name, variables_.value(name)});
            }
        }
        datasets_.insert(def.name.toLower(), source_->run(statement));
    }
}

ReportLayout ReportEngine::prepare(double dpi) {
    openDatasets();
    ReportScope scope(variables_, datasets_, clock_.now());
    return LayoutReport(design_, scope, dpi);
}

void ReportEngine::print() {
    if (!printer_) throw ReportError(u"没有设置报表打印机"_s);
    printer_->printReport(*this);
}

QList<QImage> ReportEngine::renderImages(double dpi) { return RenderReportImages(prepare(dpi)); }

void ReportEngine::paintOn(QPagedPaintDevice& device, double dpi) {
    const ReportLayout layout = prepare(dpi);
    auto pageSize = [&](int p) {
        return QPageSize(layout.pageSizeMm(p), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // Zero device margins leave the page margins of the layout as the only ones.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The first page size must be set before begin(). Later pages set their own size before
    // newPage(), because on continuous paper each page can have a different length.
    device.setPageSize(pageSize(0));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(u"报表\""_s + designName_ + u"\"无法开始打印(打印机或文件不可用)"_s);
    // Layout units are pixels at `dpi`. For example, a 600 dpi device drawing a 300 dpi layout
    // uses scale 2.
    const double scale = device.logicalDpiX() / dpi;
    for (int p = 0; p < layout.pages.size(); ++p) {
        if (p > 0) {
            device.setPageSize(pageSize(p));
            device.newPage();
        }
        // save/restore keeps the scale from building up from one page to the next.
        painter.save();
        painter.scale(scale, scale);
        PaintReportPage(painter, layout.pages.at(p));
        painter.restore();
    }
    painter.end();
}

void ReportEngine::exportPdf(const QString& path, double dpi) {
    {
        // The writer lives in its own block, so it finishes and closes the file before the text
        // maps are repaired below.
        QPdfWriter writer(path);
        writer.setResolution(static_cast<int>(dpi));
        writer.setCreator(u"Servora"_s);
        writer.setTitle(designName_);
        paintOn(writer, dpi);
    }
    // The text of the PDF reads as drawn (searchable, copyable).
    if (!RepairPdfTextMapsInFile(path))
        throw ReportError(u"报表\""_s + designName_ + u"\"无法写入 "_s + path);
}

void LoadReportDesign(ReportEngine& engine, const QVariant& designColumn, const QString& designName) {
    // A NULL column becomes empty bytes, which loadDesignStream turns into the Empty state.
    const QByteArray stored = designColumn.isNull() ? QByteArray() : designColumn.toByteArray();
    DesignUnpackError problem = DesignUnpackError::None;
    const QByteArray stream = UnpackStoredDesign(stored, &problem);
    // Only an oversized design is refused here. Every other unpack result is judged by
    // loadDesignStream.
    if (problem == DesignUnpackError::TooLarge)
        engine.refuseDesign(designName, DesignUnpackProblem(problem));
    else
        engine.loadDesignStream(stream, designName);
}

QList<QImage> RenderReportImages(const ReportLayout& layout) {
    QList<QImage> images;
    // Converts dots per inch to dots per metre and rounds: 300 dpi gives 11811.
    const int dotsPerMeter = static_cast<int>(layout.dpi / 0.0254 + 0.5);
    for (const ReportLaidOutPage& page : layout.pages) {
        QImage image(page.size.toSize(), QImage::Format_RGB32);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        // Filled white, because a new RGB32 image holds no defined pixels.
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, page);
        painter.end();
        images << image;
    }
    return images;
}

}  // namespace servora
