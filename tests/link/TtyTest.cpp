/*
 * Checks that tty::ParityFlags accepts the parity numbers 0 to 3, each with its own flag word, and
 * refuses 4 and -1.
 */
#include "link/Tty.h"

#include <gtest/gtest.h>

namespace
{

TEST(TtyTest, ParityFlagsForEachValue)
{
    const struct {
        int parity;
        tcflag_t flags;
    } cases[] = {
        { 0, 0 },
        { 1, PARENB | PARODD },
        { 2, PARENB },
        { 3, PARENB | PARODD | CMSPAR },
    };
    for (const auto& c : cases) {
        // Starting from every bit set shows that a success replaces the whole word instead of
        // adding bits to it.
        tcflag_t flags = ~tcflag_t(0);
        EXPECT_TRUE(tty::ParityFlags(c.parity, flags)) << c.parity;
        EXPECT_EQ(flags, c.flags) << c.parity;
    }
    tcflag_t flags = 0;
    EXPECT_FALSE(tty::ParityFlags(4, flags));
    EXPECT_FALSE(tty::ParityFlags(-1, flags));
}

} // namespace
