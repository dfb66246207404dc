// The device identity and time page: what each answer shows (first key found wins,
// "$CC" anywhere), the Save block with its waits, header and description in plain and
// UCS-2 mode with their line breaks, a zone typed by hand, the script block; and one
// round trip through the simulated device.
#include "pages/basic/PageSystem.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"

#include <QComboBox>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageSystem;

namespace
{

// Same link-backed fixture; text and sel read an edit's text and a list's selected index.
struct SystemPage : pagetest::OnLink<CPageSystem> {
    // UCS-2 mode is switched on by a test below; clearing the global keeps it out of later tests.
    ~SystemPage() override { g_bUcsCharset = false; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    int sel(int id) const { return page.ComboGetCurSel(id); }
};

} // namespace

TEST_F(SystemPage, CaptionsAndItems)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Device and time");
    EXPECT_EQ(text(P::kLabelDeviceId), "Device ID");
    EXPECT_EQ(text(P::kLabelNtpZone), "Time zone");
    // The zone list holds 25 items, with "-1" at index 13.
    EXPECT_EQ(page.ComboGetCount(P::kComboNtpZone), 25);
    EXPECT_EQ(page.ComboGetLBText(P::kComboNtpZone, 13), "-1");
    EXPECT_EQ(page.ComboGetLBText(P::kComboTempUnit, 1), "Fahrenheit");
    EXPECT_EQ(page.ComboGetLBText(P::kComboTimeFormat, 1), "DD-MM-YY");
    EXPECT_EQ(page.GetDlgItem(P::kBtnReload)->accessibleName(), "Reload");
}

TEST_F(SystemPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, or the selection index as a number for a list
    };
    // Cases run on one page in order. "$SYS_TIME" maps value n to index n - 1 where that item
    // exists: 2 selects 1, while 4 and 0 clear the selection.
    const Case cases[] = {
        { "$DID 0001", P::kEditDeviceId, "0001" },
        { "$CC 86", P::kEditCountryCode, "86" },
        { "$HEADER Pump 1", P::kEditHeader, "Pump 1" },
        { "$DESC North tank", P::kEditDesc, "North tank" },
        { "$SYS_TIME 2", P::kComboTimeFormat, "1" },
        { "$SYS_TIME 4", P::kComboTimeFormat, "-1" },
        { "$SYS_TIME 0", P::kComboTimeFormat, "-1" },
        { "$NTP_ZONE +8", P::kComboNtpZone, "+8" },
        { "$NTP_ZONE +5:30", P::kComboNtpZone, "+5:30" },
        { "$NTP_OFFT 1", P::kEditNtpOffset, "1" },
        { "$ISTUNIT 1", P::kComboTempUnit, "1" },
        { "$SYSLBS_LONG 113.95", P::kEditLongitude, "113.95" },
        { "$SYSLBS_LAT 22.54", P::kEditLatitude, "22.54" },
        // "$CC" anywhere, in a longer key too, takes the line from byte 4
        { "$CCID 898600", P::kEditCountryCode, "D 898600" },
        // the first key found wins: "$DID" before "$CC"
        { "$DID 7 $CC 44", P::kEditDeviceId, "7 $CC 44" },
        // short lines
        { "$DID", P::kEditDeviceId, "" },
        { "$SYSLBS_LAT", P::kEditLatitude, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        // Only time format and temperature unit are compared by index; every other control, the
        // editable zone list included, by its text.
        if (c.id == P::kComboTimeFormat || c.id == P::kComboTempUnit)
            EXPECT_EQ(sel(c.id), QByteArray(c.shown).toInt()) << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(c.shown)) << c.line;
    }
    // No later case reaches the country code, so it still holds the text taken from "$CCID".
    EXPECT_EQ(text(P::kEditCountryCode), "D 898600");
}

TEST_F(SystemPage, SaveSendsTheBlockAtItsWaitsThenAsksForFourDumps)
{
    for (const char* line : { "$DID 0001", "$CC 86", "$HEADER Pump", "$DESC Tank", "$SYS_TIME 2", "$ISTUNIT 1",
             "$NTP_ZONE +8", "$NTP_OFFT 1", "$SYSLBS_LONG 113.95", "$SYSLBS_LAT 22.54" })
        page.ParseLine(line);
    // Save sends the block and reloads; the reload blanks the controls at once, before any answer,
    // as the checks after the golden comparison show.
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageSystem/save.txt"));
    EXPECT_EQ(text(P::kEditDeviceId), "");
    EXPECT_EQ(sel(P::kComboTimeFormat), -1);
    EXPECT_EQ(text(P::kComboNtpZone), "");
}

TEST_F(SystemPage, ASaveBeforeTheReadSendsBlanksMinusOneAndZero)
{
    // Nothing has been read, so the unselected unit goes out as -1, the empty zone leaves only the
    // comma, and the cleared time format goes out as 0, its index plus one.
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(5), "%ISENSORFAH-1\r");
    EXPECT_EQ(link.sent.value(6), "%NTPZONE,\r");
    EXPECT_EQ(link.sent.value(7), "%SYSSMSTIMEFORMAT0\r");
}

TEST_F(SystemPage, AZoneTypedByHandGoesOutAsTyped)
{
    // Typed zone text goes out unchanged, then a comma and the offset.
    page.GetDlgItemAs<QComboBox>(P::kComboNtpZone)->setEditText("+5:30");
    page.SetDlgItemText(P::kEditNtpOffset, "1");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(6), "%NTPZONE+5:30,1\r");
}

TEST_F(SystemPage, HeaderAndDescriptionLoseLineBreaksPlainAndKeepThemInUcs)
{
    page.SetDlgItemText(P::kEditHeader, "Pump");
    // In plain mode the line break is dropped ("ABC"); in UCS-2 mode each character becomes four
    // hex digits and the "\n" goes out as carriage return and line feed.
    page.SetDlgItemText(P::kEditDesc, "AB\nC");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(3), "%HEADPump\r");
    EXPECT_EQ(link.sent.value(4), "%DESCABC\r");
    link.takeLog();

    g_bUcsCharset = true;
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(3), "%HEAD00500075006D0070\r");
    EXPECT_EQ(link.sent.value(4), "%DESC00410042000D000A0043\r");
    // the edits keep the plain text, so a second save codes it once, not twice
    EXPECT_EQ(text(P::kEditHeader), "Pump");

    // UCS-2 mode is still on, so these answers are decoded; UpdateData(true) shows the description
    // holding its break as "\r\n".
    page.ParseLine("$HEADER 00480069");
    page.ParseLine("$DESC 0058000D000A0059");
    EXPECT_EQ(text(P::kEditHeader), "Hi");
    page.UpdateData(true);
    EXPECT_EQ(page.m_strDesc, "X\r\nY");
    // SetHeaderText and SetDescText decode the same way as the parsed lines.
    page.SetHeaderText("0041");
    page.SetDescText("0042");
    EXPECT_EQ(text(P::kEditHeader), "A");
    EXPECT_EQ(text(P::kEditDesc), "B");
}

TEST_F(SystemPage, ScriptBlockHasNoFrame)
{
    for (const char* line : { "$DID 0001", "$CC 86", "$HEADER Pump", "$DESC Tank", "$SYS_TIME 3", "$ISTUNIT 0",
             "$NTP_ZONE -5", "$NTP_OFFT 0" })
        page.ParseLine(line);
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageSystem/script.txt"));
    // Writing the script block sends nothing on the link.
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class SystemOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageSystem>(PageId::System);
        // startOnSim waits until the latitude shows the simulated device's value, taking that as
        // the read having reached the page.
        startOnSim([this] {
            m_page = static_cast<CPageSystem*>(m_dlg->Pages().Dialog(PageId::System));
            return m_page && m_page->GetDlgItemText(P::kEditLatitude) == "22.54";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageSystem* m_page = nullptr;
};

} // namespace

TEST_F(SystemOnSim, ASaveRoundTripsThroughTheDevice)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditHeader), "GWX7300 Pump station");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboTimeFormat), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kComboNtpZone), "+8");
    m_page->SetDlgItemText(P::kEditDeviceId, "0042");
    m_page->ComboSetCurSel(P::kComboTimeFormat, 2);
    m_page->GetDlgItemAs<QComboBox>(P::kComboNtpZone)->setEditText("-3");
    // After the save the test waits for the reload to show the new ID and zone; the stored
    // "$SYS_TIME 3" is index 2 plus one, the same mapping the read uses.
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditDeviceId) == "0042"; }));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kComboNtpZone) == "-3"; }));
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboTimeFormat), 2);
    EXPECT_EQ(m_device->storedLine("$SYS_TIME"), "$SYS_TIME 3");
}
