// The GPS page: its keys (the first one of a line acts) and the report action's five
// fields, the timer that enables speed and distance, the Save block and the reload
// after it, the script block, and a save that round-trips through the simulated device
// although no navigation item shows the page.
#include "pages/links/PageGPS.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageGPS;

namespace
{

struct GpsPage : pagetest::OnLink<CPageGPS> {
    QString text(int id) const { return page.GetDlgItemText(id); }
    void fill()
    {
        for (const char* line : { "$GPS_EN 1", "$GPS_NTP 0", "$GPS_GPSTACT 60,1,2,30,500", "$GPS_VALIDTO 120" })
            page.ParseLine(line);
    }
};

} // namespace

TEST_F(GpsPage, KeysAndTheReportAction)
{
    struct Case {
        const char* line;
        const char* timer;
        const char* speed;
        const char* distance;
    };
    const Case cases[] = {
        { "$GPS_GPSTACT 60,1,2,30,500", "60", "30", "500" },
        { "$3GS_GPSTACT 10 1 2 40 700", "10", "40", "700" },
        // fewer than five fields empty the edits whose fields are missing
        { "$GPS_GPSTACT 5,1", "5", "", "" },
        { "$GPS_GPSTACT ", "", "", "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(text(P::kEditTimer), c.timer) << c.line;
        EXPECT_EQ(text(P::kEditSpeed), c.speed) << c.line;
        EXPECT_EQ(text(P::kEditDistance), c.distance) << c.line;
    }

    page.ParseLine("$GPS_EN 1");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkEnable), 1);
    page.ParseLine("$GPS_EN x");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkEnable), 0);
    // "$GPS_NTP " is tested first: a line with both keys only sets the clock box
    page.ParseLine("$GPS_NTP 1 $GPS_EN 1");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkClock), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkEnable), 0);
    page.ParseLine("$GPS_VALIDTO 90");
    EXPECT_EQ(text(P::kEditValidTo), "90");
}

TEST_F(GpsPage, TheTimerEnablesSpeedAndDistanceOnlyWithAReportTimer)
{
    for (const auto& [timer, enabled] :
        { std::pair { "0", false }, { "", false }, { "abc", false }, { "5", true }, { "-3", false } }) {
        page.SetDlgItemText(P::kEditTimer, timer);
        page.OnTimer(P::kTimerFollow);
        EXPECT_EQ(page.GetDlgItem(P::kEditSpeed)->isEnabled(), enabled) << timer;
        EXPECT_EQ(page.GetDlgItem(P::kEditDistance)->isEnabled(), enabled) << timer;
    }
}

TEST_F(GpsPage, SaveSendsTheBlockWithoutPageBusyThenReloads)
{
    fill();
    page.OnTimer(P::kTimerFollow);
    page.SetDlgItemText(P::kEditTimer, "0");
    page.OnTimer(P::kTimerFollow);
    ASSERT_FALSE(page.GetDlgItem(P::kEditSpeed)->isEnabled());
    page.OnSave();
    // disabled speed and distance are sent all the same
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageGPS/save.txt"));
    EXPECT_EQ(text(P::kEditTimer), "");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkEnable), 0);
}

TEST_F(GpsPage, ScriptBlockIsTheTitleAndFourLines)
{
    fill();
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageGPS/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

namespace
{

class GpsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageGPS>(PageId::GPS);
        startOnSim([this] {
            m_page = static_cast<CPageGPS*>(m_dlg->Pages().Dialog(PageId::GPS));
            return m_page && m_page->GetDlgItemText(P::kEditValidTo) == "120";
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::GPS);
    }
    CPageGPS* m_page = nullptr;
};

} // namespace

TEST_F(GpsOnSim, TheFullReadFillsThePageAndASaveRoundTrips)
{
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditTimer), "60");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditDistance), "500");

    m_page->SetDlgItemText(P::kEditSpeed, "45");
    m_page->CheckDlgButton(P::kChkClock, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_GPS"));
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%GPSENABLE1", "%GPSNTP0", "%GPSACTION45,500,60,40,0", "%GPSVALIDTO120", "%COMMITCMD",
            "%DUMP_GPS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditSpeed) == "45"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditTimer), "60");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkClock), 0);
}
