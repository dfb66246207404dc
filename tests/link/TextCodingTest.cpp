#include "link/TextCoding.h"

#include "link/Gbk.h"

#include <QString>
#include <gtest/gtest.h>

namespace
{

QByteArray ucsToText(QByteArray hex)
{
    UcsHexToText(hex);
    return hex;
}

QByteArray textToUcs(QByteArray text, int flag = 0)
{
    TextToUcsHex(text, flag);
    return text;
}

TEST(TextCodingTest, UcsHexToText)
{
    const struct {
        QByteArray hex;
        QByteArray text;
    } cases[] = {
        { "00410042", "AB" }, { "0041004", "A" }, // a partial group is ignored
        { "004", "" }, { "", "" }, { "004100004E2D", "A" }, // ends at the unit 0000
        { "4E2D6587", "\xD6\xD0\xCE\xC4" }, // two Chinese characters, in GBK
        { "00e9", gbk::fromUnicode(u"\u00F9") }, // lower-case e counts 15
        { "00zz", "?" }, // non-digits count 15: 00FF is not in GBK
        { "D83DDE00", "?" }, // a character GBK lacks becomes '?'
        { "0041\0"
          "0042",
            "A" }, // the text ends at a NUL byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(ucsToText(c.hex), c.text) << c.hex.constData();
}

TEST(TextCodingTest, UcsHexToTextKeepsLongTexts)
{
    // 100 Chinese characters come back whole (200 GBK bytes), so a long text is never
    // sent back to the device cut short.
    QByteArray hex;
    for (int i = 0; i < 100; ++i)
        hex += "4E2D";
    const QByteArray text = ucsToText(hex);
    EXPECT_EQ(text.size(), 200);
    EXPECT_EQ(gbk::toUnicode(text), QString(100, QChar(0x4E2D)));
}

TEST(TextCodingTest, TextToUcsHex)
{
    const struct {
        QByteArray text;
        int flag;
        QByteArray hex;
    } cases[] = {
        { "A1", 0, "00410031" }, { "", 0, "" }, { "\xD6\xD0\xCE\xC4", 0, "4E2D6587" },
        { "it's", 0, "0069007400270073" }, { "it's", 1, "0069007400010073" }, // the flag sends an apostrophe as 0001
        { "a\0b", 0, "0061" }, { "\xFF", 0, "003F" }, // a byte that is not GBK goes out as '?'
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToUcs(c.text, c.flag), c.hex) << c.text.constData();
}

TEST(TextCodingTest, TextToUcsHexTakesAtMost512Units)
{
    const QByteArray hex = textToUcs(QByteArray(600, 'x'));
    EXPECT_EQ(hex.size(), 512 * 4);
    EXPECT_EQ(ucsToText(hex), QByteArray(512, 'x'));
}

TEST(TextCodingTest, UcsRoundTripOfChineseText)
{
    const QString original = QString::fromUtf8("报警 输入1：门磁，温度≥30℃");
    QByteArray text = gbk::fromUnicode(original);
    TextToUcsHex(text);
    UcsHexToText(text);
    EXPECT_EQ(gbk::toUnicode(text), original);
}

TEST(TextCodingTest, ByteToHex)
{
    const struct {
        int value;
        const char* hex;
    } cases[] = { { 0, "00" }, { 5, "05" }, { 10, "0A" }, { 0xAB, "AB" }, { 0x100, "100" }, { 0x4E2D, "4E2D" } };
    for (const auto& c : cases)
        EXPECT_EQ(ByteToHex(c.value), QByteArray(c.hex)) << c.value;
}

TEST(TextCodingTest, SplitFields4)
{
    const struct {
        QByteArray text;
        QByteArray f[4];
    } cases[] = {
        { "12,34 56", { "12", "34", "56", "" } },
        { "12, 34", { "12", "", "34", "" } }, // every separator counts
        { ",a", { "", "a", "", "" } }, // a leading separator leaves the first field empty
        { "", { "", "", "", "" } },
        { "a b c d e f", { "a", "b", "c", "d" } }, // characters after the last field are ignored
        { "a\tb\r\n c", { "a\tb\r\n", "c", "", "" } }, // tab, CR and LF are ordinary characters
        { "a\0b c", { "a", "", "", "" } },
    };
    for (const auto& c : cases) {
        QByteArray f1 = "old", f2 = "old", f3 = "old", f4 = "old";
        SplitFields4(c.text, f1, 32, f2, 32, f3, 32, f4, 32);
        EXPECT_EQ(f1, c.f[0]) << c.text.constData();
        EXPECT_EQ(f2, c.f[1]) << c.text.constData();
        EXPECT_EQ(f3, c.f[2]) << c.text.constData();
        EXPECT_EQ(f4, c.f[3]) << c.text.constData();
    }
}

TEST(TextCodingTest, SplittersKeepAtMostSizeMinusOneBytes)
{
    QByteArray f1, f2, f3, f4;
    SplitFields4(QByteArray(40, 'a') + " " + QByteArray(200, 'b') + " xyz", f1, 32, f2, 128, f3, 1, f4, 0);
    EXPECT_EQ(f1, QByteArray(31, 'a'));
    EXPECT_EQ(f2, QByteArray(127, 'b'));
    EXPECT_EQ(f3, QByteArray()); // a one-byte buffer holds only its NUL
    EXPECT_EQ(f4, QByteArray());
}

TEST(TextCodingTest, SplitterFamily)
{
    QByteArray f[11];
    SplitFields5("1 2 3 4 5 6", f[0], 64, f[1], 64, f[2], 64, f[3], 64, f[4], 64);
    EXPECT_EQ(f[4], "5");
    SplitFields6("1,2,3,4,5,6,7", f[0], 32, f[1], 32, f[2], 32, f[3], 32, f[4], 32, f[5], 32);
    EXPECT_EQ(f[5], "6");
    SplitFields7("1 2 3 4 5 6 7 8", f[0], 32, f[1], 32, f[2], 32, f[3], 32, f[4], 32, f[5], 32, f[6], 32);
    EXPECT_EQ(f[6], "7");
    SplitFields11("0,1,2,3,4,5,6,7,8,9,10,11", f[0], 32, f[1], 32, f[2], 32, f[3], 32, f[4], 32, f[5], 32, f[6], 32,
        f[7], 32, f[8], 32, f[9], 32, f[10], 32);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(f[i], QByteArray::number(i));
    // Only the comma separates: a blank before it stays inside the field.
    SplitCommaFields5("ab ,c d,,e", f[0], 32, f[1], 128, f[2], 32, f[3], 32, f[4], 32);
    EXPECT_EQ(f[0], "ab ");
    EXPECT_EQ(f[1], "c d");
    EXPECT_EQ(f[2], "");
    EXPECT_EQ(f[3], "e");
    EXPECT_EQ(f[4], "");
}

TEST(TextCodingTest, HexReaders)
{
    EXPECT_EQ(HexToByte("zz"), 0);
    EXPECT_EQ(HexToByte("a5"), 0xA5);
    EXPECT_EQ(HexToByte("A5"), 0xA5);
    EXPECT_EQ(HexToWord("1F"), 0x1F);
    EXPECT_EQ(HexToWord("1F2E"), 0x1F2E);
    EXPECT_EQ(HexToWord("1f2e"), 0x1F2E);
    EXPECT_EQ(HexToDword("0001FFFF"), 0x1FFFFu);
    EXPECT_EQ(HexToDword("deadBEEF"), 0xDEADBEEFu);
    EXPECT_EQ(HexToMask("00FF"), 0xFFu); // 16-bit read
    EXPECT_EQ(HexToMask("0102A0FF"), 0x102A0FFu); // 32-bit read
    EXPECT_EQ(HexToMask("FFFFFFFF"), 0xFFFFFFFFu);
}

TEST(TextCodingTest, HexReadersOnShortTexts)
{
    // Missing characters read as the digit 0; nothing is read past the text.
    const struct {
        QByteArray text;
        quint32 byte, word, dword, mask;
    } cases[] = {
        { "", 0, 0, 0, 0 },
        { "A", 0xA0, 0xA0, 0xA00000, 0xA00000 },
        { "1F", 0x1F, 0x1F, 0x1F0000, 0x1F0000 },
        { "123", 0x12, 0x1230, 0x12300000, 0x12300000 },
        { "1234", 0x12, 0x1234, 0x12340000, 0x1234 },
        { "12345", 0x12, 0x1234, 0x12340050, 0x12340050 }, // the fifth character alone: an 8-bit low word
        { "1234567", 0x12, 0x1234, 0x12345670, 0x12345670 },
        { QByteArray("12\0"
                     "34",
              5),
            0x12, 0x12, 0x120000, 0x120000 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToByte(c.text), c.byte) << c.text.constData();
        EXPECT_EQ(HexToWord(c.text), c.word) << c.text.constData();
        EXPECT_EQ(HexToDword(c.text), c.dword) << c.text.constData();
        EXPECT_EQ(HexToMask(c.text), c.mask) << c.text.constData();
    }
}

TEST(TextCodingTest, CharacterTests)
{
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits(" 12"));
    EXPECT_TRUE(IsHexString("", 0));
    EXPECT_TRUE(IsHexString("09afAF", 6));
    EXPECT_FALSE(IsHexString("09ag", 4));
    EXPECT_TRUE(IsHexString("09ag", 3)); // only the first length characters count
    EXPECT_FALSE(IsHexString("ab", 4)); // a short text is not read past its end
}

TEST(TextCodingTest, ParseIndexValue)
{
    const struct {
        QByteArray text;
        int index, value;
    } cases[] = {
        { "3 250", 3, 250 },
        { "12,-5", 12, -5 },
        { "7", 7, 0 },
        { "x9", 0, 9 },
        { "", 0, 0 },
        { "4:  +17abc", 4, 17 },
        { "5  9", 5, 9 }, // one separator is skipped, the next blank as white space
        { "5,,9", 5, 0 }, // ...but a second comma is not a number
        { "1234567890 5", 1234567890, 0 }, // ten digits leave the value 0
        { "9999999999", 2147483647, 0 }, // an index too large for int is clamped
        { "2 99999999999", 2, 2147483647 },
    };
    for (const auto& c : cases) {
        int value = -1;
        EXPECT_EQ(ParseIndexValue(c.text, value), c.index) << c.text.constData();
        EXPECT_EQ(value, c.value) << c.text.constData();
    }
}

} // namespace
