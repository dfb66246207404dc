// The output linkage page: the hidden lists behind the cells, the two setters with odd,
// short and out-of-range values, Save's block (the same after a heading-click sort),
// the row editor's three lines, the exclusive boxes, the script block; and a read, a
// save and a reload against the simulated device.
#include "PageTest.h"
#include "SimWindow.h"
#include "pages/io/OutputLinkDlg.h"
#include "pages/io/PageOutputLink.h"
#include "platform/ScriptedPrompts.h"
#include "ui/DataTipListCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollBar>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageCio;

namespace
{

// Fixture for the output linkage page on a logged link. The table has 4 rows. Each row has a
// caption in column 0 and three value columns: alarm action, restore action and source. cells()
// reads only columns 1 to 3, row by row, into 12 strings, so a comparison ignores the fixed
// captions.
struct CioPage : pagetest::OnLink<CPageCio> {
    CDataTipListCtrl& list() { return *page.m_list; }
    QString cell(int r, int c) { return list().GetItemText(r, c); }
    QStringList cells()
    {
        QStringList all;
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c < 4; ++c)
                all << cell(r, c);
        return all;
    }
    // Reads one entry from a hidden list by index. The table cells must show these same texts.
    QString item(int combo, int index) { return page.ComboGetLBText(combo, index); }
    // Each queued handler answers the next modal dialog the page opens, and count() reports how
    // many were opened.
    ScriptedPrompts prompts;
};

} // namespace

// The table shape, the captions and the hidden lists that supply every cell text. Then
// FillLinkCombo is called with a mode it does not fill and with no list.
TEST_F(CioPage, TableHiddenListsAndCaptions)
{
    ASSERT_EQ(list().GetItemCount(), 4);
    ASSERT_EQ(list().GetColumnCount(), 4);
    const int widths[] = { 140, 140, 140, 200 };
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(list().GetColumnWidth(c), widths[c]) << c; // wider only where a text is cut
    EXPECT_EQ(list().GetColumnHeading(3), "Alarm source");
    EXPECT_EQ(cell(2, 0), "Output 2");
    // Row images are fixed when the table is built, and row 3 uses image 0.
    EXPECT_EQ(list().GetItemImage(3), 0);
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Interlock settings");
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");

    // Both action lists hold the same 8 codes. The source list has 16 slots, and slots 8 to 14
    // read "NC".
    ASSERT_EQ(page.ComboGetCount(P::kCboAlarmAction), 8);
    ASSERT_EQ(page.ComboGetCount(P::kCboRestoreAction), 8);
    EXPECT_EQ(item(P::kCboAlarmAction, 0), "00: Open");
    EXPECT_EQ(item(P::kCboRestoreAction, 7), "07: No action");
    ASSERT_EQ(page.ComboGetCount(P::kCboSource), 16);
    const QStringList sources
        = { "00: None", "01: Input 0", "02: Input 1", "03: Input 2", "04: Input 3", "05: Internal temperature",
              "06: Power", "07: Incoming call", "NC", "NC", "NC", "NC", "NC", "NC", "NC", "15: Arming" };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(item(P::kCboSource, i), sources[i]) << i;

    // These controls exist only to hold texts and positions. The table is what the user sees.
    for (int id : { P::kCboAlarmAction, P::kCboRestoreAction, P::kCboSource, P::kChkDisarm, P::kChkUrgent, P::kLabelT1,
             P::kLabelT4 })
        EXPECT_FALSE(page.IsDlgItemVisible(id)) << id;
    // any other mode leaves a list empty; a null list is left alone
    QComboBox other;
    // The seeded item shows that the call clears the list, not just that it adds nothing.
    other.addItem(QStringLiteral("x"));
    FillLinkCombo(2, &other);
    EXPECT_EQ(other.count(), 0);
    // There is no expectation here: the test passes if the call returns without touching anything.
    FillLinkCombo(0, nullptr);
}

TEST_F(CioPage, SettersShowItemTextsAndNeverLeaveTheTable)
{
    // The text is split in two halves: the first four characters set the alarm column of rows 0 to
    // 3, and the last four set the restore column. No letter of "ABCD" picks an item, so every
    // restore cell shows "07: No action".
    page.OnRoute(RouteRow::C63, "0123ABCD", -1);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(r, P::kColAlarm), item(P::kCboAlarmAction, r)) << r;
        EXPECT_EQ(cell(r, P::kColRestore), "07: No action") << r;
    }
    page.SetLinkTypes("76"); // short: the missing characters are no code
    // Row 0 takes '7' and row 1 takes '6'. Row 2 has no character, so it shows "07: No action",
    // the same text a '7' gives.
    EXPECT_EQ(cell(0, P::kColAlarm), "07: No action");
    EXPECT_EQ(cell(1, P::kColAlarm), "06: Link type 6");
    EXPECT_EQ(cell(2, P::kColAlarm), "07: No action");

    // Each case is a "row source" text, the row that changes, and the source text that row must
    // then show.
    struct Case {
        const char* text;
        int row;
        const char* shown;
    };
    const Case cases[] = {
        { "0 15", 0, "15: Arming" }, { "3 9", 3, "NC" }, { "2,05", 2, "05: Internal temperature" },
        { "1 x", 1, "00: None" }, // no number: 0
    };
    for (const Case& c : cases) {
        // The source setter accepts a blank or a comma between the numbers and a leading zero.
        // Index 9 lands on an "NC" slot.
        page.OnRoute(RouteRow::C62, c.text, -1);
        EXPECT_EQ(cell(c.row, P::kColSource), c.shown) << c.text;
    }
    // A snapshot of all 12 values, so the rejected texts below can be shown to change no cell.
    const QStringList before = cells();
    // These are rejected: a source past 15, a negative source, an overflowing number, rows 4 and 9
    // past the last row, a row that is not a number, an empty text, and a row with no source.
    for (const char* text : { "0 16", "0 -1", "2 99999999999", "4 1", "9 2", "x 1", "", "1" })
        page.SetActionSource(text);
    EXPECT_EQ(cells(), before);
}

// Save sends a block that must match the golden file. The table is then blanked by the reload.
// Sorting the display by a heading must not change what is sent.
TEST_F(CioPage, SaveSendsTheTableFramedThenReloadsTheSameAfterASort)
{
    page.SetLinkTypes("11207770");
    for (const char* text : { "0 1", "1 6", "2 9", "3 15" })
        page.SetActionSource(text);
    page.SetDlgItemText(P::kEditPulse, QStringLiteral("30"));
    page.GetDlgItemAs<QAbstractButton>(P::kBtnSave)->click();
    // Lets the click's queued handling and the reload run before the log is read.
    QApplication::processEvents();
    // takeLog returns the log and empties it, so each check sees only its own traffic.
    const QStringList saved = link.takeLog();
    // The lines are joined with '\n' and end with one, matching the layout of the golden file.
    EXPECT_TRUE(testkit::matchesGolden(saved.join('\n').toUtf8() + '\n', "pages/CPageCio/save.txt"));
    EXPECT_EQ(cells(), QStringList(12, QString())); // the reload blanks the table
    EXPECT_EQ(page.GetDlgItemText(P::kEditPulse), "");

    // the same table sorted by its source column (descending) saves the same lines
    page.SetLinkTypes("11207770");
    for (const char* text : { "0 1", "1 6", "2 9", "3 15" })
        page.SetActionSource(text);
    page.SetDlgItemText(P::kEditPulse, QStringLiteral("30"));
    // Two clicks on the source heading give a descending sort. The ASSERT after them proves that
    // the on-screen order differs from the row order, so an equal log below is meaningful.
    list().OnHeaderItemClick(3, 0);
    list().OnHeaderItemClick(3, 0);
    ASSERT_NE(list().visualRow(0), 0);
    page.OnSave();
    // Save reads each row by its own index, so the sent block does not depend on display order.
    EXPECT_EQ(link.takeLog(), saved);

    // blanks and an empty pulse time go out as zeros and nothing
    page.WriteSettings(0, nullptr);
    EXPECT_THAT(link.sent,
        ElementsAre("%STARTCMD\r", "%IOOC00000000\r", "%IOOA0,0\r", "%IOOA1,0\r", "%IOOA2,0\r", "%IOOA3,0\r", "%IOPO\r",
            "%COMMITCMD\r"));
}

// The editor opens preset from the selected row. OK sends three separate unframed lines and
// updates the row in place.
TEST_F(CioPage, RowEditorPresetsFromTheRowAndSendsThreeLines)
{
    // Row 2 gets alarm '3' from the first half and restore '7' from the second, so the editor
    // opens on 3 and 7.
    page.SetLinkTypes("00300070");
    page.SetActionSource("2 11"); // "NC": the editor opens on source 0
    list().SelectItem(2);
    QList<int> opened;
    QString title;
    // Records the three selections the editor opened with and the number of sources it offers. It
    // then picks alarm 2, restore 5 and source 15, and confirms.
    prompts.queueModal([&](CDialog& dialog) {
        opened << dialog.ComboGetCurSel(CSetupCio::kCboAlarm) << dialog.ComboGetCurSel(CSetupCio::kCboRestore)
               << dialog.ComboGetCurSel(CSetupCio::kCboSource) << dialog.ComboGetCount(CSetupCio::kCboSource);
        title = dialog.windowTitle();
        dialog.ComboSetCurSel(CSetupCio::kCboAlarm, 2);
        dialog.ComboSetCurSel(CSetupCio::kCboRestore, 5);
        dialog.ComboSetCurSel(CSetupCio::kCboSource, 15);
        dialog.OnOK();
    });
    // A double-click edits the row that is currently selected.
    page.OnDblclkList();
    QApplication::processEvents();
    EXPECT_EQ(opened, QList<int>({ 3, 7, 0, 16 }));
    EXPECT_EQ(title, "Interlock settings");
    EXPECT_THAT(
        link.takeLog(), ElementsAre("send 2000 %IOOCA2,2\\r", "send 2000 %IOOCR2,5\\r", "send 2000 %IOOA2,15\\r"));
    // The row shows the chosen items straight away, with no reload from the device.
    EXPECT_EQ(QStringList({ cell(2, 1), cell(2, 2), cell(2, 3) }),
        QStringList({ "02: Close with one pulse", "05: Link type 5", "15: Arming" }));

    // Cancel and no selected row send nothing and change nothing
    const QStringList before = cells();
    prompts.queueModal([](CDialog& dialog) { dialog.OnCancel(); });
    page.OnEditRow();
    // With no selection, OnEditRow opens no dialog. The count of 2 is the first editor plus the
    // cancelled one.
    list().SelectItem(-1);
    page.OnEditRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 2);
    EXPECT_TRUE(link.takeLog().isEmpty());
    EXPECT_EQ(cells(), before);
}

// The disarm box and the urgent box untick each other. They stay out of the saved block, and a
// reload unticks them.
TEST_F(CioPage, BoxesExcludeEachOtherAndAreNeverSent)
{
    // Ticking the box from code only sets its state. The click that follows runs the disarm
    // handler, and that handler unticks urgent.
    page.CheckDlgButton(P::kChkUrgent, 1);
    page.GetDlgItemAs<QAbstractButton>(P::kChkDisarm)->click();
    QApplication::processEvents();
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkDisarm), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkUrgent), 0);
    page.CheckDlgButton(P::kChkUrgent, 1);
    // The handler is called by hand because CheckDlgButton alone is not shown to run it.
    page.OnUrgentCheck();
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkDisarm), 0);
    // WriteSettings is scanned so that no line carries either box's state.
    page.WriteSettings(0, nullptr);
    for (const QByteArray& line : link.sent)
        EXPECT_FALSE(line.contains("INTERLOCK")) << line.constData();
    // a reload clears both and asks without waiting
    link.takeLog();
    page.Reload();
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkUrgent), 0);
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_GPIO\\r", "write %DUMP_SYS\\r"));
}

// The script block is compared with a golden file. Building it sends nothing to the device.
TEST_F(CioPage, ScriptBlockHasNoFrame)
{
    page.SetLinkTypes("12307770");
    page.SetActionSource("3 15");
    page.SetDlgItemText(P::kEditPulse, QStringLiteral("5"));
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageCio/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(CioPage, ScrollRequestsMoveWithinTheForm)
{
    // The page is sized smaller than its form so the vertical bar gets a range above 0.
    page.SetupScrollBars();
    host.resize(300, 100);
    page.resize(300, 100);
    host.show();
    page.show();
    QApplication::processEvents();
    QScrollBar* bar = page.Scroller().bar(Qt::Vertical);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(page.GetScrollTarget(Qt::Vertical, kit::FormScroller::Bottom), bar->maximum());
    page.OnVScroll(kit::FormScroller::Bottom, 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // One page up from the bottom moves by exactly one page step.
    page.OnVScroll(kit::FormScroller::PageUp, 0);
    const int moved = bar->value();
    EXPECT_EQ(moved, bar->maximum() - bar->pageStep());
    // EndScroll only marks the end of a drag and leaves the position as it is.
    page.OnVScroll(kit::FormScroller::EndScroll, 0);
    EXPECT_EQ(bar->value(), moved);
    page.ScrollTo(Qt::Vertical, 0);
    // At the top, the target for a line up stays at 0 and does not go negative.
    EXPECT_EQ(page.GetScrollTarget(Qt::Vertical, kit::FormScroller::LineUp), 0);
}

namespace
{

// Runs the page inside a window connected to the simulated device. SetUp waits until a full read
// has filled row 3's source and ticked the urgent box, so every test starts from device values.
class CioOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageCio>(PageId::Cio);
        startOnSim([this] {
            m_page = static_cast<CPageCio*>(m_dlg->Pages().Dialog(PageId::Cio));
            return m_page && m_page->m_list->GetItemText(3, P::kColSource) == "15: Arming"
                && m_page->IsDlgButtonChecked(P::kChkUrgent) == 1;
        });
        // If the wait ends without finding the page, setup fails here and no test dereferences
        // null.
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int r, int c) const { return m_page->m_list->GetItemText(r, c); }
    CPageCio* m_page = nullptr;
};

} // namespace

TEST_F(CioOnSim, AFullReadFillsThePageAndASaveRoundTrips)
{
    EXPECT_EQ(QStringList({ cell(0, 1), cell(0, 2), cell(0, 3) }),
        QStringList({ "01: Close", "07: No action", "01: Input 0" }));
    EXPECT_EQ(cell(1, 3), "06: Power");
    EXPECT_EQ(cell(3, 1), "00: Open");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditPulse), "5");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDisarm), 0);

    // Only row 1's source is changed. Rows 0, 2 and 3 keep the sources read from the device (1, 0
    // and 15), and the sent block shows them.
    m_page->SetLinkTypes("44440000");
    m_page->SetActionSource("1 7");
    m_page->SetDlgItemText(P::kEditPulse, QStringLiteral("12"));
    m_page->PostCommand(P::kBtnSave);
    // Blocks until the device receives the second dump request, which is the last line of the save
    // and its reload.
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%IOOC44440000", "%IOOA0,1", "%IOOA1,7", "%IOOA2,0", "%IOOA3,15", "%IOPO12",
            "%COMMITCMD", "%DUMP_GPIO", "%DUMP_SYS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditPulse) == "12"; }));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(1, 3) == "07: Incoming call"; }));
    // Row 2's alarm code '4' and restore code '0' come from the halves of "44440000" that were
    // sent.
    EXPECT_EQ(cell(2, 1), "04: Link type 4");
    EXPECT_EQ(cell(2, 2), "00: Open");
}
