// The digital input priority table page: its two grids, the mask answers with every
// padding rule, the Save block and the script block; and a save that round-trips
// through the simulated device.
#include "pages/io/PagePriotab.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = CPagePriotab;

namespace
{

// Grid 0 is the message list and grid 1 the call list. row() joins columns 1 to 4, writing "-" for
// an empty cell. all() returns 20 strings, the message grid first.
struct PriotabPage : pagetest::OnLink<CPagePriotab> {
    CXListCtrl& grid(int list) { return list == 0 ? *page.m_listSms : *page.m_listRing; }
    QString row(int list, int r)
    {
        QString cells;
        for (int k = 1; k <= 4; ++k)
            cells += grid(list).GetItemText(r, k).isEmpty() ? QStringLiteral("-") : grid(list).GetItemText(r, k);
        return cells;
    }
    QStringList all()
    {
        QStringList rows;
        for (int list = 0; list < 2; ++list)
            for (int r = 0; r < 10; ++r)
                rows << row(list, r);
        return rows;
    }
};

} // namespace

// Each grid has ten rows labelled "CS0" to "CS9", an "Input->" column and four input columns
// headed 0 to 3.
TEST_F(PriotabPage, TwoGridsOfTenPhonesAndFourInputs)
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
    // a click flips a cell; nothing is sent until Save
    grid(1).OnClick(2, 3);
    EXPECT_EQ(row(1, 2), "----"); // an empty cell is not a flag: it stays empty
    // The mask index minus 8 gives the row, so "10" is row 2. Mask 0 marks all four cells "X", and
    // the click on column 3 then flips that one cell to "O".
    page.SetPriorityMask("10 0", 1);
    grid(1).OnClick(2, 3);
    EXPECT_EQ(row(1, 2), "XXOX");
    EXPECT_TRUE(link.log.isEmpty());
}

// Column k shows bit k-1 of the mask. So "08 5" sets row 0 with bits 0 and 2, giving "OXOX", and
// "17 10" sets only bit 4, which matches no column.
TEST_F(PriotabPage, MasksArePaddedToFourOrEightDigitsAndLongerOnesIgnored)
{
    struct Case {
        const char* value; // the text after the key
        int list;
        int row;
        const char* shown;
    };
    const Case cases[] = {
        { "08 5", 0, 0, "OXOX" }, { "17 F", 1, 9, "OOOO" }, { "17 1F", 1, 9, "OOOO" }, // bit 4 is no input
        { "17 10", 1, 9, "XXXX" }, { "09 0008", 0, 1, "XXXO" },
        { "09,00002", 0, 1, "XOXX" }, // five digits: a 32-bit mask
        { "09 1000000C", 0, 1, "XXOO" }, // eight
        { "10 ", 0, 2, "XXXX" }, // an empty mask
        { "10", 1, 2, "XXXX" }, // the line ends before the mask
        { "11 zz3", 0, 3, "OOXX" }, // a non-hex character counts as 0
        { "8 F", 1, 0, "XXXX" }, // index "8 " is 8; the mask starts at byte 3: empty
    };
    // R5 routes to the message grid and R6 to the call grid. Cases run in order on the same page
    // without a reset.
    for (const Case& c : cases) {
        page.OnRoute(c.list == 0 ? RouteRow::R5 : RouteRow::R6, c.value, -1);
        EXPECT_EQ(row(c.list, c.row), c.shown) << c.value;
    }
    // The values below lie outside the accepted forms. They include rows outside 08 to 17,
    // non-digit or signed indexes, too-short lines, a leading blank, and masks of nine digits.
    // Applied to both grids, none may change any cell.
    const QStringList before = all();
    for (const char* value :
        { "07 F", "18 F", "99 F", "x8 F", "", "1", "-9 F", "+9 F", " 9 F", "12 10000000F", "12 0000000FF" }) {
        page.SetPriorityMask(value, 0);
        page.SetPriorityMask(value, 1);
    }
    EXPECT_EQ(all(), before);
}

// The golden file holds the whole save block and the reload that follows it.
TEST_F(PriotabPage, SaveSendsBothGridsThenReloads)
{
    page.SetPriorityMask("08 9", 0); // row 0: "O" in columns 1 and 4 of the message grid
    page.SetPriorityMask("08 0", 1);
    page.SetPriorityMask("17 6", 1);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPagePriotab/save.txt"));
    // the reload blanked the grids before it asked
    EXPECT_EQ(row(0, 0), "----");

    // a save right after a reload sends every mask as zero
    page.OnSave();
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(link.sent.value(r + 1), wire::format("%%DINPRIO=%d,0000,0000\r", r));
}

// The held transaction refuses the save once. Nothing is logged, and unlike a completed save no
// reload blanks the grids.
TEST_F(PriotabPage, ASaveWhileAnotherOperationHoldsTheDeviceSendsNothingAndKeepsTheGrids)
{
    page.SetPriorityMask("08 9", 0); // as if clicked
    const QStringList shown = all();
    link.takeLog();
    DeviceTransaction other(&link, nullptr);
    page.OnSave();
    EXPECT_THAT(link.takeLog(), IsEmpty());
    EXPECT_EQ(link.refused, 1);
    EXPECT_EQ(all(), shown);
}

// The script golden file holds the three parsed masks. ResetControls then empties all 20 rows
// without sending anything.
TEST_F(PriotabPage, ResetBlanksBothGridsAndTheScriptHasTenLines)
{
    page.SetPriorityMask("08 F", 0);
    page.SetPriorityMask("09 3", 1);
    page.SetPriorityMask("17 c", 0);
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPagePriotab/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
    page.ResetControls();
    EXPECT_EQ(all(), QStringList(20, QStringLiteral("----")));
    EXPECT_TRUE(link.log.isEmpty());
}

// The page must be shown, and the event loop run once, before the scroll bar has a range.
TEST_F(PriotabPage, TheFormScrollsAndTheHexReaderTakesEitherCase)
{
    page.Scroller().setup();
    host.resize(300, 200);
    page.resize(300, 200);
    host.show();
    page.show();
    QApplication::processEvents();
    QScrollBar* bar = page.Scroller().bar(Qt::Vertical);
    ASSERT_NE(bar, nullptr);
    // As far as the contents reach, and no farther.
    EXPECT_EQ(bar->maximum(), page.Scroller().content()->height() - page.Scroller().area()->viewport()->height());
    ASSERT_GT(bar->maximum(), 40);
    // The assertion above needs more than 40 pixels of travel, so the ThumbTrack to 40 and the
    // ScrollTo 30 fall inside the range. LineDown at the bottom and LineUp at the top stay clamped
    // to the ends.
    page.OnVScroll(kit::FormScroller::Bottom, 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(page.ScrollPosition(Qt::Vertical, kit::FormScroller::LineDown, 0), bar->maximum());
    page.OnVScroll(kit::FormScroller::Top, 0);
    EXPECT_EQ(page.ScrollPosition(Qt::Vertical, kit::FormScroller::LineUp, 0), bar->minimum());
    EXPECT_EQ(page.ScrollPosition(Qt::Vertical, kit::FormScroller::ThumbTrack, 40), 40);
    page.ScrollTo(Qt::Vertical, 30);
    EXPECT_EQ(bar->value(), 30);
    // HexValue reads upper and lower case alike and returns 0 for anything that is not hex.
    EXPECT_EQ(P::HexValue('a'), 10);
    EXPECT_EQ(P::HexValue('F'), 15);
    EXPECT_EQ(P::HexValue('7'), 7);
    EXPECT_EQ(P::HexValue('g'), 0);
}

namespace
{

// Runs the priority page in the main window against the simulated device. SetUp waits until the
// first full read has filled call-grid row 9, column 3 with "O".
class PriotabOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPagePriotab>(PageId::Priotab);
        startOnSim([this] {
            m_page = static_cast<CPagePriotab*>(m_dlg->Pages().Dialog(PageId::Priotab));
            return m_page && m_page->m_listRing->GetItemText(9, 3) == "O";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int list, int r, int k) const
    {
        return (list == 0 ? m_page->m_listSms : m_page->m_listRing)->GetItemText(r, k);
    }
    CPagePriotab* m_page = nullptr;
};

} // namespace

TEST_F(PriotabOnSim, AFullReadFillsBothGridsAndASaveRoundTrips)
{
    // The first checks match the simulated device's stored masks. The two clicks then flip one
    // cell in each grid before the save.
    EXPECT_EQ(cell(0, 0, 1) + cell(0, 0, 4), "OO");
    EXPECT_EQ(cell(0, 1, 1) + cell(0, 1, 2) + cell(0, 1, 3), "OXO");
    EXPECT_EQ(cell(1, 0, 2) + cell(1, 0, 3), "OX");
    m_page->m_listSms->OnClick(5, 2);
    m_page->m_listRing->OnClick(0, 1);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_PRIOTB"));
    const QList<QByteArray> lines = heard();
    // The 13 lines open with the start command and carry rows 0 to 9 in entries 1 to 10. Entry 11
    // is the commit.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "%STARTCMD");
    EXPECT_EQ(lines[1], "%DINPRIO=0,000f,0002");
    EXPECT_EQ(lines[6], "%DINPRIO=5,0002,0000");
    EXPECT_EQ(lines[11], "%COMMITCMD");
    // The device keys the message mask by index, with row 5 at 5 + 8 = 13. Its stored value 0002
    // is the column-2 cell the click turned on.
    EXPECT_EQ(m_device->storedLine("$PRIODINSMS13"), "$PRIODINSMS13 0002");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(0, 5, 2) == "O"; }));
    EXPECT_EQ(cell(1, 0, 1), "X");
}

// The script is saved through a scripted file dialog. The file's lines end in "\r\r\n", so
// carriage returns are stripped before the '%' command lines are collected.
TEST_F(PriotabOnSim, ASavedScriptExecutedAgainSendsTheSameLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("device.txt"));
    m_prompts.queueSaveFile(path);
    m_dlg->OnSaveScript();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    ASSERT_TRUE(text.contains("\r\r\n//Page digital alarm prio table\r\r\n\r\n%DINPRIO=0,000f,0003\r\r\n"));
    QList<QByteArray> scripted;
    for (QByteArray line : text.split('\n')) {
        line.replace('\r', QByteArray());
        if (line.startsWith('%'))
            scripted << line;
    }
    m_prompts.queueOpenFile(path);
    m_dlg->OnExecuteScript();
    const QList<QByteArray> sent = heard();
    // Entry 0 of what was sent is skipped and at least one more line follows, so the script's
    // lines must appear in order from entry 1 on.
    ASSERT_GE(sent.size(), scripted.size() + 2);
    EXPECT_EQ(sent.mid(1, scripted.size()), scripted);
    EXPECT_THAT(sent, ::testing::Contains(QByteArray("%DINPRIO=9,0008,000c")));
}
