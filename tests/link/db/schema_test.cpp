#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "link/db/query.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using servora::SqlQuery;
using servora::testing::TestStation;

namespace {

struct Schema {
    QSet<QString> tables;   // lower case
    QSet<QString> columns;  // lower case, any table
    QSet<QString> prefixes; // "f_", "mt_", ...
};

Schema readSchema(TestStation& station) {
    Schema schema;
    SqlQuery tables(station.db(), u"select name from sqlite_master where type='table'"_s);
    tables.exec();
    QStringList names;
    while (tables.next()) names << tables.text(u"name"_s);
    for (const QString& table : names) {
        schema.tables.insert(table.toLower());
        SqlQuery columns(station.db(), u"select name from pragma_table_info(?)"_s);
        columns.bind(table).exec();
        while (columns.next()) {
            const QString column = columns.text(u"name"_s).toLower();
            schema.columns.insert(column);
            const qsizetype underscore = column.indexOf(u'_');
            if (underscore > 0 && underscore <= 5) schema.prefixes.insert(column.left(underscore + 1));
        }
    }
    return schema;
}

// String literals of the program's own sources.
QStringList sourceLiterals() {
    QStringList literals;
    static const QRegularExpression literal(uR"re(u?"((?:[^"\\\n]|\\.)*)")re"_s);
    QDirIterator it(QStringLiteral(SERVORA_SOURCE_DIR) + u"/src"_s, {u"*.cpp"_s, u"*.h"_s},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The service-speed log and the screen's record are databases of the station's own,
        // not the venue's.
        if (path.endsWith(u"/src/speed/speedlog.cpp"_s) || path.endsWith(u"/src/screen/screenrecord.cpp"_s))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = literal.globalMatch(text);
        while (matches.hasNext()) literals << matches.next().captured(1);
    }
    return literals;
}

// A name right after an expression ("MT_ManCount MT_GuestsCount", "end FoodName",
// "as Total") names a result column, not a stored one.
bool isAlias(const QString& text, qsizetype at) {
    // A piece that goes on from an expression built in code: `expr + " Name, "`.
    static const QRegularExpression ending(uR"re(^[A-Za-z0-9_]+\s*(,|$))re"_s);
    if (at > 0 && text.left(at).trimmed().isEmpty() && ending.match(text.mid(at)).hasMatch())
        return true;
    static const QRegularExpression before(uR"re((\)|\b[A-Za-z0-9_]+)\s+$)re"_s);
    const QRegularExpressionMatch m = before.match(text.left(at));
    if (!m.hasMatch()) return false;
    const QString previous = m.captured(1).toLower();
    if (previous == u")"_s || previous == u"as"_s || previous == u"end"_s) return true;
    static const QStringList keywords{
        u"select"_s, u"and"_s, u"or"_s, u"by"_s, u"where"_s, u"set"_s, u"on"_s, u"when"_s,
        u"then"_s, u"else"_s, u"case"_s, u"not"_s, u"distinct"_s, u"from"_s, u"join"_s,
        u"into"_s, u"update"_s, u"values"_s, u"in"_s, u"is"_s, u"like"_s, u"between"_s,
        u"having"_s, u"sum"_s, u"count"_s, u"exists"_s, u"if"_s, u"table"_s, u"column"_s,
        u"add"_s, u"alter"_s, u"delete"_s, u"insert"_s, u"group"_s, u"order"_s, u"top"_s,
        u"limit"_s, u"with"_s, u"declare"_s, u"nolock"_s, u"rowlock"_s, u"desc"_s, u"asc"_s};
    if (keywords.contains(previous)) return false;
    bool number = false;
    previous.toDouble(&number);
    return !number;
}

// A literal that ends with the start of column names completed in code ("MT_PayMoney" + way).
bool completedAtRunTime(const Schema& schema, const QString& word, const QString& text) {
    if (!text.endsWith(word, Qt::CaseInsensitive)) return false;
    for (const QString& column : schema.columns)
        if (column.startsWith(word)) return true;
    return false;
}

}  // namespace

TEST(EmbeddedSchema, HoldsTheTablesEveryStationNeeds) {
    TestStation station;
    const Schema schema = readSchema(station);
    for (const char* table : {"folio", "master", "ok_room", "printfoodset", "ok_syspara",
                              "ck_canshu", "autoserialno", "autoserialno_printid", "clerk",
                              "sys_mainformset", "folio_returnlist", "sys_reportdesign",
                              "app_tmpmaster", "his_folio"})
        EXPECT_TRUE(schema.tables.contains(QString::fromLatin1(table))) << table;
    EXPECT_EQ(station.scalar(u"select count(*) from pragma_table_info('Folio') "
                             u"where name='F_InputGroupCount' and dflt_value='0' and \"notnull\"=1"_s)
                  .toInt(),
              1);
}

// Every table named after from/into/update/join and every prefixed column named in the
// program's statements exists in the embedded schema.
TEST(EmbeddedSchema, KnowsEveryTableAndColumnTheCodeUses) {
    TestStation station;
    const Schema schema = readSchema(station);
    static const QRegularExpression tableRef(
        uR"re(\b(?:from|into|update|join)\s+([A-Za-z_][A-Za-z0-9_]*))re"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression word(uR"re(\b([A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+))re"_s);
    const QStringList literals = sourceLiterals();
    // Result columns the statements name themselves ("... F_DisRate F_Money") may be read
    // back by name anywhere.
    QSet<QString> aliases;
    for (const QString& text : literals) {
        auto words = word.globalMatch(text);
        while (words.hasNext()) {
            const QRegularExpressionMatch match = words.next();
            if (isAlias(text, match.capturedStart(1))) aliases.insert(match.captured(1).toLower());
        }
    }
    QStringList missing;
    for (const QString& text : literals) {
        auto tables = tableRef.globalMatch(text);
        while (tables.hasNext()) {
            const QString t = tables.next().captured(1).toLower();
            if (t.startsWith(u"pragma_"_s) || t == u"sqlite_master"_s || t == u"syscolumns"_s ||
                t == u"sysobjects"_s)
                continue;
            if (!schema.tables.contains(t)) missing << u"table "_s + t;
        }
        auto words = word.globalMatch(text);
        while (words.hasNext()) {
            const QString w = words.next().captured(1).toLower();
            const qsizetype underscore = w.indexOf(u'_');
            if (!schema.prefixes.contains(w.left(underscore + 1))) continue;
            // "MFS_A1_" + state, "MT_PayMoney" + way: the start of a name completed at run time.
            if (w.endsWith(u'_') || aliases.contains(w)) continue;
            // SQL Server's own procedures share OK_SysPara's "SP_" prefix.
            if (w == u"sp_getapplock"_s) continue;
            if (completedAtRunTime(schema, w, text)) continue;
            if (!schema.columns.contains(w) && !schema.tables.contains(w)) missing << u"column "_s + w;
        }
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
}
