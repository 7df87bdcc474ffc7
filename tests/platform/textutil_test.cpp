/*
 * Checks the small text helpers: rounding where halves go up toward positive infinity, splitting
 * that keeps empty pieces, cutting by GBK byte count without splitting a character, and replacing
 * only the first match.
 */
#include <gtest/gtest.h>

#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;
using namespace servora;

TEST(RoundHalfUp, RoundsHalvesUpOnBothSides) {
    struct Case { double in; int out; };
    // Halves go toward positive infinity, so -2.5 gives -2 and -0.5 gives 0, not the value away
    // from zero.
    const Case cases[] = {{2.49, 2}, {2.5, 3}, {-2.5, -2}, {-2.49, -2}, {-2.51, -2},
                          {0.0, 0},  {7.0, 7}, {199.5, 200}, {-0.5, 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.in), c.out) << c.in;
}

TEST(SplitString, SplitsAtEverySeparator) {
    const QChar cr(13);
    EXPECT_TRUE(SplitString(QString(), cr).isEmpty());
    EXPECT_EQ(SplitString(u"a\rb"_s, cr), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(SplitString(u"secret"_s, cr), (QStringList{u"secret"_s}));
    // A trailing separator adds a final empty piece, and two separators alone give three; only a
    // null string gives an empty list.
    EXPECT_EQ(SplitString(u"a\r"_s, cr), (QStringList{u"a"_s, QString()}));
    EXPECT_EQ(SplitString(u"\r\r"_s, cr), (QStringList{QString(), QString(), QString()}));
}

TEST(TextHelpers, LeftRightCountGbkBytesWithoutSplittingCharacters) {
    EXPECT_EQ(LeftStr(u"abcdef"_s, 3), u"abc"_s);
    EXPECT_EQ(LeftStr(u"ab"_s, 5), u"ab"_s);
    // A limit that would end halfway through a two-byte character stops before that character.
    EXPECT_EQ(LeftStr(u"啤酒ab"_s, 3), u"啤"_s);  // 2 + 2 bytes: the second would be cut
    EXPECT_EQ(LeftStr(u"啤酒ab"_s, 5), u"啤酒a"_s);
    EXPECT_EQ(RightStr(u"abcdef"_s, 2), u"ef"_s);
    // Four bytes from the right take exactly the two Chinese characters, two bytes each.
    EXPECT_EQ(RightStr(u"ab啤酒"_s, 4), u"啤酒"_s);
    EXPECT_EQ(RightStr(u"ab"_s, 9), u"ab"_s);
}

TEST(TextHelpers, ReplaceFirstReplacesOnlyTheFirst) {
    EXPECT_EQ(ReplaceFirst(u"a-b-c"_s, u"-"_s, u"+"_s), u"a+b-c"_s);
    EXPECT_EQ(ReplaceFirst(u"abc"_s, u"x"_s, u"y"_s), u"abc"_s);
    EXPECT_EQ(ReplaceFirst(u"abc"_s, u"abc"_s, QString()), QString());
}
