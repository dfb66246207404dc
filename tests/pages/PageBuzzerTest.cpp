// The buzzer page, the smallest whole page: what its two answers show (and the odd lines
// the first-key-wins rules meet), the Save block with its frame, waits and read-back,
// the script block; and on the simulated device a save that comes back in the read, and
// a line that an earlier route of the receive path takes first.
#include "pages/sensors/PageBuzzer.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageBuzzer;

namespace
{

struct BuzzerPage : pagetest::OnLink<CPageBuzzer> {
    bool checked() const { return page.IsDlgButtonChecked(P::kChkEnable) == 1; }
    QString time() const { return page.GetDlgItemText(P::kEditTime); }
};

} // namespace

TEST_F(BuzzerPage, CaptionsFromTheLanguageFile)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Buzzer and siren");
    EXPECT_EQ(page.GetDlgItemText(P::kChkEnable), "Buzzer and siren output sound alarms");
    EXPECT_EQ(page.GetDlgItemText(P::kLabelTime), "Alarm sound duration (seconds)");
    EXPECT_EQ(page.GetDlgItemAs<QLabel>(P::kLabelTime)->buddy(), page.GetDlgItem(P::kEditTime));
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
}

TEST_F(BuzzerPage, AnswersAndOddLines)
{
    struct Case {
        const char* line;
        bool checked;
        const char* time;
    };
    // Each line on top of what the lines before it left.
    const Case cases[] = {
        { "$IBUZ 1", true, "" },
        { "$IBUZ 0", false, "" },
        { "$IBUZ 2", false, "" }, // neither key
        { "$IBUZ 10", true, "" }, // holds "$IBUZ 1"
        { "$IBUZ 1 $IBUZ 0", false, "" }, // "$IBUZ 0" is tested first
        { "$BUZZERT 30", false, "30" },
        { "xx$BUZZERT 45", false, "T 45" }, // always from byte 9 of the line
        { "$BUZZERT ", false, "" },
        { "$BUZZ", false, "" }, // shorter than the offset: empty, never past the line
        { "$IBUZ 1 $BUZZERT 5", true, "" }, // the first key found wins
        { "$IBUZ", true, "" },
        { "", true, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(checked(), c.checked) << c.line;
        EXPECT_EQ(time(), c.time) << c.line;
    }
    // The routes hand the page the whole line; other rows are not the page's.
    page.OnRoute(RouteRow::C8, "$IBUZ 0", -1);
    page.OnRoute(RouteRow::C7, "$BUZZERT 12", -1);
    page.OnRoute(RouteRow::C9, "$IBUZ 1", -1);
    EXPECT_FALSE(checked());
    EXPECT_EQ(time(), "12");
}

TEST_F(BuzzerPage, SaveSendsTheFramedBlockClearsAndReadsBack)
{
    page.ParseLine("$IBUZ 1");
    page.ParseLine("$BUZZERT 30");
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageBuzzer/save.txt"));
    EXPECT_FALSE(checked());
    EXPECT_EQ(time(), "");
    EXPECT_FALSE(link.InTransaction());

    // The time goes out as typed, an empty one as the command word alone.
    page.SetDlgItemText(P::kEditTime, "abc");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(2), "%BUZTabc\r");
    link.takeLog();
    page.SetDlgItemText(P::kEditTime, "");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(2), "%BUZT\r");
}

TEST_F(BuzzerPage, ASaveWhileAnotherOperationHoldsTheDeviceChangesNothing)
{
    page.ParseLine("$BUZZERT 30");
    DeviceTransaction other(&link);
    ASSERT_TRUE(other);
    page.OnSave();
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(time(), "30");
}

TEST_F(BuzzerPage, ResetBlanksBothControls)
{
    page.ParseLine("$IBUZ 1");
    page.ParseLine("$BUZZERT 30");
    page.ResetControls();
    EXPECT_FALSE(checked());
    EXPECT_EQ(time(), "");
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(BuzzerPage, ScriptBlockIsTheTitleAndTwoLines)
{
    page.ParseLine("$IBUZ 1");
    page.ParseLine("$BUZZERT 30");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageBuzzer/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class BuzzerOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageBuzzer>(PageId::Buzzer);
        startOnSim([this] {
            m_page = static_cast<CPageBuzzer*>(m_dlg->Pages().Dialog(PageId::Buzzer));
            return m_page && m_page->GetDlgItemText(P::kEditTime) == "30";
        });
        ASSERT_NE(m_page, nullptr);
    }
    void receive(const QByteArray& line) { m_dlg->OnCommData(line.constData(), int(line.size())); }
    CPageBuzzer* m_page = nullptr;
};

} // namespace

TEST_F(BuzzerOnSim, ASaveRoundTripsThroughTheDevice)
{
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 1);
    m_page->CheckDlgButton(P::kChkEnable, 0);
    m_page->SetDlgItemText(P::kEditTime, "45");
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_THAT(heard(), ElementsAre("%STARTCMD", "%BUZEN0", "%BUZT45", "%COMMITCMD", "%DUMP_SYS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditTime) == "45"; }));
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 0);
    EXPECT_EQ(m_device->storedLine("$IBUZ"), "$IBUZ 0");
}

TEST_F(BuzzerOnSim, ALineAnEarlierRouteTakesNeverReachesThePage)
{
    // "$M2M_" is tested earlier in the chain, so the line stops there.
    receive("$M2M_X $IBUZ 0\r\n");
    receive("$M2M_X $BUZZERT 99\r\n");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditTime), "30");
    receive("$IBUZ 0\r\n");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 0);
}
