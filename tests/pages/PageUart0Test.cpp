// The COM0 page: the two answers, the block with and without a parity, its waits, and
// the script block that every saved script carries from the values last read.
#include "pages/basic/PageUart0.h"

#include "PageTest.h"

#include <QComboBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageUart0;

namespace
{

struct Uart0Page : pagetest::OnLink<CPageUart0> {
};

} // namespace

TEST_F(Uart0Page, AnswersFillTheSpeedAndTheParity)
{
    EXPECT_EQ(page.ComboGetCount(P::kComboParity), 5);
    EXPECT_EQ(page.ComboGetLBText(P::kComboParity, 4), "Space");
    struct Case {
        const char* line;
        const char* baud;
        int parity;
    };
    const Case cases[] = {
        { "$BPS 115200", "115200", -1 },
        { "$PARITY 2", "115200", 2 },
        { "$PARITY 5", "115200", -1 }, // no such item
        { "$PARITY 4", "115200", 4 },
        { "$PARITY", "115200", 0 }, // short line: no digits read as 0
        { "$BPS 9600 8N1", "9600 8N1", 0 }, // the rest of the line, unchanged
        { "$BPS", "", 0 },
        // "$BPS" is tested first: a line holding both only sets the speed
        { "$BPS 4800 $PARITY 1", "4800 $PARITY 1", 0 },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(page.GetDlgItemText(P::kEditBaud), c.baud) << c.line;
        EXPECT_EQ(page.ComboGetCurSel(P::kComboParity), c.parity) << c.line;
    }
}

TEST_F(Uart0Page, SaveSendsTheFramedBlockAndReloadWaitsForItsDump)
{
    page.ParseLine("$BPS 19200");
    page.ParseLine("$PARITY 1");
    page.OnSave();
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 3000 %STARTCMD\\r", "send 3000 %UP1\\r", "send 3000 %UB19200\\r", "send 3000 %COMMITCMD\\r",
            "send 3000 %DUMP_SYS\\r"));
    EXPECT_EQ(page.GetDlgItemText(P::kEditBaud), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kComboParity), -1);
}

TEST_F(Uart0Page, ScriptBeforeAnyReadHasNoParityAndAnEmptySpeed)
{
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageUart0/script-unread.txt"));
    page.ParseLine("$PARITY 2");
    page.ParseLine("$BPS 9600");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageUart0/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(Uart0Page, SaveWhileAnotherOperationHoldsTheDeviceSendsNothing)
{
    DeviceTransaction other(&link);
    ASSERT_TRUE(other);
    page.OnSave();
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(link.refused, 1);
}
