/*
 * Implements the "design" commands. parse gathers positional arguments and --options into Options,
 * and RunDesignCommand dispatches on the first argument to pack, unpack, import, export or render.
 * Failures are thrown as UsageFailure, which gives exit 2 with the usage text, or as
 * CommandFailure, ReportError or DbError, which give exit 1. Design JSON is checked with
 * ParseReportDesign before it is packed or imported. Venue opens an existing embedded database for
 * the commands that read or write Sys_ReportDesign and Sys_ModuleReports. render draws a design,
 * taken from a file or a database row, to a PDF file or to PNG pages.
 */
#include "admin/designcommands.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "admin/admincommand.h"
#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/query.h"
#include "menu/sqlreportdatasource.h"
#include "menu/storeddesign.h"
#include "platform/core/clock.h"
#include "platform/report/designenvelope.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Printed after the message of every UsageFailure.
const QString kUsage =
    u"用法:\n"
    u"  design pack <design.json> <stored.bin>\n"
    u"  design unpack <stored.bin> <design.json>\n"
    u"  design import --db <venue.db> --no <RD_No> [--name <RD_Name>] [--module <SM_No>] <design.json>\n"
    u"  design export --db <venue.db> --no <RD_No> <design.json>\n"
    u"  design render (<design.json> | --db <venue.db> --no <RD_No>) --out <file.pdf|file.png>\n"
    u"                [--dpi <n>] [--var name=text] [--int name=n] [--bool name=true|false]\n"
    u"                [--rows <Dataset>=<rows.json>]\n"_s;

// A failure the command reports in words, with exit code 1.
struct CommandFailure {
    QString text;
};
// Like CommandFailure, but RunDesignCommand also prints kUsage and answers 2.
struct UsageFailure {
    QString text;
};

struct Options {
    QStringList positional;
    QString db, no, name, module, out;
    // 0 means --dpi was not given; render then uses 300 for PDF and 203 for PNG.
    double dpi = 0;
    // Keeps the command-line order and the type (text, int or bool); repeated names are not
    // merged, and each one is defined in turn.
    QList<std::pair<QString, QVariant>> variables;
    QList<std::pair<QString, QString>> rows;
};

// Splits at the first '=': "Total=12=3" gives name "Total" and value "12=3". No '=', or '=' as the
// first character, is a usage failure, so the name is never empty, but the value may be.
std::pair<QString, QString> splitAssignment(const QString& option, const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0) throw UsageFailure{option + u" 需要 name=value: "_s + text};
    return {text.left(eq), text.mid(eq + 1)};
}

Options parse(const QStringList& args) {
    Options o;
    // Starts at 1 because args[0] is the command. Every argument that begins with "--" takes the
    // next argument as its value, even when that also begins with "--". Repeating a single-valued
    // option keeps the last value.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!a.startsWith(u"--"_s)) {
            o.positional << a;
            continue;
        }
        if (i + 1 >= args.size()) throw UsageFailure{a + u" 缺少取值"_s};
        const QString v = args.at(++i);
        if (a == u"--db"_s) o.db = v;
        else if (a == u"--no"_s) o.no = v;
        else if (a == u"--name"_s) o.name = v;
        else if (a == u"--module"_s) o.module = v;
        else if (a == u"--out"_s) o.out = v;
        else if (a == u"--dpi"_s) {
            bool ok = false;
            o.dpi = v.toDouble(&ok);
            // For example "300" is accepted, while "40" or "abc" is rejected.
            if (!ok || o.dpi < 50 || o.dpi > 1200) throw UsageFailure{u"--dpi 应在 50 到 1200 之间"_s};
        } else if (a == u"--var"_s) {
            const auto [name, value] = splitAssignment(a, v);
            o.variables.append({name, value});
        } else if (a == u"--int"_s) {
            const auto [name, value] = splitAssignment(a, v);
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok) throw UsageFailure{u"--int 的值不是整数: "_s + value};
            o.variables.append({name, n});
        } else if (a == u"--bool"_s) {
            const auto [name, value] = splitAssignment(a, v);
            if (value != u"true"_s && value != u"false"_s)
                throw UsageFailure{u"--bool 的值应为 true 或 false: "_s + value};
            o.variables.append({name, value == u"true"_s});
        } else if (a == u"--rows"_s) {
            o.rows.append(splitAssignment(a, v));
        } else {
            throw UsageFailure{u"未知的选项 "_s + a};
        }
    }
    return o;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // The message includes QFile's error text, such as a missing file or a denied permission.
    if (!f.open(QIODevice::ReadOnly)) throw CommandFailure{u"无法读取 "_s + path + u": "_s + f.errorString()};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file
    // unchanged.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw CommandFailure{u"无法写入 "_s + path + u": "_s + f.errorString()};
}

// Reads and checks a design of ours, so that nothing unreadable reaches a venue database.
ReportDesign readDesignFile(const QString& path, QByteArray* bytes) {
    *bytes = readFile(path);
    // The caller gets both the raw bytes, which pack and import store, and the parsed design; a
    // parse failure throws, so unparsable bytes are never returned.
    ReportDesign design;
    QString error;
    if (!ParseReportDesign(*bytes, &design, &error))
        throw CommandFailure{path + u": "_s + error};
    return design;
}

// Opens an existing embedded database and never creates one. An empty --db is a usage failure, and
// a missing file is a command failure. clock_ is declared before db_ so that it is constructed
// first, because db_ is built from it.
class Venue {
public:
    Venue(const QString& named) : db_(clock_) {
        const QString path = EmbeddedVenueFile(named);
        if (path.isEmpty()) throw UsageFailure{u"需要 --db <venue.db>"_s};
        if (!QFileInfo::exists(path)) throw CommandFailure{u"找不到数据库文件 "_s + path};
        db_.useSqlite(path, false);
        QString error;
        if (!db_.open(&error)) throw CommandFailure{u"无法打开数据库 "_s + path + u": "_s + error};
    }
    DbConnection& db() { return db_; }
    const Clock& clock() const { return clock_; }

private:
    SystemClock clock_;
    DbConnection db_;
};

void requireNo(const Options& o) {
    if (o.no.isEmpty()) throw UsageFailure{u"需要 --no <RD_No>"_s};
}

// Stored bytes of a design row; NULL or no row are failures.
QByteArray storedDesign(DbConnection& db, const QString& no, QString* name) {
    // A missing row and a row without design data are reported apart; when asked, the name is
    // taken before the design is checked.
    const std::optional<StoredDesignRow> row = ReadStoredDesign(db, no);
    if (!row) throw CommandFailure{u"Sys_ReportDesign 中没有报表 "_s + no};
    if (name) *name = row->RD_Name;
    if (!row->hasDesign()) throw CommandFailure{u"报表 "_s + no + u" 没有设计数据"_s};
    return row->RD_DesignData.toByteArray();
}

int pack(const Options& o, QTextStream& out) {
    if (o.positional.size() != 2) throw UsageFailure{u"design pack 需要两个文件"_s};
    QByteArray bytes;
    // The design is parsed only to check it; the parsed result is discarded and the file's bytes
    // are packed as read.
    readDesignFile(o.positional[0], &bytes);
    const QByteArray packed = PackDesign(bytes);
    writeFile(o.positional[1], packed);
    out << o.positional[1] << u": "_s << packed.size() << u" 字节\n"_s;
    return 0;
}

int unpack(const Options& o, QTextStream& out) {
    if (o.positional.size() != 2) throw UsageFailure{u"design unpack 需要两个文件"_s};
    const QByteArray stored = readFile(o.positional[0]);
    // A plain design stream is rejected before unpacking. An empty result with no problem set is
    // reported as BadEnvelope, so the message always names a reason.
    if (IsPlainDesignStream(stored))
        throw CommandFailure{o.positional[0] + u" 是原报表设计器的格式，未压缩，不需要解包，本程序也不能读取它"_s};
    DesignUnpackError problem = DesignUnpackError::None;
    const QByteArray design = UnpackStoredDesign(stored, &problem);
    if (design.isEmpty())
        throw CommandFailure{o.positional[0] + u": "_s +
                             DesignUnpackProblem(problem == DesignUnpackError::None
                                                     ? DesignUnpackError::BadEnvelope : problem)};
    writeFile(o.positional[1], design);
    out << o.positional[1] << u": "_s << design.size() << u" 字节\n"_s;
    return 0;
}

int importDesign(const Options& o, QTextStream& out) {
    requireNo(o);
    if (o.positional.size() != 1) throw UsageFailure{u"design import 需要一个设计文件"_s};
    QByteArray bytes;
    // Reads and checks the file before the database is opened, so an invalid design never touches
    // it. The name falls back to the design's title.
    const ReportDesign design = readDesignFile(o.positional[0], &bytes);
    Venue venue(o.db);
    DbConnection& db = venue.db();
    const QString name = o.name.isEmpty() ? design.title : o.name;
    Transaction tx(db);
    SqlQuery exists(db, u"Select Count(*) from Sys_ReportDesign Where RD_No=?"_s);
    exists.bind(o.no).exec();
    // The row count chooses between update and insert. Both statements bind name, data and number
    // in the same order, so one bind chain serves either.
    const bool present = exists.next() && exists.value(0).toInt() > 0;
    exists.finish();
    SqlQuery save(db, present ? u"Update Sys_ReportDesign Set RD_Name=?,RD_DesignData=? Where RD_No=?"_s
                              : u"Insert Into Sys_ReportDesign (RD_Name,RD_DesignData,RD_No) Values (?,?,?)"_s);
    save.bind(name).bind(PackDesign(bytes)).bind(o.no).exec();
    if (!o.module.isEmpty()) {
        SqlQuery assigned(db, u"Select Count(*) from Sys_ModuleReports Where RD_No=? And SM_No=?"_s);
        assigned.bind(o.no).bind(o.module).exec();
        const bool already = assigned.next() && assigned.value(0).toInt() > 0;
        assigned.finish();
        // The module link is inserted only when it is absent, so importing the same design again
        // adds no duplicate.
        if (!already) {
            SqlQuery assign(db, u"Insert Into Sys_ModuleReports (RD_No,SM_No) Values (?,?)"_s);
            assign.bind(o.no).bind(o.module).exec();
        }
    }
    tx.commit();
    out << (present ? u"已更新报表 "_s : u"已加入报表 "_s) << o.no << u" "_s << name << u"\n"_s;
    return 0;
}

int exportDesign(const Options& o, QTextStream& out) {
    requireNo(o);
    if (o.positional.size() != 1) throw UsageFailure{u"design export 需要一个输出文件"_s};
    Venue venue(o.db);
    const QByteArray stored = storedDesign(venue.db(), o.no, nullptr);
    if (IsPlainDesignStream(stored))
        throw CommandFailure{u"报表 "_s + o.no + u" 是原报表设计器的格式，本程序不能读取，需要重新设计"_s};
    DesignUnpackError problem = DesignUnpackError::None;
    const QByteArray design = UnpackStoredDesign(stored, &problem);
    // TooLarge has its own message; any other empty result gets the general damaged-data message.
    if (problem == DesignUnpackError::TooLarge)
        throw CommandFailure{u"报表 "_s + o.no + u": "_s + DesignUnpackProblem(problem)};
    if (design.isEmpty()) throw CommandFailure{u"报表 "_s + o.no + u" 的存储数据校验不符或已损坏"_s};
    writeFile(o.positional[0], design);
    out << o.positional[0] << u": "_s << design.size() << u" 字节\n"_s;
    return 0;
}

// Makes two passes over the array. The first collects every key of every element as a column,
// object by object, in QJsonObject's iteration order. The second builds each row in that column
// order, and a missing key gives a null value. For example, [{"a":1},{"b":2}] gives columns a, b
// and rows [1, null] and [null, 2]. Text that is not a JSON array fails.
ReportDataset readRows(const QString& path) {
    const QJsonDocument doc = QJsonDocument::fromJson(readFile(path));
    if (!doc.isArray()) throw CommandFailure{path + u": 应为对象数组"_s};
    ReportDataset ds;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (ds.columnIndex(it.key()) < 0) ds.columns << it.key();
    }
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        QVariantList row;
        for (const QString& c : ds.columns) row << o.value(c).toVariant();
        ds.rows << row;
    }
    return ds;
}

int render(const Options& o, QTextStream& out) {
    if (o.out.isEmpty()) throw UsageFailure{u"需要 --out <file.pdf|file.png>"_s};
    const QString suffix = QFileInfo(o.out).suffix().toLower();
    if (suffix != u"pdf"_s && suffix != u"png"_s) throw UsageFailure{u"--out 应以 .pdf 或 .png 结尾"_s};
    // Checks the output name and the GUI application before any file or database is opened.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw CommandFailure{u"渲染需要图形环境(可设 QT_QPA_PLATFORM=offscreen)"_s};

    std::unique_ptr<Venue> venue;
    if (!o.db.isEmpty()) venue = std::make_unique<Venue>(o.db);
    SystemClock clock;
    std::unique_ptr<SqlReportDataSource> data;
    // With no --db the engine gets a null data source, and the design can only use variables and
    // --rows datasets.
    if (venue) data = std::make_unique<SqlReportDataSource>(venue->db());
    ReportEngine engine(data.get(), clock);
    // A design file together with --db is allowed: the design comes from the file and the queries
    // run against the database.
    if (o.positional.size() == 1) {
        QByteArray bytes;
        engine.setDesign(readDesignFile(o.positional[0], &bytes), QFileInfo(o.positional[0]).completeBaseName());
    } else if (o.positional.isEmpty() && venue && !o.no.isEmpty()) {
        QString name;
        // The report is named by its RD_Name, or by RD_No when the name is empty.
        LoadReportDesign(engine, storedDesign(venue->db(), o.no, &name), name.isEmpty() ? o.no : name);
    } else {
        throw UsageFailure{u"design render 需要一个设计文件，或 --db 和 --no"_s};
    }
    // Variables and datasets are applied after the design is set, in command-line order.
    for (const auto& [name, value] : o.variables) engine.defineVariable(name, value);
    for (const auto& [name, path] : o.rows) engine.setDataset(name, readRows(path));

    if (suffix == u"pdf"_s) {
        engine.exportPdf(o.out, o.dpi > 0 ? o.dpi : 300);
        out << o.out << u"\n"_s;
        return 0;
    }
    const QList<QImage> pages = engine.renderImages(o.dpi > 0 ? o.dpi : 203);
    const QFileInfo target(o.out);
    // A single page is written to --out itself. With more pages, each gets a numbered name in the
    // same folder: out/ticket.png with 3 pages gives ticket-1.png to ticket-3.png there.
    for (int p = 0; p < pages.size(); ++p) {
        const QString file = pages.size() == 1
                                 ? o.out
                                 : target.dir().filePath(target.completeBaseName() + u'-' +
                                                         QString::number(p + 1) + u".png"_s);
        if (!pages.at(p).save(file, "PNG")) throw CommandFailure{u"无法写入 "_s + file};
        out << file << u" (" << pages.at(p).width() << u'x' << pages.at(p).height() << u")\n"_s;
    }
    return 0;
}

}  // namespace

// Options are parsed before the command is checked, so a bad option is reported even when the
// command is unknown. ReportError and DbError from the engine or the database end at the shared
// return of 1.
int RunDesignCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    try {
        if (args.isEmpty()) throw UsageFailure{u"缺少命令"_s};
        const Options o = parse(args);
        const QString& command = args.first();
        if (command == u"pack"_s) return pack(o, out);
        if (command == u"unpack"_s) return unpack(o, out);
        if (command == u"import"_s) return importDesign(o, out);
        if (command == u"export"_s) return exportDesign(o, out);
        if (command == u"render"_s) return render(o, out);
        throw UsageFailure{u"未知的命令 "_s + command};
    } catch (const UsageFailure& f) {
        err << f.text << u"\n"_s << kUsage;
        return 2;
    } catch (const CommandFailure& f) {
        err << f.text << u"\n"_s;
    } catch (const ReportError& e) {
        err << e.text() << u"\n"_s;
    } catch (const DbError& e) {
        err << u"数据库错误: "_s << e.text() << u"\n"_s;
    }
    return 1;
}

}  // namespace servora

namespace servora::admin {

namespace {

int runDesign(const QString& command, const QStringList& args, AdminContext& context) {
    // Puts the command back in front, because RunDesignCommand expects the subcommand as its first
    // argument.
    return RunDesignCommand(QStringList{command} + args, context.out, context.err);
}

}  // namespace

extern const AdminCommandGroup kDesignCommands{
    "design",
    "  design pack DESIGN.json STORED.bin        wrap a report design in the stored envelope\n"
    "  design unpack STORED.bin DESIGN.json      take a stored design out of its envelope\n"
    "  design import --db VENUE.db --no RD_No [--name NAME] [--module SM_No] DESIGN.json\n"
    "  design export --db VENUE.db --no RD_No DESIGN.json\n"
    "  design render (DESIGN.json | --db VENUE.db --no RD_No) --out FILE.pdf|FILE.png\n"
    "                [--dpi N] [--var NAME=TEXT] [--int NAME=N] [--bool NAME=true|false]\n"
    "                [--rows DATASET=ROWS.json]\n",
    runDesign};

}  // namespace servora::admin
