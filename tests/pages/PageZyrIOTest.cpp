// The device-id and ZyrIO options page: every key of a line acts (a line with two
// keys fills two controls), the enables whose two answers are separate keys, the Save
// block without the NTP settings and the reload after it, the script block, and a save
// that round-trips through the simulated device.
#include "pages/links/PageZyrIO.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QValidator>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageZyrIO;

namespace
{

struct ZyrIOPage : pagetest::OnLink<CPageZyrIO> {
    QString text(int id) const { return page.GetDlgItemText(id); }
    void fill()
    {
        for (const char* line :
            { "$M2M_TID 17", "$DID 0042", "$GDTU_EN 1", "$M2MD_DTUFRAMETO 50", "$M2MD_DTUSCANTO 200", "$M2M_ZYRIOPOS 1",
                "$M2M_ZYRNTP 1", "$MTCP_EXT 1", "$NTP_EN 1", "$NTP_SVR 10.0.0.5", "$NTP_PORT 123", "$M2M_SYNCEN 1" })
            page.ParseLine(line);
    }
};

} // namespace

TEST_F(ZyrIOPage, CaptionsAndLists)
{
    EXPECT_EQ(text(P::kLabelMtcpUid), "Modbus-TCP unit id");
    EXPECT_EQ(text(P::kChkSync), "Synchronise the configuration to the server at start");
    EXPECT_EQ(page.ComboGetCount(P::kCboMtcpType), 2);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboMtcpType), -1);
    // the port takes digits only
    const QValidator* digits = page.GetDlgItemAs<QLineEdit>(P::kEditNtpPort)->validator();
    ASSERT_NE(digits, nullptr);
    QString typed = "12a";
    int pos = 3;
    EXPECT_EQ(digits->validate(typed, pos), QValidator::Invalid);
}

TEST_F(ZyrIOPage, EachKeyShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, "1"/"0" for a box, the index for the combo
    };
    const Case cases[] = {
        { "$M2M_TID 5", P::kEditMtcpUid, "5" },
        { "$DID 0042", P::kEditDeviceId, "0042" },
        // "$DID" inside a longer key: the text from byte 5 all the same
        { "$DIDX 77", P::kEditDeviceId, " 77" },
        { "$GDTU_EN 1", P::kChkDtu, "1" },
        { "$GDTU_EN 0", P::kChkDtu, "0" },
        // both keys act, "0" first: the box ends ticked
        { "$GDTU_EN 0 $GDTU_EN 1", P::kChkDtu, "1" },
        { "$M2MD_DTUFRAMETO 50", P::kEditFrameTo, "50" },
        { "$M2MD_DTUSCANTO 200", P::kEditScanTo, "200" },
        { "$M2M_ZYRIOPOS 1", P::kChkZyrIOPos, "1" },
        { "$M2M_ZYRIOPOS 2", P::kChkZyrIOPos, "0" },
        { "$M2M_ZYRNTP 1", P::kChkZyrNtp, "1" },
        { "$MTCP_EXT 1", P::kCboMtcpType, "1" },
        { "$MTCP_EXT 2", P::kCboMtcpType, "-1" },
        { "$NTP_EN 1", P::kChkNtpEn, "1" },
        // "1" first, then "0": the box ends cleared
        { "$NTP_EN 1 $NTP_EN 0", P::kChkNtpEn, "0" },
        { "$NTP_SVR 10.0.0.5", P::kEditNtpSvr, "10.0.0.5" },
        { "$NTP_PORT 123", P::kEditNtpPort, "123" },
        { "$M2M_SYNCEN 1", P::kChkSync, "1" },
        // short lines give empty values
        { "$M2M_TID", P::kEditMtcpUid, "" },
        { "$M2M_SYNCEN ", P::kChkSync, "0" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(page.IsDlgButtonChecked(c.id), QByteArray(c.shown).toInt()) << c.line;
        else if (c.id == P::kCboMtcpType)
            EXPECT_EQ(page.ComboGetCurSel(c.id), QByteArray(c.shown).toInt()) << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(c.shown)) << c.line;
    }
}

TEST_F(ZyrIOPage, OneLineWithTwoKeysFillsBoth)
{
    page.ParseLine("$M2M_TID 9 $M2M_SYNCEN 1");
    EXPECT_EQ(text(P::kEditMtcpUid), "9 $M2M_SYNCEN 1");
    // the sync box reads byte 12 of the line, which is not its value here
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkSync), 0);
    page.ParseLine("$M2M_SYNCEN 1 $M2M_TID");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkSync), 1);
    EXPECT_EQ(text(P::kEditMtcpUid), "EN 1 $M2M_TID");
}

TEST_F(ZyrIOPage, SaveLeavesTheNtpSettingsOutAndReloads)
{
    fill();
    page.SetDlgItemText(P::kEditNtpSvr, "changed");
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageZyrIO/save.txt"));
    for (int id :
        { P::kEditMtcpUid, P::kEditDeviceId, P::kEditFrameTo, P::kEditScanTo, P::kEditNtpSvr, P::kEditNtpPort })
        EXPECT_EQ(text(id), "") << id;
    for (int id : { P::kChkDtu, P::kChkZyrNtp, P::kChkNtpEn, P::kChkZyrIOPos, P::kChkSync })
        EXPECT_EQ(page.IsDlgButtonChecked(id), 0) << id;
    EXPECT_EQ(page.ComboGetCurSel(P::kCboMtcpType), -1);
}

TEST_F(ZyrIOPage, ScriptBlockIsTheTitleAndNineLines)
{
    fill();
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageZyrIO/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

namespace
{

class ZyrIOOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageZyrIO>(PageId::ZyrIO);
        startOnSim([this] {
            m_page = static_cast<CPageZyrIO*>(m_dlg->Pages().Dialog(PageId::ZyrIO));
            return m_page && m_page->IsDlgButtonChecked(P::kChkSync) == 1;
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::ZyrIO);
    }
    CPageZyrIO* m_page = nullptr;
};

} // namespace

TEST_F(ZyrIOOnSim, TheFullReadFillsThePageAndASaveRoundTrips)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditMtcpUid), "17");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditDeviceId), "0001");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditNtpSvr), "ntp.example.net");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboMtcpType), 1);

    m_page->SetDlgItemText(P::kEditFrameTo, "80");
    m_page->CheckDlgButton(P::kChkZyrNtp, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_M2M"));
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%M2MZYRIOPOS1", "%MODUID17", "%ID0001", "%GDTUEN0", "%M2MDTUFRAMETO80",
            "%M2MDTUSCANTO200", "%M2MZYRNTPEN0", "%M2MMTCPEXTEN1", "%M2MSYNCEN1", "%COMMITCMD", "%DUMP_SYS",
            "%DUMP_M2M"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditFrameTo) == "80"; }));
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkZyrNtp), 0);
}
