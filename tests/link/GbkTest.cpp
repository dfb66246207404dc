/*
 * Checks the gbk conversion pair. Text survives a round trip, a few known byte sequences map both
 * ways, and any character or byte with no mapping turns into a single '?'.
 */
#include "link/Gbk.h"

#include <gtest/gtest.h>

namespace
{

TEST(GbkTest, RoundTripsChineseAndAscii)
{
    const QString texts[] = {
        QString(),
        "plain ASCII 0123 ~!@#",
        QString::fromUtf8("中文测试：温度报警，湿度≥80％"),
        QString::fromUtf8("混合 mixed 文本 €"),
    };
    for (const QString& text : texts)
        EXPECT_EQ(gbk::toUnicode(gbk::fromUnicode(text)), text) << text.toStdString();
}

TEST(GbkTest, KnownBytes)
{
    EXPECT_EQ(gbk::fromUnicode(QString::fromUtf8("中文")), QByteArray("\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(gbk::toUnicode("\xB2\xFA\xC6\xB7"), QString::fromUtf8("产品"));
}

TEST(GbkTest, UnmappableBecomesQuestionMark)
{
    // One '?' per character: a surrogate pair is one character, a lone surrogate one too.
    EXPECT_EQ(gbk::fromUnicode(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(gbk::fromUnicode(u"a\xD800"
                               "b"),
        QByteArray("a?b"));
    EXPECT_EQ(gbk::fromUnicode(QString::fromUtf8("x\u0E01y中")), QByteArray("x?y\xD6\xD0")); // Thai
}

TEST(GbkTest, BrokenBytesBecomeQuestionMarks)
{
    EXPECT_EQ(gbk::toUnicode("a\xFF"
                             "b"),
        QString("a?b"));
    EXPECT_EQ(gbk::toUnicode("ab\xD6"), QString("ab?")); // a lead byte cut off at the end
    // The array is built with an explicit length of 3, so the NUL is a real byte in the middle; it
    // comes back as a character and does not end the text.
    EXPECT_EQ(gbk::toUnicode(QByteArray("a\0b", 3)), QString(QByteArray("a\0b", 3)));
}

} // namespace
