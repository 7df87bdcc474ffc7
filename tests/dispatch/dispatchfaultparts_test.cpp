/*
 * Tests the dispatch station's handling of faults. It covers item rows with out-of-range values,
 * the shelf that passes such rows over, stall reasons, damaged mark journals, state folder checks
 * and overlapping print points. Most tests are tables of cases that share one trace loop. The
 * tests build Qt SQL records or temporary files and compare the exact text each part produces. The
 * tests share only the two record helpers and state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <unistd.h>

#include "dispatch/badrows.h"
#include "dispatch/badrowshelf.h"
#include "dispatch/markjournal.h"
#include "dispatch/printpointoverlap.h"
#include "dispatch/stallreasons.h"
#include "dispatch/statefolder.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// Each field takes its type from its variant, so "15" stays a string field and a null QVariant
// gives a field with no valid type; columns keep the order given.
QSqlRecord itemRecord(std::initializer_list<std::pair<QString, QVariant>> columns) {
    QSqlRecord record;
    for (const auto& [name, value] : columns) {
        QSqlField field(name, value.metaType());
        field.setValue(value);
        record.append(field);
    }
    return record;
}

// A row FindBadValue accepts: price 15 times quantity 2 gives money 30. Each case then overrides a
// single column.
QSqlRecord soundItem(qint64 id, const QString& name) {
    return itemRecord({{u"F_ID"_s, id}, {u"FoodName"_s, name}, {u"F_Price"_s, u"15"_s},
                       {u"F_Quantity"_s, 2.0}, {u"F_Money"_s, 30.0}, {u"F_IfPackChild"_s, 0},
                       {u"F_SettleFlag"_s, u"1"_s}});
}

}  // namespace

// Each row names the column at fault and the value as read; a sound row reads whole.
TEST(BadRows, TheFirstColumnAtFaultIsNamedWithItsValue) {
    // Infinity reads back as "inf", which is the text the first case expects.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QString column;
        QVariant value;
        QString named;  // empty: the row is sound
        QString shown;
    };
    // The expected value text comes from QVariant::toString, so it matches however Qt formats the
    // double. A bad F_Money is reported under the product expression, not its own name. 99999999.0
    // marks a large value still in range, and a null quantity counts as sound.
    const QList<Case> cases = {
        {"quantity inf", u"F_Quantity"_s, inf, u"F_Quantity"_s, u"inf"_s},
        {"price beyond range", u"F_Price"_s, 1e300, u"F_Price"_s, QVariant(1e300).toString()},
        {"product beyond range", u"F_Money"_s, -1e20, u"F_Price*F_Quantity*F_DisRate"_s,
         QVariant(-1e20).toString()},
        {"flag not a number", u"F_IfPackChild"_s, u"x"_s, u"F_IfPackChild"_s, u"x"_s},
        {"large but in range", u"F_Price"_s, 99999999.0, QString(), QString()},
        {"quantity null", u"F_Quantity"_s, QVariant(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSqlRecord record = soundItem(12, u"百威啤酒"_s);
        record.setValue(c.column, c.value);
        // For a sound row FindBadValue and GroupItem::fromRecord must agree, so the second must
        // not throw.
        const std::optional<BadRow> bad = FindBadValue(record);
        if (c.named.isEmpty()) {
            EXPECT_FALSE(bad.has_value());
            EXPECT_NO_THROW(GroupItem::fromRecord(record));
            continue;
        }
        ASSERT_TRUE(bad.has_value());
        EXPECT_EQ(bad->F_ID, 12);
        EXPECT_EQ(bad->item, u"百威啤酒"_s);
        EXPECT_EQ(bad->column, c.named);
        EXPECT_EQ(bad->value, c.shown);
        // The report line is built from id, item name, column and value, in that order.
        EXPECT_EQ(BadRowText(*bad), u"点单项目 12 (百威啤酒) "_s + c.named + u'=' + c.shown + u" 超出范围"_s);
    }
}

TEST(BadRows, SortingKeepsTheSoundRowsInOrderAndTheBadOnesApart) {
    QSqlRecord bad = soundItem(2, u"果盘"_s);
    bad.setValue(u"F_Quantity"_s, std::numeric_limits<double>::infinity());
    // Row 2 goes to the bad list, and rows 1 and 3 keep their input order with no gap.
    const ReadItemRows rows = SortItemRows({soundItem(1, u"百威啤酒"_s), bad, soundItem(3, u"绿茶"_s)});
    ASSERT_EQ(rows.items.size(), 2);
    EXPECT_EQ(rows.items[0].F_ID, 1);
    EXPECT_EQ(rows.items[1].F_ID, 3);
    ASSERT_EQ(rows.bad.size(), 1);
    EXPECT_EQ(rows.bad[0].F_ID, 2);
}

// A bad row is passed over for a minute and then read again; it is reported once for as
// long as its value stays the same, and again when it changes; it leaves the shelf when it
// reads sound, or when it is not seen again for a minute after its own.
TEST(BadRows, ShelfPassesOverForAMinuteAndReportsEachValueOnce) {
    BadRowShelf shelf;
    const QDateTime t0(QDate(2026, 3, 14), QTime(20, 30));
    const BadRow row{7, u"果盘"_s, u"F_Quantity"_s, u"inf"_s};
    const BadRow other{9, u"绿茶"_s, u"F_Price"_s, u"1e+300"_s};
    // note returns only rows reported for the first time, so the first sighting comes back.
    EXPECT_EQ(shelf.note({row}, t0), QList<BadRow>{row});
    // At 59 s the row is still inside its minute and is passed over.
    EXPECT_EQ(shelf.setAside(t0.addSecs(59)), QList<qint64>{7});
    const QString said = u"点单项目 7 (果盘) F_Quantity=inf 超出范围, 已单独搁置"_s;
    EXPECT_EQ(shelf.text(), said);
    // Its minute is over: read again, still said until then.
    EXPECT_TRUE(shelf.setAside(t0.addSecs(60)).isEmpty());
    EXPECT_EQ(shelf.text(), said);
    // Still bad: passed over again, not reported again.
    EXPECT_TRUE(shelf.note({row}, t0.addSecs(61)).isEmpty());
    EXPECT_EQ(shelf.setAside(t0.addSecs(62)), QList<qint64>{7});
    BadRow changed = row;
    changed.value = u"-inf"_s;
    // The changed value "-inf" counts as new, so it is reported with the new row 9 in input order.
    EXPECT_EQ(shelf.note({changed, other}, t0.addSecs(63)), (QList<BadRow>{changed, other}));
    EXPECT_EQ(shelf.setAside(t0.addSecs(64)), (QList<qint64>{7, 9}));
    // Mended: reads sound and leaves.
    shelf.forget({7, 8});
    EXPECT_EQ(shelf.setAside(t0.addSecs(65)), QList<qint64>{9});
    EXPECT_EQ(shelf.text(), u"点单项目 9 (绿茶) F_Price=1e+300 超出范围, 已单独搁置"_s);
    // Gone from the pending work: not seen for a minute after its own, it leaves too.
    EXPECT_TRUE(shelf.setAside(t0.addSecs(63 + 120)).isEmpty());
    EXPECT_TRUE(shelf.text().isEmpty());
}

TEST(StallReasons, OneSentencePerCauseInAFixedOrder) {
    StallReasons reasons;
    EXPECT_TRUE(reasons.isEmpty());
    // set returns true only when the list changes.
    EXPECT_TRUE(reasons.set(StallReasons::Cause::Runner, u"传菜卡被拒: 刷卡无效"_s));
    EXPECT_TRUE(reasons.set(StallReasons::Cause::Database, u"数据库忙, 稍后重试"_s));
    EXPECT_FALSE(reasons.set(StallReasons::Cause::Database, u"数据库忙, 稍后重试"_s));
    // Order follows the cause, not the call: Database is listed before Runner though it was set
    // later.
    EXPECT_EQ(reasons.list(), (QStringList{u"数据库忙, 稍后重试"_s, u"传菜卡被拒: 刷卡无效"_s}));
    EXPECT_EQ(reasons.joined(), u"数据库忙, 稍后重试；传菜卡被拒: 刷卡无效"_s);
    // Empty text clears a cause, which counts as a change. Clearing an absent cause at the next
    // step does not.
    EXPECT_TRUE(reasons.set(StallReasons::Cause::Database, QString()));
    EXPECT_EQ(reasons.list(), QStringList{u"传菜卡被拒: 刷卡无效"_s});
    EXPECT_FALSE(reasons.set(StallReasons::Cause::SetAside, QString()));
}

// A journal that cannot be read is renamed aside, never deleted, and what can still be
// read of its item numbers is kept; the next entry starts a new file.
TEST(MarkJournalDamage, AnUnreadableJournalIsKeptAsideWithTheItemsStillLegible) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<qint64> legible;
    };
    // Item numbers are recovered from truncated or broken JSON. Pure garbage yields none.
    const QList<Case> cases = {
        {"cut short", R"({"format":1,"unmarked":[{"key":"G:5","items":["101","102"],"room":"V0)", {101, 102}},
        {"garbage", "\x01\x02not json", {}},
        {"two entries, broken in the middle",
         R"({"unmarked":[{"items":["7"]},{"items":["8","9"]} xx)", {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"servora-unmarked-01.json"_s);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const QDateTime now(QDate(2026, 3, 14), QTime(20, 31, 5));
        MarkJournal journal(path, now);
        EXPECT_TRUE(journal.isEmpty());
        // The aside name appends the time passed to the constructor as yyyyMMdd-HHmmss.
        const QString aside = path + u".corrupt-20260314-203105"_s;
        EXPECT_EQ(journal.keptAside(), aside);
        EXPECT_EQ(journal.suspectItems(), c.legible);
        EXPECT_TRUE(journal.loadError().contains(u"出品记录文件已损坏"_s)) << journal.loadError().toStdString();
        EXPECT_TRUE(journal.loadError().contains(aside));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The bytes are unchanged, so the file was renamed, not rewritten.
        EXPECT_EQ(kept.readAll(), c.bytes);
        // New entries go to a new file; clearing it leaves the damaged one alone.
        journal.add(PendingMark{u"G:6"_s, u"6"_s, u"V01"_s, u"3"_s, u"01"_s, {}, {}, {201}});
        // Reopening the same path sees only the new entry, not the damaged content.
        EXPECT_EQ(MarkJournal(path).entries().size(), 1);
        journal.remove(u"G:6"_s);
        // Removing the only entry deletes the new file, while the renamed one stays.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(QFile::exists(aside));
    }
}

TEST(StateFolder, EachUnusableFolderIsSaidInWords) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"plain-file"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString readOnly = dir.filePath(u"read-only"_s);
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Dropping owner write makes the folder unwritable, except for root.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case {
        const char* name;
        QString folder;
        bool create;
        QString says;  // empty: usable
    };
    // With create set, missing nested folders are made. A path under a plain file cannot be made
    // and reads as missing. Every problem text also says tickets still print.
    const QList<Case> cases = {
        {"usable", dir.path(), false, QString()},
        {"missing", dir.filePath(u"missing"_s), false, u"不存在"_s},
        {"missing, made by the station", dir.filePath(u"made/here"_s), true, QString()},
        {"a file", file, false, u"不是文件夹"_s},
        {"a file under it", file + u"/state"_s, true, u"不存在"_s},
        {"not set", QString(), false, u"没有设置出品记录文件夹"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = StateFolderProblem(c.folder, c.create);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.contains(c.says)) << problem.toStdString();
            EXPECT_TRUE(problem.contains(u"出品单照常打印"_s)) << problem.toStdString();
        }
    }
    // root writes anywhere: the read-only case only means something for other users.
    if (::geteuid() != 0) {
        EXPECT_TRUE(StateFolderProblem(readOnly).contains(u"无法写入"_s));
    } else {
        GTEST_LOG_(INFO) << "running as root: the read-only folder case cannot fail here";
    }
    // Write permission is restored so QTemporaryDir can delete the folder.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Which print points would print the same orders.
TEST(PrintPointOverlap, SharedNumbersAndMissingNumbersInOneModeAreNamed) {
    const QString printed = u"F_IfPrinted"_s;
    struct Case {
        const char* name;
        QList<PrintPointPrinters> points;
        QString only;
        QStringList warnings;
    };
    // Only points in the F_IfPrinted mode are compared. A point with no numbers overlaps with
    // every one of them. Shared numbers are named sorted, so 13, 12 reads 12, 13. With only set to
    // "03", the clash between 01 and 02 is not the station's own and gives no warning.
    const QList<Case> cases = {
        {"own numbers each",
         {{u"01"_s, u"吧台"_s, {u"11"_s, u"12"_s}, printed}, {u"02"_s, u"厨房"_s, {u"31"_s}, printed}},
         {},
         {}},
        {"one without numbers",
         {{u"01"_s, u"吧台"_s, {u"11"_s}, printed}, {u"02"_s, u"厨房"_s, {u"31"_s}, printed},
          {u"03"_s, u"二楼吧台"_s, {}, printed}},
         {},
         {u"出品点 03 二楼吧台 没有设置打印机编号, 会打印所有打印机的出品单, 与出品点 01, 02 重复出品"_s}},
        {"shared numbers",
         {{u"01"_s, u"吧台"_s, {u"11"_s, u"12"_s, u"13"_s}, printed},
          {u"03"_s, u"二楼吧台"_s, {u"13"_s, u"12"_s}, printed}},
         {},
         {u"出品点 01 吧台 与 出品点 03 二楼吧台 共用打印机编号 12, 13, 两处会打印同一出品单"_s}},
        {"shared numbers, other modes",
         {{u"01"_s, u"吧台"_s, {u"11"_s}, printed}, {u"05"_s, u"混合"_s, {u"11"_s}, u"F_MixPrint"_s},
          {u"06"_s, u"传菜"_s, {}, QString()}},
         {},
         {}},
        {"only the station's own",
         {{u"01"_s, u"吧台"_s, {u"11"_s}, printed}, {u"02"_s, u"厨房"_s, {u"11"_s}, printed},
          {u"03"_s, u"二楼吧台"_s, {u"21"_s}, printed}},
         u"03"_s,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintPointOverlapWarnings(c.points, c.only), c.warnings);
    }
}
