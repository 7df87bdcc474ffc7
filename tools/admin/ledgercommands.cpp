/*
 * Implements the ledger command. It parses the options into a LedgerFilter, opens the venue
 * database, loads the bars that keep stock, runs the ledger query and writes the result as an xlsx
 * workbook. Usage errors print the usage and exit with ExitUsage. Database, query and write
 * failures, and goods left out for an out-of-range figure, exit with ExitFailed.
 */
#include <QDate>

#include "admin/admincommand.h"
#include "admin/venuedatabase.h"
#include "inventory/ledger.h"
#include "inventory/ledgerxlsx.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

const char kLedgerUsage[] =
    "  ledger --db VENUE --out FILE.xlsx [--point NO] [--from yyyy-MM-dd --to yyyy-MM-dd]\n"
    "         [--goods N] [--category CODE]\n"
    "                            the bar stock ledger as a spreadsheet: all bars or bar NO,\n"
    "                            the business day or the period FROM..TO; VENUE is an\n"
    "                            embedded venue file or an ODBC string (DRIVER=FreeTDS;...)\n";

// Collected from the command line. point is a print point number, turned into the filter's
// pointIndex only after the points are loaded.
struct LedgerOptions {
    QString db;
    QString out;
    QString point;
    LedgerFilter filter;
};

// Parses the options; answers the reason when they are not usable.
QString parse(const QStringList& args, LedgerOptions& o) {
    // Every option takes a value, so words are consumed in pairs. A lone last word is refused
    // before its name is even checked: `--db` alone gives "--db needs a value".
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (i + 1 >= args.size()) return a + u" needs a value"_s;
        const QString v = args.at(++i);
        if (a == u"--db"_s) o.db = v;
        else if (a == u"--out"_s) o.out = v;
        else if (a == u"--point"_s) o.point = v;
        else if (a == u"--from"_s) o.filter.from = v;
        else if (a == u"--to"_s) o.filter.to = v;
        else if (a == u"--category"_s) o.filter.categoryCode = v;
        else if (a == u"--goods"_s) {
            bool ok = false;
            const int goods = v.toInt(&ok);
            if (!ok || goods < 0 || goods > 32767) return u"--goods takes a goods number"_s;
            o.filter.goodsNo = goods;
        } else {
            return u"unknown option "_s + a;
        }
    }
    if (o.db.isEmpty() || o.out.isEmpty()) return u"--db and --out are required"_s;
    const bool from = !o.filter.from.isEmpty();
    // Both dates or neither. A period turns on history, while no dates means the business day.
    if (from != !o.filter.to.isEmpty()) return u"--from and --to go together"_s;
    o.filter.history = from;
    // Each date must parse in the exact form, so a single-digit month or day fails the two-digit
    // MM or dd.
    for (const QString& date : {o.filter.from, o.filter.to})
        if (from && !QDate::fromString(date, u"yyyy-MM-dd"_s).isValid()) return date + u" is not a date yyyy-MM-dd"_s;
    // Comparing the strings is enough, because fixed yyyy-MM-dd text sorts the same way as the
    // dates.
    if (from && o.filter.from > o.filter.to) return u"--from is after --to"_s;
    return {};
}

int runLedger(const QString& command, const QStringList& rest, AdminContext& context) {
    LedgerOptions o;
    // ledger has no sub-command, so RunAdmin's command word is really the first option and is put
    // back in front.
    const QString problem = parse(QStringList{command} + rest, o);
    if (!problem.isEmpty()) {
        context.err << "servora-admin ledger: " << problem << "\nusage:\n" << kLedgerUsage;
        return ExitUsage;
    }

    SystemClock clock;
    ErrorStreamPrompter prompter(context.err, u"ledger"_s);
    TSysset sys(clock, prompter, u"servora-admin-ledger"_s);
    if (!OpenVenueDatabase(sys, o.db, u"ledger"_s, context.err, true)) return ExitFailed;

    StockLedger ledger(sys);
    ledger.LoadPoints();
    // LoadPoints answers nothing, so the connection is checked afterwards to catch a failure
    // there.
    if (!sys.venueDb.isOpen()) {
        context.err << "servora-admin ledger: the venue database was lost\n";
        return ExitFailed;
    }
    // pointIndex 0 stands for all bars. pointIndexOf answers a negative index for a number it does
    // not know.
    o.filter.pointIndex = o.point.isEmpty() ? 0 : ledger.pointIndexOf(o.point);
    if (o.filter.pointIndex < 0) {
        context.err << "servora-admin ledger: " << o.point << " is not a print point that keeps stock\nusage:\n"
                    << kLedgerUsage;
        return ExitUsage;
    }
    if (!ledger.Query(o.filter)) return ExitFailed;

    // The name may differ from the one given, so the messages use path and not o.out.
    const QString path = LedgerXlsxFileName(o.out);
    QString error;
    if (!WriteLedgerXlsx(path, ledger, &error)) {
        context.err << "servora-admin ledger: " << error << "\n";
        return ExitFailed;
    }
    context.out << "wrote " << ledger.rows().size() << " goods to " << path << "\n";
    if (!ledger.NoBarNote().isEmpty()) context.out << ledger.NoBarNote() << "\n";
    // The goods refused for a figure beyond range were named on the error stream.
    if (!ledger.refusedRows().isEmpty()) {
        context.err << "servora-admin ledger: " << ledger.refusedRows().size()
                    << " goods left out of the workbook for a figure beyond range\n";
        // The workbook is kept, but the run fails so that a script notices the missing goods.
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace

extern const AdminCommandGroup kLedgerCommands{"ledger", kLedgerUsage, runLedger};

}  // namespace servora::admin
