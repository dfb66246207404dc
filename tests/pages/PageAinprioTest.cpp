// The analog alarm priority page: its two grids, the mask answers and their rules, the
// Save block; and a save that round-trips through the simulated device.
#include "pages/sensors/PageAinprio.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageAinprio;

namespace
{

// Fixture on pagetest::OnLink, which supplies the page under test as page and its link; the
// helpers turn grid rows into strings so that a whole row compares in one assertion.
struct AinprioPage : pagetest::OnLink<CPageAinprio> {
    // List 0 is the SMS grid, and any other value picks the ring grid.
    CXListCtrl& grid(int list) { return list == 0 ? *page.m_listSms : *page.m_listRing; }
    // Column 0 holds the row label, so only columns 1 to 4 (channels 0 to 3) go into the string.
    // An empty cell becomes "-", which makes an untouched row "----" and a loaded one something
    // like "OXOX".
    QString row(int list, int r)
    {
        QString cells;
        for (int k = 1; k <= 4; ++k)
            cells += grid(list).GetItemText(r, k).isEmpty() ? QStringLiteral("-") : grid(list).GetItemText(r, k);
        return cells;
    }
    QStringList all()
    {
        // Twenty strings, the ten SMS rows first and then the ten ring rows, taken as a snapshot.
        QStringList rows;
        for (int list = 0; list < 2; ++list)
            for (int r = 0; r < 10; ++r)
                rows << row(list, r);
        return rows;
    }
};

} // namespace

TEST_F(AinprioPage, TwoGridsOfTenPhonesAndFourChannels)
{
    for (int list = 0; list < 2; ++list) {
        ASSERT_EQ(grid(list).GetItemCount(), 10);
        ASSERT_EQ(grid(list).GetColumnCount(), 5);
        EXPECT_EQ(grid(list).GetColumnHeading(0), "Input->");
        EXPECT_EQ(grid(list).GetColumnWidth(0), 60);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(grid(list).GetColumnHeading(k), QString::number(k - 1));
            EXPECT_EQ(grid(list).GetColumnWidth(k), 30);
        }
        EXPECT_EQ(grid(list).GetItemText(0, 0), "CS0");
        EXPECT_EQ(grid(list).GetItemText(9, 0), "CS9");
        EXPECT_EQ(row(list, 0), "----");
    }
    EXPECT_FALSE(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title().isEmpty());
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
    // an empty cell does not toggle; a filled one flips, and nothing is sent
    grid(1).OnClick(2, 3);
    EXPECT_EQ(row(1, 2), "----");
    // Index 10 lands on CS2, and mask 0 shows every channel as X. The second click on column 3
    // then turns channel 2 to O.
    page.ParseLine("$PRIOAINRING10 0");
    grid(1).OnClick(2, 3);
    EXPECT_EQ(row(1, 2), "XXOX");
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(AinprioPage, MasksOfUpToFourDigitsAreRightAlignedAndLongerOnesIgnored)
{
    struct Case {
        const char* line;
        int list;
        int row;
        const char* shown;
    };
    // Lines apply in order. The two-digit index minus 8 picks the row, so 08 is CS0 and 17 is CS9.
    // Column k shows O when bit k-1 of the hex mask is set; for example, 5 is binary 0101, which
    // gives OXOX.
    const Case cases[] = {
        { "$PRIOAINSMS08 5", 0, 0, "OXOX" }, { "$PRIOAINRING12 000A", 1, 4, "XOXO" },
        { "$PRIOAINSMS17 f", 0, 9, "OOOO" }, { "$PRIOAINSMS17 1F", 0, 9, "OOOO" }, // bit 4 names no channel
        { "$PRIOAINRING09 8", 1, 1, "XXXO" }, { "$PRIOAINSMS10 ", 0, 2, "XXXX" }, // an empty mask
        { "$PRIOAINRING10", 1, 2, "XXXX" }, // the line ends before the mask
        { "junk $PRIOAINSMS11 3", 0, 3, "----" }, // offsets count from the line's start: no index there
        { "$PRIOAINSMS11 zz3", 0, 3, "OOXX" }, // a non-hex character counts as 0
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(row(c.list, c.row), c.shown) << c.line;
    }
    const QStringList before = all();
    // Each of these must leave both grids unchanged: indexes outside 08 to 17, masks longer than
    // four digits, a bad or missing index, another prefix, and an empty line.
    for (const char* line : { "$PRIOAINSMS07 F", "$PRIOAINSMS18 F", "$PRIOAINRING99 F", "$PRIOAINSMS0000F",
             "$PRIOAINSMS12 0000F", "$PRIOAINRING12 1000F", "$PRIOAINSMSx8 F", "$PRIOAINSMS", "$PRIODINSMS08 F", "" })
        page.ParseLine(line);
    EXPECT_EQ(all(), before);
}

TEST_F(AinprioPage, SaveSendsTenMaskLinesInABlockThenReloads)
{
    page.ParseLine("$PRIOAINSMS11 3"); // CS3: O, O, X, X
    page.ParseLine("$PRIOAINRING11 0");
    // Mask 9 sets bits 0 and 3, so SMS CS0 reads OXXO. On the next line, ring mask 6 gives CS9
    // XOOX.
    page.ParseLine("$PRIOAINSMS08 9");
    page.ParseLine("$PRIOAINRING17 6");
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageAinprio/save.txt"));
    EXPECT_EQ(row(0, 3), "----"); // the reload blanked the grids before it asked

    // a save right after a reload, before the answers, sends every mask as zero (H1)
    page.OnSave();
    // Entry 0 of sent is the block's opening line, so row r is entry r+1. wire::format turns %%
    // into a single %.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(link.sent.value(r + 1), wire::format("%%AINPRIO=%d,0000,0000\r", r));
}

TEST_F(AinprioPage, ASaveWhileAnotherOperationHoldsTheDeviceSendsOnlyTheReload)
{
    // The other transaction holds the device for the whole test, so the save finds it busy.
    DeviceTransaction other(&link, nullptr);
    page.OnSave();
    EXPECT_THAT(link.takeLog(), ElementsAre("busy", "send 2000 %DUMP_PRIOTB\\r"));
}

TEST_F(AinprioPage, ResetBlanksBothGridsAndSendsNothing)
{
    page.ParseLine("$PRIOAINSMS08 F");
    page.ParseLine("$PRIOAINRING09 3");
    page.ResetControls();
    EXPECT_EQ(all(), QStringList(20, QStringLiteral("----")));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class AinprioOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageAinprio>(PageId::Ainprio);
        // startOnSim waits for this predicate. Ring CS9 channel 3 showing O is taken as the sign
        // that the full read has landed. The pointer stays null if the page was never made.
        startOnSim([this] {
            m_page = static_cast<CPageAinprio*>(m_dlg->Pages().Dialog(PageId::Ainprio));
            return m_page && m_page->m_listRing->GetItemText(9, 4) == "O";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int list, int r, int k) const
    {
        return (list == 0 ? m_page->m_listSms : m_page->m_listRing)->GetItemText(r, k);
    }
    CPageAinprio* m_page = nullptr;
};

} // namespace

TEST_F(AinprioOnSim, AFullReadFillsBothGridsAndASaveRoundTrips)
{
    EXPECT_EQ(cell(0, 0, 1) + cell(0, 0, 4), "OO");
    EXPECT_EQ(cell(0, 1, 1) + cell(0, 1, 2) + cell(0, 1, 3), "OXO");
    EXPECT_EQ(cell(1, 0, 1) + cell(1, 0, 2), "OX");
    // Turns SMS CS5 channel 1 from X to O, later sent as mask 0002. The next line turns ring CS0
    // channel 0 from O to X.
    m_page->m_listSms->OnClick(5, 2);
    m_page->m_listRing->OnClick(0, 1);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_PRIOTB"));
    const QList<QByteArray> lines = heard();
    // The thirteen lines are %STARTCMD, ten mask lines for CS0 to CS9, %COMMITCMD, and the
    // %DUMP_PRIOTB reload.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "%STARTCMD");
    EXPECT_EQ(lines[1], "%AINPRIO=0,000f,0000");
    EXPECT_EQ(lines[6], "%AINPRIO=5,0002,0000");
    EXPECT_EQ(lines[10], "%AINPRIO=9,0002,000a");
    EXPECT_EQ(lines[11], "%COMMITCMD");
    // Row 5 answers under index 13 (5 + 8), and the stored mask keeps its four-digit width.
    EXPECT_EQ(m_device->storedLine("$PRIOAINSMS13"), "$PRIOAINSMS13 0002");
    // The reload blanked the grids, so this waits for the device's answer to refill them.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(0, 5, 2) == "O"; }));
    EXPECT_EQ(cell(1, 0, 1), "X");
}
