/*
 * Checks the GBK conversions both ways, and that reading a fixed-width byte field stops at its
 * first zero byte, or takes the whole field when there is none.
 */
#include <gtest/gtest.h>

#include "platform/core/gbk.h"

using namespace Qt::StringLiterals;

TEST(Gbk, RoundTripsChineseText) {
    const QString text = u"出品管理 啤酒x2"_s;
    const QByteArray bytes = servora::toGbk(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\xB3\xF6\xC6\xB7"));  // 出品 in code page 936
    EXPECT_EQ(servora::fromGbk(bytes), text);
}

TEST(Gbk, FieldTextEndsAtTheFirstZeroByte) {
    QByteArray field(20, '\0');
    field.replace(0, 4, servora::toGbk(u"酒吧"_s));
    field[10] = 'x';
    EXPECT_EQ(servora::fromGbkField(field), u"酒吧"_s);
    EXPECT_EQ(servora::fromGbkField(QByteArray("full")), u"full"_s);
}
