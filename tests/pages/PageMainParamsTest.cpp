// The main parameters page: what each answer line shows, the first-key-wins parser on
// odd lines, the Save block line by line with its frame and waits, the timer that
// follows the forwarding box, the script block; and a save that round-trips through
// the simulated device.
#include "pages/basic/PageMainParams.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "pages/kit/UpDown.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageMainParams;

namespace
{

// The fixture's destructor clears the global UCS-2 flag, which one test reads and other tests
// could set.
struct MainParamsPage : pagetest::OnLink<CPageMainParams> {
    ~MainParamsPage() override { g_bUcsCharset = false; }
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
};

} // namespace

TEST_F(MainParamsPage, CaptionsTitleAndTheLevelStepper)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Main parameters");
    EXPECT_EQ(text(P::kChkDas), "Daily report message");
    EXPECT_EQ(text(P::kChkAlarmMemo), "Alarm messages carry the device ID, description and time");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    EXPECT_TRUE(page.GetDlgItem(P::kBtnReload)->toolTip().contains("Reload"));
    // the edits are named by their labels, the level edit by its box
    EXPECT_EQ(page.GetDlgItemAs<QLabel>(P::kLabelFwdKey)->buddy(), page.GetDlgItem(P::kEditFwdKey));
    EXPECT_EQ(page.GetDlgItem(P::kEditCsqLow)->accessibleName(), text(P::kChkCsqAlarm));

    // The stepper is buddied to the level edit. From 35, two steps up give 36 and no more, so 36
    // is the top; from 0, a step down stays at 0.
    auto* stepper = page.GetDlgItemAs<kit::UpDown>(P::kSpinCsqLow);
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->GetBuddy(), page.GetDlgItem(P::kEditCsqLow));
    page.SetDlgItemText(P::kEditCsqLow, "35");
    stepper->Step(1);
    stepper->Step(1);
    EXPECT_EQ(text(P::kEditCsqLow), "36");
    page.SetDlgItemText(P::kEditCsqLow, "0");
    stepper->Step(-1);
    EXPECT_EQ(text(P::kEditCsqLow), "0");
}

TEST_F(MainParamsPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, or "1"/"0" for a box
    };
    // Cases run in order on one page. The forwarding keyword arrives as UCS-2 hex even though the
    // UCS-2 flag is clear here: 00410042 shows as "AB".
    const Case cases[] = {
        { "$DAS 1", P::kChkDas, "1" },
        { "$DAS 0", P::kChkDas, "0" },
        { "$CSQLOW 12", P::kEditCsqLow, "12" },
        { "$PRTCS 1", P::kChkPrtCs, "1" },
        { "$PRTSP 1", P::kChkPrtSp, "1" },
        { "$SPN 10086", P::kEditSp, "10086" },
        { "$SIGNALA 1", P::kChkCsqAlarm, "1" },
        { "$RPLSUC 1", P::kChkRplSuc, "1" },
        { "$RPLERR 1", P::kChkRplErr, "1" },
        { "$FWDSMS 1", P::kChkFwdSms, "1" },
        { "$FWDSMS 2", P::kChkFwdSms, "0" }, // only "1" ticks it
        { "$MODEM_FWDSPAN 30", P::kEditFwdSpan, "30" },
        { "$FWDKEY 00410042", P::kEditFwdKey, "AB" }, // always UCS-2 hex
        { "$CKBSP 10010", P::kEditCheckSp, "10010" },
        { "$CKBCD YE", P::kEditCheckCode, "YE" },
        { "$AWB 1", P::kChkAlarmMemo, "1" },
        { "$ALARMSMSGPS 1", P::kChkAlarmGps, "1" },
        // short lines: the value is empty
        { "$CSQLOW ", P::kEditCsqLow, "" },
        { "$SPN", P::kEditSp, "" },
        { "$FWDKEY ", P::kEditFwdKey, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QByteArray shown(c.shown);
        // Whether a case checks a box or a text is decided by the kind of widget found for the id.
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.line;
    }
}

TEST_F(MainParamsPage, TheFirstKeyFoundWinsAndOtherLinesChangeNothing)
{
    // Only the first key found acts: the box is ticked and the SP edit stays empty.
    page.ParseLine("$DAS 1 $SPN 555");
    EXPECT_TRUE(checked(P::kChkDas));
    EXPECT_EQ(text(P::kEditSp), "");
    // "$DAS 2" is neither key of the box, so the line goes on to "$SPN", whose value
    // starts at byte 5 of the line wherever the key was found
    page.ParseLine("$DAS 2 $SPN 555");
    EXPECT_TRUE(checked(P::kChkDas));
    EXPECT_EQ(text(P::kEditSp), "2 $SPN 555");
    // A line that is empty, lacks the leading '$', has a lowercase key, or gives a box a value
    // other than "1" or "0" changes neither box.
    for (const char* line : { "", "$", "DAS 1", "$das 1", "$AWB", "$ALARMSMSGPS 2" })
        page.ParseLine(line);
    EXPECT_TRUE(checked(P::kChkDas));
    EXPECT_FALSE(checked(P::kChkAlarmMemo));
}

TEST_F(MainParamsPage, ASaveOfAnEmptyPageSendsTheBlockThenAsksAgain)
{
    page.OnSave();
    // The block for an empty page is compared with the stored golden file; afterwards no
    // transaction is held open on the link.
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageMainParams/save.txt"));
    EXPECT_FALSE(link.InTransaction());
}

TEST_F(MainParamsPage, SaveLinesFollowTheControls)
{
    page.CheckDlgButton(P::kChkAlarmMemo, 1);
    page.SetDlgItemText(P::kEditFwdKey, "AB");
    page.SetDlgItemText(P::kEditFwdSpan, "15min");
    page.SetDlgItemText(P::kEditCheckSp, "10010");
    page.SetDlgItemText(P::kEditCheckCode, "YE\r\n%ATF"); // typed line breaks never end a command
    page.WriteSettings(0, nullptr);
    EXPECT_THAT(link.sent.mid(9, 8),
        ElementsAre("%AWB1\r", "%AWT1\r", "%AWID1\r", "%AWGPS0\r", "%FWDSMS0\r", "%FWDKEY00410042\r",
            "%MODEMFWDSPAN15\r", "%CHECKBALANCE10010,YE%ATF\r"));
    link.takeLog();
    page.SetDlgItemText(P::kEditFwdSpan, "abc");
    page.WriteSettings(0, nullptr);
    // A span with no leading number sends 0.
    EXPECT_EQ(link.sent.value(15), "%MODEMFWDSPAN0\r");
    // the edit keeps the plain keyword: a second save codes it once again, not twice
    EXPECT_EQ(link.sent.value(14), "%FWDKEY00410042\r");
    EXPECT_EQ(text(P::kEditFwdKey), "AB");
}

TEST_F(MainParamsPage, ASaveWhileAnotherOperationHoldsTheDeviceSendsNothing)
{
    // While another transaction holds the device, WriteSettings sends nothing and the link counts
    // one refused attempt.
    DeviceTransaction other(&link);
    ASSERT_TRUE(other);
    page.WriteSettings(0, nullptr);
    EXPECT_TRUE(link.sent.isEmpty());
    EXPECT_EQ(link.refused, 1);
}

TEST_F(MainParamsPage, ReloadBlanksWhatTheDeviceSendsAndAsksInOneWrite)
{
    page.ParseLine("$DAS 1");
    page.ParseLine("$CKBCD YE");
    // Reload blanks only the values that come from the device, while captions such as the box's
    // text stay; both dump requests go out in one write.
    page.Reload();
    EXPECT_FALSE(checked(P::kChkDas));
    EXPECT_EQ(text(P::kEditCheckCode), "");
    EXPECT_EQ(text(P::kChkDas), "Daily report message");
    EXPECT_EQ(link.takeLog(), QStringList { "write %DUMP_SYS\\r%DUMP_ROMSMS\\r" });
}

TEST_F(MainParamsPage, TheTimerEnablesTheForwardingFieldsWithTheBox)
{
    const int fields[] = { P::kEditFwdKey, P::kEditFwdSpan, P::kEditCheckSp, P::kEditCheckCode };
    page.SetDlgItemText(P::kEditCheckSp, "10010");
    // On each tick the four forwarding fields are enabled to match the forwarding box: off, then
    // on, then off again.
    page.OnTimer(P::kTimerFields);
    for (int id : fields)
        EXPECT_FALSE(page.IsDlgItemEnabled(id)) << id;
    page.CheckDlgButton(P::kChkFwdSms, 1);
    page.OnTimer(P::kTimerFields);
    for (int id : fields)
        EXPECT_TRUE(page.IsDlgItemEnabled(id)) << id;
    page.CheckDlgButton(P::kChkFwdSms, 0);
    page.OnTimer(P::kTimerFields);
    page.WriteSettings(0, nullptr);
    // sent[16] is the balance-check line, which still carries "10010" though its edit is disabled,
    // with an empty code after the comma.
    EXPECT_EQ(link.sent.value(16), "%CHECKBALANCE10010,\r") << "disabled texts are still sent";
}

TEST_F(MainParamsPage, ScriptBlockIsTheTitleAndSixteenLines)
{
    // The keyword line is hex for "BAL"; the script block built from these answers must match the
    // golden file and sends nothing.
    for (const char* line : { "$DAS 1", "$CSQLOW 12", "$SPN 10086", "$FWDKEY 00420041004C", "$MODEM_FWDSPAN 30",
             "$CKBSP 10010", "$CKBCD YE", "$AWB 1" })
        page.ParseLine(line);
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageMainParams/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

namespace
{

class MainParamsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageMainParams>(PageId::MainParams);
        // Setup waits until the check code shows "YE", the last value of the device's full read.
        startOnSim([this] {
            m_page = static_cast<CPageMainParams*>(m_dlg->Pages().Dialog(PageId::MainParams));
            return m_page && m_page->GetDlgItemText(P::kEditCheckCode) == "YE";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageMainParams* m_page = nullptr;
};

} // namespace

TEST_F(MainParamsOnSim, ASaveRoundTripsThroughTheDevice)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditFwdKey), "BAL");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDas), 1);
    m_page->CheckDlgButton(P::kChkDas, 0);
    m_page->SetDlgItemText(P::kEditFwdKey, "KEY");
    m_page->SetDlgItemText(P::kEditCheckCode, "YUE");
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_ROMSMS"));
    // The 20 lines are the STARTCMD frame, the settings, COMMITCMD third from last, and then the
    // two dumps that reload the page.
    const QList<QByteArray> lines = heard();
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_EQ(lines.value(lines.size() - 3), "%COMMITCMD");
    EXPECT_EQ(lines.size(), 20);
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditCheckCode) == "YUE"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditFwdKey), "KEY");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDas), 0);
    // The device stores the keyword as UCS-2 hex: "KEY" becomes 004B 0045 0059, while the edit
    // shows it decoded.
    EXPECT_EQ(m_device->storedLine("$FWDKEY"), "$FWDKEY 004B00450059");
}
