#include "link/Redact.h"

#include <gtest/gtest.h>

namespace
{

TEST(RedactTest, PasswordCommandValueIsMaskedAndTheRestKept)
{
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        { "%PW123456\r", "%PW******\r" },
        { "%pw654321\r", "%pw******\r" },
        { "%PW 123456\r\n", "%PW ******\r\n" },
        { "%PW\r", "%PW\r" },
        { "%PW1\r%PW22\r", "%PW******\r%PW******\r" },
        { "%DUMPS\r", "%DUMPS\r" },
        { "123456", "123456" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedactForDisplay(c.line), QByteArray(c.shown)) << c.line;
}

TEST(RedactTest, AddedWordsAreMaskedToo)
{
    // The table is global: a fresh word for each run keeps repeated runs honest.
    static int run = 0;
    const QByteArray word = "T" + QByteArray::number(++run) + "PWD";
    EXPECT_EQ(RedactForDisplay("%" + word + " abc,def\r"), "%" + word + " abc,def\r");
    AddRedactedWord("%" + word);
    AddRedactedWord("$" + word);
    EXPECT_EQ(RedactForDisplay("%" + word + " abc,def\r"), "%" + word + " ******\r");
    EXPECT_EQ(RedactForDisplay("$" + word + " abc"), "$" + word + " ******");
    EXPECT_EQ(RedactForDisplay("%PW1\r"), "%PW******\r");
}

} // namespace
