// The extended analog thresholds page: its table, the two answers with their field
// splitting (cells above 3 become "X", fields past the last column are dropped), the
// row-editing guard, the editor's outputs by item position and its block; and a full
// read and a row edit on the simulated device.
#include "pages/sensors/PageAdcExt.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/sensors/SetupAdcExt.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ColorListCtrl.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageAdcExt;
using E = CSetupAdcExt;

namespace
{

struct AdcExtPage : pagetest::OnLink<CPageAdcExt> {
    CColorListctrl& list() { return *page.m_listThresholds; }
    // Joins columns 1 to 11 with '|' so a whole row compares as one string.
    QString row(int r)
    {
        QStringList cells;
        for (int c = 1; c < 12; ++c)
            cells << list().GetItemText(r, c);
        return cells.join('|');
    }
    QStringList rows() { return { row(0), row(1), row(2), row(3) }; }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(AdcExtPage, FourChannelRowsOfTwelveColumns)
{
    ASSERT_EQ(list().GetItemCount(), 4);
    ASSERT_EQ(list().GetColumnCount(), 12);
    EXPECT_EQ(list().GetColumnHeading(0), "Input");
    EXPECT_EQ(list().GetColumnHeading(11), "Output type");
    for (int c = 0; c < 12; ++c)
        EXPECT_GE(list().GetColumnWidth(c), 60); // the template's width is the least
    EXPECT_EQ(list().GetItemText(0, 0), "AD.0");
    EXPECT_EQ(list().GetItemText(3, 0), "AD.3");
    EXPECT_EQ(CColorListctrl::RowColor(1), QColor(241, 254, 221));
}

TEST_F(AdcExtPage, AnswersSplitIntoFieldsAndOutputsAboveThreeShowX)
{
    struct Case {
        const char* line;
        int row;
        const char* shown; // columns 1 to 11
    };
    // "$AINEXT" fills columns from 1 onward, and "$AINOOC" fills columns 7 to 11. An output above
    // 3, such as 255 or 4, shows as "X", while "x5" and "-1" are shown as they are. Fields past
    // column 11 are dropped. "$AINEXT1,1,,2" writes only its three fields and leaves the rest of
    // row 1 as it was.
    const Case cases[] = {
        { "$AINEXT2,10,5,1,20,15,2", 2, "10|5|1|20|15|2|||||" }, { "$AINOOC1,255,3,255,0,2", 1, "||||||X|3|X|0|2" },
        { "$AINEXT1,1,,2", 1, "1||2||||X|3|X|0|2" }, // empty fields give empty cells
        { "$AINEXT0,a,b,", 0, "a|b,|||||||||" }, // the last character stays in the last field
        { "$AINEXT0,c\rd", 0, "c|d|||||||||" }, // CR ends a field too
        { "$AINEXT3,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", 3, "1|2|3|4|5|6|7|8|9|10|11" },
        { "$AINOOC3,4,x5,-1,3,1,9,9,9", 3, "1|2|3|4|5|6|X|x5|-1|3|1" }, // digits only count
        { "$AINEXT0", 0, "c|d|||||||||" }, // no row character: nothing
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(row(c.row), c.shown) << c.line;
    }
    // a 4 written by "$AINEXT" (20 fields) in another row becomes "X" with the next "$AINOOC"
    page.ParseLine("$AINEXT2,0,0,0,0,0,0,7,1,1,1,1");
    page.ParseLine("$AINOOC0,0");
    EXPECT_EQ(row(2), "0|0|0|0|0|0|X|1|1|1|1");
    EXPECT_EQ(list().GetColumnCount(), 12) << "no column is added for extra fields";

    const QStringList before = rows();
    // Rows past 3, a non-digit row character such as 'x' or '/', a line that ends at its key and
    // an empty line are all ignored.
    for (const char* line : { "$AINEXT4,1,1", "$AINEXTx,1", "$AINEXT/,1", "$AINOOC4,1", "$AINOOC", "$AINOOC9", "" })
        page.ParseLine(line);
    page.SetOutputFields("");
    page.ResetControls(); // no reset: a full read does not blank the page
    EXPECT_EQ(rows(), before);

    // While a row is being sent, both answers are ignored.
    page.m_bRowEditing = 1;
    page.ParseLine("$AINEXT0,9,9");
    page.ParseLine("$AINOOC0,9,9");
    EXPECT_EQ(rows(), before) << "ignored while a row is sent";
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(AdcExtPage, TheReloadBlanksEveryCellAndAsks)
{
    page.ParseLine("$AINEXT1,1,2");
    // The reload empties every cell of every row, including the "AD.n" labels in column 0, and
    // then asks for "%DUMP_ADS".
    page.Reload();
    EXPECT_EQ(link.takeLog(), QStringList { "send 2000 %DUMP_ADS\\r" });
    EXPECT_EQ(row(1), "||||||||||");
    EXPECT_EQ(list().GetItemText(1, 0), "") << "the row labels too";
}

TEST_F(AdcExtPage, TheEditorSendsOutputsByItemPositionAndNoneAs255)
{
    // The output combos open by value: 0 to 3 select that item, and "X" (255 or 7) selects item 4.
    // Choosing item 1 for LOC1 and typing 6 as low sends the row. The cells then hold the sent
    // values, with "X" written back as 255, until the answers arrive.
    page.ParseLine("$AINEXT2,10,5,1,20,15,2");
    page.ParseLine("$AINOOC2,255,0,1,7,3");
    list().SelectItem(2);
    int hoc1 = -2, loc1 = -2, loc2 = -2, type = -2;
    QString caption, high, lagTwo;
    prompts.queueModal([&](CDialog& dialog) {
        caption = dialog.windowTitle();
        high = dialog.GetDlgItemText(E::kEditHigh1);
        lagTwo = dialog.GetDlgItemText(E::kEditLag2);
        hoc1 = dialog.ComboGetCurSel(E::kComboHoc1);
        loc1 = dialog.ComboGetCurSel(E::kComboLoc1);
        loc2 = dialog.ComboGetCurSel(E::kComboLoc2);
        type = dialog.ComboGetCurSel(E::kComboType);
        dialog.SetDlgItemText(E::kEditLow1, QStringLiteral("6"));
        dialog.ComboSetCurSel(E::kComboLoc1, 1);
        dialog.OnOK();
    });
    page.OnEditRow();
    EXPECT_EQ(caption, "Analog input 2");
    EXPECT_EQ(high, "10");
    EXPECT_EQ(lagTwo, "2");
    EXPECT_EQ(hoc1, 4) << "\"X\" opens on the last item";
    EXPECT_EQ(loc1, 0);
    EXPECT_EQ(loc2, 4);
    EXPECT_EQ(type, 3);
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageAdcExt/row.txt"));
    EXPECT_EQ(page.m_bRowEditing, 0);
    EXPECT_EQ(row(2), "10|6|1|20|15|2|255|1|1|255|3") << "the row as sent, until the answers come";

    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    list().SelectItem(-1);
    page.OnEditRow();
    EXPECT_TRUE(link.log.isEmpty());
}

// Without a page, type 9 has no combo item, so it opens unselected and is kept. "-1" opens
// unselected and goes out as 255. "12" opens on item 4 and also goes out as 255, and an empty
// value goes out as 0.
TEST(SetupAdcExt, OutputsComeFromTheItemPositionNotItsCaption)
{
    ScriptedPrompts prompts;
    E dlg;
    dlg.m_nType = 9;
    dlg.m_strValues[6] = QStringLiteral("2");
    dlg.m_strValues[7] = QStringLiteral("-1");
    dlg.m_strValues[8] = QStringLiteral("12");
    int typeShown = -2, loc1Shown = -2, hoc2Shown = -2;
    prompts.queueModal([&](CDialog& dialog) {
        typeShown = dialog.ComboGetCurSel(E::kComboType);
        loc1Shown = dialog.ComboGetCurSel(E::kComboLoc1);
        hoc2Shown = dialog.ComboGetCurSel(E::kComboHoc2);
        dialog.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(typeShown, -1);
    EXPECT_EQ(loc1Shown, -1);
    EXPECT_EQ(hoc2Shown, 4);
    EXPECT_EQ(dlg.m_strValues[6], "2");
    EXPECT_EQ(dlg.m_strValues[7], "255") << "no choice names no output";
    EXPECT_EQ(dlg.m_strValues[8], "255");
    EXPECT_EQ(dlg.m_strValues[9], "0") << "an empty value reads as 0";
    EXPECT_EQ(dlg.m_nType, 9) << "no type chosen: the type it opened with";
}

namespace
{

class AdcExtOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageAdcExt>(PageId::AdcExt);
        startOnSim([this] {
            m_page = static_cast<CPageAdcExt*>(m_dlg->Pages().Dialog(PageId::AdcExt));
            // SetUp waits for row 3's output type, which is filled late in the full read.
            return m_page && m_page->m_listThresholds->GetItemText(3, 11) == "5";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int r, int c) const { return m_page->m_listThresholds->GetItemText(r, c); }
    CPageAdcExt* m_page = nullptr;
};

} // namespace

TEST_F(AdcExtOnSim, AFullReadFillsTheTableAndARowEditGoesOut)
{
    EXPECT_EQ(cell(0, 1), "80");
    EXPECT_EQ(cell(1, 4), "95");
    EXPECT_EQ(cell(0, 7), "1");
    EXPECT_EQ(cell(0, 8), "X");
    EXPECT_EQ(cell(3, 9), "2");
    m_page->m_listThresholds->SelectItem(1);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(E::kEditHigh2, QStringLiteral("96"));
        dialog.OnOK();
    });
    m_page->OnEditRow();
    ASSERT_TRUE(hears("%DUMP_ADS"));
    // Every field of the channel goes out between start and commit, with both second outputs as
    // 255. The stored "$AINEXT1" and "$AINOOC1" lines show that each command changed only its own
    // field.
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%AIN1H90", "%AIN1L5", "%AIN1OS1", "%AIN1HS96", "%AIN1LS2", "%AIN1LAGS1", "%AIN1HOC10",
            "%AIN1LOC12", "%AIN1HOC2255", "%AIN1LOC2255", "%AIN1OCTYPE1", "%COMMITCMD", "%DUMP_ADS"));
    // each command changed its field of the channel's lines, which the reload shows
    EXPECT_EQ(m_device->storedLine("$AINEXT1"), "$AINEXT1,90,5,1,96,2,1");
    EXPECT_EQ(m_device->storedLine("$AINOOC1"), "$AINOOC1,0,2,255,255,1");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(1, 4) == "96"; }));
    EXPECT_EQ(cell(1, 9), "X");
}
