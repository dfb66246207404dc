// The OLED display page: captions, the Save block with its odd first command, the
// reload and the parser that nothing calls in the tool (flag list and time-out), and a
// save that the simulated device hears.
#include "pages/basic/PageH31Oled.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QGroupBox>
#include <QLabel>

using P = CPageH31Oled;

namespace
{

// Fixture over pagetest::OnLink, which supplies page and link; flags reads the boxes in kFlagBoxes
// order, so every Flags vector in these tests lists the six boxes in that same order.
struct OledPage : pagetest::OnLink<CPageH31Oled> {
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    std::vector<int> flags() const
    {
        std::vector<int> out;
        for (int id : P::kFlagBoxes)
            out.push_back(page.IsDlgButtonChecked(id));
        return out;
    }
};

using Flags = std::vector<int>;

} // namespace

TEST_F(OledPage, CaptionsComeFromTheirSection)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "OLED");
    EXPECT_EQ(page.GetDlgItemText(P::kChkAlarmPage), "Show the alarm page");
    EXPECT_EQ(page.GetDlgItemText(P::kChkPageDisconn), "Show the disconnection page");
    EXPECT_EQ(page.GetDlgItemText(P::kLabelLedTo), "Display time-out (s)");
    EXPECT_EQ(page.GetDlgItemAs<QLabel>(P::kLabelLedTo)->buddy(), page.GetDlgItem(P::kEditLedTo));
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
}

// Two boxes are ticked before the save so the clear is visible: after OnSave all six read 0 and
// the link is no longer in a transaction, so the reload that follows the block is sent without
// waiting for an answer.
TEST_F(OledPage, SaveSendsTheSevenCommandsFramedThenAsksWithoutWaiting)
{
    page.CheckDlgButton(P::kChkPage0, 1);
    page.CheckDlgButton(P::kChkPageLog, 1);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageH31Oled/save.txt"));
    EXPECT_EQ(flags(), Flags(6, 0));
    EXPECT_FALSE(link.InTransaction());
}

// Index 7 of link.sent is the time-out command; the leading space and the trailing "s" reach it
// unchanged, so the typed text is neither trimmed nor checked as a number.
TEST_F(OledPage, TheTimeOutGoesAsTyped)
{
    page.SetDlgItemText(P::kEditLedTo, " 60s");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(7), "%H31LEDTO= 60s\r");
}

// The boxes and the time-out are filled through the parser first, so the test shows that OnReload
// empties them and then writes only the single dump request.
TEST_F(OledPage, ReloadClearsAndAsks)
{
    page.ParseLine("$H31FLAG 1,1,1,1,1,1");
    page.ParseLine("$H31OLEDTO 30");
    page.OnReload();
    EXPECT_EQ(flags(), Flags(6, 0));
    EXPECT_EQ(page.GetDlgItemText(P::kEditLedTo), "");
    EXPECT_EQ(link.takeLog(), QStringList { "write %DUMP_H31\\r" });
}

// Each case first sets the six boxes to before and empties the time-out, so any box the line
// leaves alone still shows its before value in after. For "$H31FLAG 2,x,,01" from all ticked: "2"
// ticks box one, "x" and the empty field clear boxes two and three, "01" ticks box four, and boxes
// five and six keep their ticks.
TEST_F(OledPage, TheParserSetsTheBoxesFieldByFieldAndTheTimeOut)
{
    struct Case {
        const char* line;
        Flags before;
        Flags after;
        const char* timeout;
    };
    const Case cases[] = {
        { "$H31FLAG 1,0,1,0,1,0", Flags(6, 0), { 1, 0, 1, 0, 1, 0 }, "" },
        { "$H31FLAG 0,0,0", Flags(6, 1), { 0, 0, 0, 1, 1, 1 }, "" }, // three fields change three boxes
        { "$H31FLAG 1,1,1,1,1,1,1,1", Flags(6, 0), Flags(6, 1), "" }, // fields past the sixth go
        { "$H31FLAG 2,x,,01", Flags(6, 1), { 1, 0, 0, 1, 1, 1 }, "" },
        { "$H31FLAG 1\r0,1", Flags(6, 0), { 1, 0, 1, 0, 0, 0 }, "" }, // a CR closes a field too
        { "$H31FLAG", Flags(6, 1), { 0, 1, 1, 1, 1, 1 }, "" }, // nothing after the key: one empty field
        { "$H31FLAG 00000000000000000000000000000000001", Flags(6, 1), { 0, 1, 1, 1, 1, 1 }, "" }, // 31 kept
        { "$H31OLEDTO 45 $H31FLAG 1,1", Flags(6, 0), Flags(6, 0), "45 $H31FLAG 1,1" },
        { "$H31OLEDTO", Flags(6, 0), Flags(6, 0), "" },
        { "H31FLAG 1,1,1", Flags(6, 0), Flags(6, 0), "" },
    };
    for (const Case& c : cases) {
        for (size_t k = 0; k < c.before.size(); ++k)
            page.CheckDlgButton(P::kFlagBoxes[k], c.before[k]);
        page.SetDlgItemText(P::kEditLedTo, "");
        page.ParseLine(c.line);
        EXPECT_EQ(flags(), c.after) << c.line;
        EXPECT_EQ(page.GetDlgItemText(P::kEditLedTo), c.timeout) << c.line;
    }
    // No line, however short or odd, makes the parser write to the link.
    EXPECT_TRUE(link.sent.isEmpty());
}

// ResetControls clears the same controls as OnReload but writes nothing.
TEST_F(OledPage, ResetClearsEverything)
{
    page.ParseLine("$H31FLAG 1,1,1,1,1,1");
    page.ParseLine("$H31OLEDTO 30");
    page.ResetControls();
    EXPECT_EQ(flags(), Flags(6, 0));
    EXPECT_EQ(page.GetDlgItemText(P::kEditLedTo), "");
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// Registers the page under PageId::H31Oled and starts the simulated window; the ready check asks
// only that the page exists, because no answer ever fills it.
class OledOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageH31Oled>(PageId::H31Oled);
        startOnSim([this] {
            m_page = static_cast<CPageH31Oled*>(m_dlg->Pages().Dialog(PageId::H31Oled));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageH31Oled* m_page = nullptr;
};

} // namespace

TEST_F(OledOnSim, TheDeviceTakesTheSaveAndThePageStaysBlank)
{
    // the receive path does not feed this page: a full read leaves it blank
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditLedTo), "");
    m_page->CheckDlgButton(P::kChkPage1, 1);
    m_page->SetDlgItemText(P::kEditLedTo, "90");
    m_page->OnSave();
    // hears waits for the dump request, the last line the save sends, so heard() then holds the
    // whole block.
    ASSERT_TRUE(hears("%DUMP_H31"));
    const QList<QByteArray> lines = heard();
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_EQ(lines.value(3), "%H31PAGE1=1");
    EXPECT_EQ(lines.value(8), "%COMMITCMD");
    EXPECT_EQ(m_device->storedLine("$H31OLEDTO"), "$H31OLEDTO 90");
    // every flag command set its field of the one flag line
    EXPECT_EQ(m_device->storedLine("$H31FLAG"), "$H31FLAG 0,0,1,0,0,0");
    // The reload after the save clears the page and nothing refills it, so the values just sent
    // are gone from the controls.
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditLedTo), "");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkPage1), 0);
}
