/*
 * Drives the design command line in-process through RunDesignCommand, capturing its exit code and
 * both output streams, and compares the results with the design JSON files in the source tree.
 * Pack and unpack must round-trip a file byte for byte. Import must store the packed form in
 * Sys_ReportDesign, and export must give the original file back. A table of bad inputs checks that
 * each failure gets its exit code and its message, and that no failing command leaves its output
 * file behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/designcommands.h"
#include "platform/report/designenvelope.h"
#include "report/designbomb_fixture.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Path of a shipped design under db/designs in the source tree; for example "03101" names
// 03101.json.
QString designFile(const QString& no) {
    return QStringLiteral(SERVORA_SOURCE_DIR) + u"/db/designs/"_s + no + u".json"_s;
}

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct CommandRun {
    int code;
    QString out;
    QString err;
};

// Calls the command directly rather than starting a process; the streams buffer, so both are
// flushed before their strings are returned.
CommandRun run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = RunDesignCommand(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

}  // namespace

TEST(DesignCommands, PackThenUnpackGivesTheSameBytes) {
    QTemporaryDir dir;
    const QString packed = dir.filePath(u"03101.bin"_s);
    const QString back = dir.filePath(u"03101.json"_s);
    ASSERT_EQ(run({u"pack"_s, designFile(u"03101"_s), packed}).code, 0);
    // The packed file is checked twice: through the library's UnpackStoredDesign, then through the
    // unpack command.
    EXPECT_EQ(UnpackStoredDesign(readAll(packed)), readAll(designFile(u"03101"_s)));
    ASSERT_EQ(run({u"unpack"_s, packed, back}).code, 0);
    EXPECT_EQ(readAll(back), readAll(designFile(u"03101"_s)));
}

TEST(DesignCommands, ImportStoresPackedAndExportGivesItBack) {
    TestStation st(TestStation::Storage::File);
    QTemporaryDir dir;
    const QString exported = dir.filePath(u"out.json"_s);
    const QString db = st.databasePath();
    // The first import assigns the design to module 03; the second one below also gives it a name.
    ASSERT_EQ(run({u"import"_s, u"--db"_s, db, u"--no"_s, u"11003"_s, u"--module"_s, u"03"_s,
                   designFile(u"11003"_s)})
                  .code,
              0);
    // Importing again replaces the design and does not assign the module twice.
    const CommandRun again = run({u"import"_s, u"--db"_s, db, u"--no"_s, u"11003"_s, u"--name"_s, u"酒水调拨单"_s,
                           u"--module"_s, u"03"_s, designFile(u"11003"_s)});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, u"已更新报表 11003 酒水调拨单\n"_s);  // words, not a memory address
    // One row after two imports of the same number: the second import updated the row rather than
    // inserting another.
    EXPECT_EQ(st.scalar(u"select count(*) from Sys_ReportDesign"_s).toInt(), 1);
    EXPECT_EQ(st.scalar(u"select RD_Name from Sys_ReportDesign where RD_No='11003'"_s).toString(), u"酒水调拨单"_s);
    EXPECT_EQ(st.scalar(u"select count(*) from Sys_ModuleReports where RD_No='11003' and SM_No='03'"_s).toInt(), 1);
    const QByteArray stored = st.scalar(u"select RD_DesignData from Sys_ReportDesign"_s).toByteArray();
    // The stored bytes are the packed form, not the plain design stream, yet they unpack to the
    // exact file.
    EXPECT_FALSE(IsPlainDesignStream(stored));
    EXPECT_EQ(UnpackStoredDesign(stored), readAll(designFile(u"11003"_s)));

    ASSERT_EQ(run({u"export"_s, u"--db"_s, db, u"--no"_s, u"11003"_s, exported}).code, 0);
    EXPECT_EQ(readAll(exported), readAll(designFile(u"11003"_s)));
}

TEST(DesignCommands, FailuresAreExplained) {
    TestStation st(TestStation::Storage::File);
    QTemporaryDir dir;
    const QString broken = dir.filePath(u"broken.json"_s);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A design with only a detail band; pack must refuse it and name the band in its error.
        f.write(R"({"format":"servora-report","version":1,"bands":[{"type":"detail"}]})");
    }
    QByteArray damaged = PackDesign(readAll(designFile(u"03102"_s)));
    // Flips one bit inside the packed data so that unpacking must fail with the message listed for
    // it below.
    damaged[20] = static_cast<char>(damaged.at(20) ^ 4);
    const QString damagedFile = dir.filePath(u"damaged.bin"_s);
    {
        QFile f(damagedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    // A sound envelope around a stream that inflates past the cap.
    const QString bombFile = dir.filePath(u"bomb.bin"_s);
    {
        QFile f(bombFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(servora::testing::PackedZeros(kMaxDesignBytes * 4));
    }
    // Row 10 holds packed data just over the cap, so exporting it must fail with the size message;
    // row 09 holds bytes that are not a packed envelope.
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"10"_s}, {"RD_Name", u"坏报表"_s},
                                      {"RD_DesignData", servora::testing::PackedZeros(kMaxDesignBytes + 1)}});
    st.insert(u"Sys_ReportDesign"_s, {{"RD_No", u"09"_s}, {"RD_Name", u"旧报表"_s},
                                      {"RD_DesignData", QByteArray("\x01\x02ReportMachine....", 19)}});
    const QString db = st.databasePath();

    // Exit code 2 marks a command used wrongly (no command, unknown command, one file for pack, no
    // --db, an unsupported --out type, a non-integer --int); 1 marks work that failed on its input
    // or database.
    const struct {
        QStringList args;
        int code;
        const char* errContains;
    } cases[] = {
        {{}, 2, "缺少命令"},
        {{u"frobnicate"_s}, 2, "frobnicate"},
        {{u"pack"_s, designFile(u"03101"_s)}, 2, "两个文件"},
        {{u"pack"_s, broken, dir.filePath(u"x.bin"_s)}, 1, "detail"},
        {{u"unpack"_s, damagedFile, dir.filePath(u"x.json"_s)}, 1, "校验"},
        {{u"unpack"_s, bombFile, dir.filePath(u"x.json"_s)}, 1, "16 MiB"},
        {{u"export"_s, u"--db"_s, db, u"--no"_s, u"10"_s, dir.filePath(u"x.json"_s)}, 1, "16 MiB"},
        {{u"import"_s, u"--no"_s, u"1"_s, designFile(u"03101"_s)}, 2, "--db"},
        {{u"import"_s, u"--db"_s, dir.filePath(u"nope.db"_s), u"--no"_s, u"1"_s, designFile(u"03101"_s)}, 1, "找不到"},
        {{u"export"_s, u"--db"_s, db, u"--no"_s, u"77"_s, dir.filePath(u"x.json"_s)}, 1, "没有报表 77"},
        {{u"export"_s, u"--db"_s, db, u"--no"_s, u"09"_s, dir.filePath(u"x.json"_s)}, 1, "原报表设计器"},
        {{u"render"_s, designFile(u"03101"_s), u"--out"_s, dir.filePath(u"x.bmp"_s)}, 2, ".pdf"},
        {{u"render"_s, designFile(u"03101"_s), u"--out"_s, dir.filePath(u"x.png"_s), u"--int"_s, u"a=b"_s}, 2, "整数"},
    };
    for (const auto& c : cases) {
        const CommandRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.errContains)))
            << c.args.join(u' ').toStdString() << " -> " << r.err.toStdString();
    }
    // Several failing cases name x.bin or x.json as their output; none of them may have created
    // it.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x.bin"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x.json"_s)));
}
