// The Wi-Fi access point page: each item of the device's answer in its control, the
// sub-key order (a web-server item never sets the enable), the Save block with its
// frame and the reload after it, the script block, the password field; and a save that
// round-trips through the simulated device.
#include "pages/links/PageWifiAp.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/Redact.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageWifiAp;

namespace
{

// Fixture on the test link. fill() routes seven items, one per control, so every control holds a
// value before a save or script.
struct WifiApPage : pagetest::OnLink<CPageWifiAp> {
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    void fill()
    {
        for (const char* item : { "SSID Shop AP", "PWD s3cret,pass", "GWIP 192.168.4.1", "IPS 192.168.4.10",
                 "IPE 192.168.4.99", "SVREN 1", "EN 1" })
            page.OnRoute(RouteRow::C1, item, -1);
    }
};

} // namespace

TEST_F(WifiApPage, CaptionsAndThePasswordField)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Wi-fi");
    EXPECT_EQ(text(P::kLabelSsid), "Network name (SSID)");
    EXPECT_EQ(text(P::kChkWeb), "Web server on the access point");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    EXPECT_TRUE(page.GetDlgItem(P::kBtnReload)->toolTip().contains("Reload"));
    // The password is masked except while it is being edited.
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(P::kEditPwd)->echoMode(), QLineEdit::PasswordEchoOnEdit);
    // The label's buddy is the password edit, so the label's shortcut moves focus there.
    EXPECT_EQ(page.GetDlgItemAs<QLabel>(P::kLabelPwd)->buddy(), page.GetDlgItem(P::kEditPwd));
}

TEST_F(WifiApPage, EachItemShowsInItsControl)
{
    struct Case {
        const char* item;
        int id;
        const char* shown; // a text, or "1"/"0" for a box
    };
    // Items are routed in order on one page, so a later case of the same key overwrites an earlier
    // one.
    const Case cases[] = {
        { "SSID Shop AP", P::kEditSsid, "Shop AP" },
        { "PWD s3cret,pass", P::kEditPwd, "s3cret,pass" },
        { "GWIP 192.168.4.1", P::kEditGwIp, "192.168.4.1" },
        { "IPS 192.168.4.10", P::kEditIpStart, "192.168.4.10" },
        { "IPE 192.168.4.99", P::kEditIpEnd, "192.168.4.99" },
        { "SVREN 1", P::kChkWeb, "1" },
        { "SVREN 0", P::kChkWeb, "0" },
        { "EN 1", P::kChkEnable, "1" },
        // byte 3 is the end of the text: unchecked
        { "EN1", P::kChkEnable, "0" },
        // a password holding "SSID" is taken for the name, from byte 5
        { "PWD xSSIDy", P::kEditSsid, "SSIDy" },
        // short items give empty values
        { "SSID", P::kEditSsid, "" },
        { "IPE", P::kEditIpEnd, "" },
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::C1, c.item, -1);
        const QByteArray shown(c.shown);
        // A box is compared by its tick, any other control by its text.
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(checked(c.id), shown == "1") << c.item;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.item;
    }
}

TEST_F(WifiApPage, AWebServerItemNeverSetsTheEnable)
{
    page.CheckDlgButton(P::kChkEnable, 1);
    // "SVREN" ends in "EN", yet the enable box keeps its tick through both values.
    page.OnRoute(RouteRow::C1, "SVREN 1", -1);
    EXPECT_TRUE(checked(P::kChkWeb));
    EXPECT_TRUE(checked(P::kChkEnable));
    page.OnRoute(RouteRow::C1, "SVREN 0", -1);
    EXPECT_FALSE(checked(P::kChkWeb));
    EXPECT_TRUE(checked(P::kChkEnable));
    // other rows and items of no key change nothing
    page.OnRoute(RouteRow::C2, "EN 0", -1);
    page.OnRoute(RouteRow::C1, "XYZ 0", -1);
    EXPECT_TRUE(checked(P::kChkEnable));
}

TEST_F(WifiApPage, SaveSendsTheBlockThenEmptiesThePageAndAsksAgain)
{
    fill();
    page.OnSave();
    // The sent log, one entry per line with a final newline, must equal the stored expected text.
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageWifiAp/save.txt"));
    EXPECT_FALSE(link.InTransaction());
    // After Save, every edit and both boxes stay empty until the reload's answer refills them.
    for (int id : { P::kEditSsid, P::kEditPwd, P::kEditGwIp, P::kEditIpStart, P::kEditIpEnd })
        EXPECT_EQ(text(id), "") << id;
    EXPECT_FALSE(checked(P::kChkEnable));
    EXPECT_FALSE(checked(P::kChkWeb));

    // a typed line break never ends a command early
    page.SetDlgItemText(P::kEditSsid, "A\r\n%ATF");
    // Sends the settings directly. CR and LF are dropped from the name, so typed text cannot begin
    // a command of its own.
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(1), "%MWIFISSIDA%ATF\r");
}

TEST_F(WifiApPage, ReloadAndSaveWhileTheDeviceIsBusy)
{
    fill();
    // Reload sends only "%DUMP_MWIFI" and empties the controls.
    page.GetDlgItemAs<QToolButton>(P::kBtnReload)->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %DUMP_MWIFI\\r"));
    EXPECT_EQ(text(P::kEditSsid), "");

    fill();
    // With the link held elsewhere, Save sends nothing and leaves the filled values in place.
    DeviceTransaction other(&link);
    ASSERT_TRUE(other);
    page.OnSave();
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(text(P::kEditSsid), "Shop AP");
}

TEST_F(WifiApPage, ScriptBlockIsTheTitleAndSevenLines)
{
    fill();
    // The script comes from the values fill() routed, with no request to the device.
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageWifiAp/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(WifiApPage, ThePasswordIsMaskedInWhatTheToolShows)
{
    // Only the password value becomes asterisks, both in a sent command and in an answer line. The
    // SSID passes unchanged.
    EXPECT_EQ(RedactForDisplay("%MWIFIPWDs3cret\r"), "%MWIFIPWD******\r");
    EXPECT_EQ(RedactForDisplay("$MWIFI_AP_PWD s3cret"), "$MWIFI_AP_PWD ******");
    EXPECT_EQ(RedactForDisplay("%MWIFISSIDShop\r"), "%MWIFISSIDShop\r");
}

namespace
{

class WifiApOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageWifiAp>(PageId::WifiAp);
        startOnSim([this] {
            m_page = static_cast<CPageWifiAp*>(m_dlg->Pages().Dialog(PageId::WifiAp));
            // Start-up waits until the enable box is ticked, which shows the access point answer
            // has been read.
            return m_page && m_page->IsDlgButtonChecked(P::kChkEnable) == 1;
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::WifiAp);
    }
    CPageWifiAp* m_page = nullptr;
};

} // namespace

TEST_F(WifiApOnSim, TheFullReadFillsThePageAndASaveRoundTrips)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditSsid), "GWX7300-AP");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditPwd), "ap-pass-2024");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditIpEnd), "192.168.4.200");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkWeb), 1);

    m_page->SetDlgItemText(P::kEditSsid, "Site 7");
    m_page->SetDlgItemText(P::kEditPwd, "n3w-pass");
    m_page->CheckDlgButton(P::kChkWeb, 0);
    // The frame holds seven settings: the two typed values, the gateway and address range as read,
    // the enable and the web server. A commit and a reload follow.
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_MWIFI"));
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%MWIFISSIDSite 7", "%MWIFIPWDn3w-pass", "%MWIFIGWIP192.168.4.1",
            "%MWIFIIPS192.168.4.100", "%MWIFIIPE192.168.4.200", "%MWIFIEN1", "%MWIFISVR0", "%COMMITCMD",
            "%DUMP_MWIFI"));
    // Waits for the reload to bring back the saved name.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditSsid) == "Site 7"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditPwd), "n3w-pass");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkWeb), 0);
    // The enable was sent as read, so it comes back ticked.
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkEnable), 1);
}
