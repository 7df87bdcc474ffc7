/*
 * Checks AppendErrorLine. Each call adds one line to a file in the given folder named err_
 * followed by the error's date; the line holds the time, a tab, the caption and the message. A
 * folder it cannot write to makes it answer false.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

TEST(ErrorFile, AppendsOneLinePerErrorToTheDaysFile) {
    QTemporaryDir dir;
    const QDateTime t1(QDate(2026, 3, 14), QTime(9, 5, 7));
    ASSERT_TRUE(servora::AppendErrorLine(dir.path(), t1, u"GetPrintGroupID Error:"_s, u"locked"_s));
    // A newline inside the message becomes a space, so each error stays on one line.
    ASSERT_TRUE(servora::AppendErrorLine(dir.path(), t1.addSecs(60), u" FillGrid Error:"_s,
                                         u"line one\nline two"_s));
    QFile file(dir.filePath(u"err_2026-03-14.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text, u"2026-03-14 09:05:07\tGetPrintGroupID Error:locked\n"
                    u"2026-03-14 09:06:07\t FillGrid Error:line one line two\n"_s);
}

TEST(ErrorFile, AnUnwritableFolderAnswersFalse) {
    EXPECT_FALSE(servora::AppendErrorLine(u"/nonexistent/folder"_s, QDateTime::currentDateTime(),
                                          u"x"_s, u"y"_s));
}
