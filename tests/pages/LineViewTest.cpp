// Received lines and the numbers read from them: every read past the end of a short line
// gives NUL or an empty text, and numbers never overflow onto a real row.
#include "link/LineView.h"

#include "pages/kit/Readers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

TEST(LineViewTest, ReadsPastTheEndAsNulAndEmpty)
{
    const LineView line("$CS3");
    EXPECT_TRUE(line.has("$CS"));
    EXPECT_EQ(line.at(3), '3');
    EXPECT_EQ(line.at(4), '\0');
    EXPECT_EQ(line.at(5000), '\0');
    EXPECT_EQ(line.at(-1), '\0');
    EXPECT_TRUE(line.from(5).isEmpty());
    EXPECT_TRUE(line.from(4).isEmpty());
    EXPECT_EQ(line.from(1), QByteArrayView("CS3"));
    EXPECT_FALSE(line.isOne(12));
}

TEST(LineViewTest, EndsAtTheFirstNulAndFindsKeysAnywhere)
{
    const char bytes[] = "ab$IMEI\0 123";
    const LineView line(QByteArrayView(bytes, sizeof bytes - 1));
    EXPECT_EQ(line.size(), 7);
    EXPECT_EQ(line.find("$IMEI"), 2);
    EXPECT_FALSE(line.has("123"));
    EXPECT_TRUE(line.from(7).isEmpty());
}

// Key tests skip lines by the byte pairs they hold: they must still agree with a plain
// search, wherever the key sits, on short and long lines and bytes of any value.
TEST(LineViewTest, FindsExactlyWhatAPlainSearchFinds)
{
    std::vector<QByteArray> lines = {
        "$CS0 +8613800000000",
        "$$$CS",
        "xx$M2M_HTTP_URL http://a",
        "CMD OK",
        "ab",
        "a",
        "\xB2\xFA\xC6\xB7\xB0\xE6Ver 1.2",
        "$SMS01 " + QByteArray(6134, 'A'),
        QByteArray(300, '$') + "$IMEI",
    };
    std::uint32_t seed = 1;
    for (int n = 0; n < 300; ++n) {
        QByteArray noise;
        const int size = n < 150 ? n % 40 : 200 + n * 7;
        for (int i = 0; i < size; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Few distinct bytes, so keys made of them occur often.
            noise += "$CS0 AM\xB2"[(seed >> 24) % 8];
        }
        lines.push_back(noise);
    }
    std::vector<QByteArray> keys = { "$CS", "$CSNAME", "CMD OK", "$IMEI", "AAAA", "$SMS01 A", "A$", "0 ", "$$",
        "Ver 1.2", "\xB2\xFA", "ab", "b", "$", "", "AM\xB2$", "S0 AM" };
    for (const QByteArray& line : lines) {
        // every piece of the line is a key it holds
        for (qsizetype at = 0; at + 3 <= line.size() && at < 40; at += 3)
            keys.push_back(line.mid(at, 2 + at % 5));
        const LineView view(line);
        for (const QByteArray& key : keys) {
            const bool expected = QByteArrayView(line).contains(key);
            EXPECT_EQ(view.has(QByteArrayView(key)), expected)
                << line.left(40).toStdString() << " / " << key.toStdString();
            EXPECT_EQ(view.has(key.constData()), expected) << line.left(40).toStdString() << " / " << key.toStdString();
        }
        keys.resize(17);
    }
}

TEST(ReadersTest, LeadingIndexSkipsOneSeparatorAndKeepsLongIndexesApart)
{
    struct Case {
        const char* value;
        bool found;
        qint64 index;
        const char* rest;
    } cases[] = {
        { "3 250", true, 3, "250" },
        { "12,Bob", true, 12, "Bob" },
        { "7", true, 7, "" },
        { "7:", true, 7, "" },
        { "x7 1", false, 0, "" },
        { "", false, 0, "" },
        // eleven digits at most; the twelfth is the separator that is skipped
        { "429496729600 9", true, 42949672960, " 9" },
        { "4294967296 1", true, 4294967296, "1" },
    };
    for (const Case& c : cases) {
        const auto got = kit::leadingIndex(c.value);
        ASSERT_EQ(got.has_value(), c.found) << c.value;
        if (!c.found)
            continue;
        EXPECT_EQ(got->index, c.index) << c.value;
        EXPECT_EQ(got->rest, QByteArrayView(c.rest)) << c.value;
    }
    // 2^32 must not wrap onto row 0
    EXPECT_FALSE(kit::isRow(kit::leadingIndex("4294967296 x")->index, 10));
    EXPECT_TRUE(kit::isRow(9, 10));
    EXPECT_FALSE(kit::isRow(-1, 10));
}

TEST(ReadersTest, NumbersReadLikeTheCReadersWithoutOverflow)
{
    EXPECT_EQ(kit::leadingInt(QByteArrayView("  -15min")), -15);
    EXPECT_EQ(kit::leadingInt(QByteArrayView("abc")), 0);
    EXPECT_EQ(kit::leadingInt(QByteArrayView("99999999999999")), INT_MAX);
    EXPECT_EQ(kit::leadingInt(QStringLiteral("15min")), 15);
    EXPECT_DOUBLE_EQ(kit::leadingDouble(" 2.50kg"), 2.5);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("1e3x"), 1000.0);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("2,5"), 2.0);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("x"), 0.0);
    EXPECT_DOUBLE_EQ(kit::leadingDouble(""), 0.0);
}

// The two decimal rules side by side: the C reader's (blanks and a sign before the
// digits) for values read "as a number", and the digits alone for the device's indexes
// that count only when a digit stands first.
TEST(ReadersTest, LeadingDigitsTakeNoBlankOrSignThatTheNumberReaderTakes)
{
    struct Case {
        const char* text;
        int number; // DecimalValue
        int digits; // LeadingDigitsValue
    };
    const Case cases[] = {
        { "1 1", 1, 1 },
        { " 1 1", 1, 0 },
        { "\t7", 7, 0 },
        { "+9 5", 9, 0 },
        { "-3", -3, 0 },
        { "09", 9, 9 },
        { "12ab", 12, 12 },
        { "x1", 0, 0 },
        { "", 0, 0 },
        { "99999999999999", INT_MAX, INT_MAX },
        { "-99999999999999", INT_MIN, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalValue(c.text), c.number) << '"' << c.text << '"';
        EXPECT_EQ(LeadingDigitsValue(c.text), c.digits) << '"' << c.text << '"';
    }
    // a NUL ends the text as it ends a C text
    EXPECT_EQ(LeadingDigitsValue(QByteArrayView("4\0"
                                                "5",
                  3)),
        4);
}

TEST(ReadersTest, PaddedMasksReadPadsAsLeadingZeros)
{
    EXPECT_EQ(kit::padLeft("1FFFF", 8, 'O'), QByteArray("OOO1FFFF"));
    EXPECT_EQ(kit::padLeft("123456789", 8, 'O'), QByteArray("123456789"));
    EXPECT_EQ(kit::paddedHexMask("1FFFF", 8, 'O'), 0x1FFFFu);
    EXPECT_EQ(kit::paddedHexMask("1", 8, 'O'), 1u);
    EXPECT_EQ(kit::paddedHexMask("", 8, 'O'), 0u);
    EXPECT_EQ(kit::paddedHexMask("5", 4, '0'), 5u);
    EXPECT_EQ(kit::paddedHexMask("abcde", 8, '0'), 0xABCDEu);
}
