// The wireless alarm host page: its lists as the dialog's initialisation leaves them,
// the whole Save block (after initialisation and after a reload), the daytime window,
// the parser with its 22 keys and short lines, the remote control's send button, the
// exclusive host-button boxes, the direct commands with the once-per-run learning hint,
// the script block; and a save that the simulated device stores.
#include "pages/basic/PageH42Host.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "platform/ScriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

using P = CPageH42Host;

namespace
{

// Fixture with a ScriptedPrompts that records the message boxes the page raises; sel returns -1
// when a list has no selection.
struct H42Page : pagetest::OnLink<CPageH42Host> {
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    int sel(int id) const { return page.ComboGetCurSel(id); }
    QString text(int id) const { return page.GetDlgItemText(id); }
    ScriptedPrompts prompts;
};

} // namespace

// Both output lists end with a "None" entry after outputs 0 to 3, and initialisation selects it;
// the mode and daytime lists start with no selection, and the minute lists show two-digit text.
TEST_F(H42Page, TheListsAfterInitialisation)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "H42A");
    EXPECT_EQ(text(P::kLabelInDly), "Entry delay (s)");
    EXPECT_EQ(text(P::kChkSavePower), "Modem power saving");
    for (int id : { P::kComboRingOc, P::kComboBtnOc }) {
        ASSERT_EQ(page.ComboGetCount(id), 5);
        EXPECT_EQ(page.ComboGetLBText(id, 0), "Output 0");
        EXPECT_EQ(page.ComboGetLBText(id, 3), "Output 3");
        EXPECT_EQ(page.ComboGetLBText(id, 4), "None");
        EXPECT_EQ(sel(id), P::kOutputNone);
    }
    EXPECT_EQ(page.ComboGetCount(P::kComboRingMode), 2);
    EXPECT_EQ(page.ComboGetLBText(P::kComboSpkMode, 1), "Speaker: monitor");
    EXPECT_EQ(page.ComboGetCount(P::kComboDayStartHour), 24);
    EXPECT_EQ(page.ComboGetCount(P::kComboDayEndMin), 60);
    EXPECT_EQ(page.ComboGetLBText(P::kComboDayEndHour, 7), "07");
    EXPECT_EQ(page.ComboGetLBText(P::kComboDayStartMin, 59), "59");
    for (int id : { P::kComboRingMode, P::kComboSpkMode, P::kComboDayStartHour, P::kComboDayEndMin })
        EXPECT_EQ(sel(id), -1) << id;
    EXPECT_FALSE(page.GetDlgItem(P::kComboDayEndMin)->accessibleName().isEmpty());
}

// The golden file holds the framed block as initialisation leaves the page, followed by the reload
// requests.
TEST_F(H42Page, ASaveRightAfterInitialisationSendsTheWholeBlock)
{
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageH42Host/save.txt"));
    EXPECT_FALSE(link.InTransaction());
}

// After Reload no list has a selection, so each list command carries -1, the four daytime lists go
// as four -1 in one command, and the empty pulse edit gives a command with no value.
TEST_F(H42Page, ASaveAfterAReloadSendsMinusOneForEveryList)
{
    page.Reload();
    link.takeLog();
    page.WriteSettings(0, nullptr);
    ASSERT_EQ(link.sent.size(), 22);
    EXPECT_EQ(link.sent[13], "%CH42RINGOC-1\r");
    EXPECT_EQ(link.sent[14], "%CH42BTNOC-1\r");
    EXPECT_EQ(link.sent[15], "%CH42RINGMODE-1\r");
    EXPECT_EQ(link.sent[16], "%MODEMSPKMODE-1\r");
    EXPECT_EQ(link.sent[17], "%CH42OCPULSE\r");
    EXPECT_EQ(link.sent[20], "%SYSDAYLIGHT-1,-1,-1,-1\r");
}

// The daytime command at index 20 lists start hour, start minute, end hour and end minute in that
// order; selection indices 7, 30, 19 and 0 give "7,30,19,0".
TEST_F(H42Page, TheDaytimeWindowGoesAsFourNumbers)
{
    page.ComboSetCurSel(P::kComboDayStartHour, 7);
    page.ComboSetCurSel(P::kComboDayStartMin, 30);
    page.ComboSetCurSel(P::kComboDayEndHour, 19);
    page.ComboSetCurSel(P::kComboDayEndMin, 0);
    page.SetDlgItemText(P::kEditInDly, "30\r\n%ATF");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(20), "%SYSDAYLIGHT7,30,19,0\r");
    EXPECT_EQ(link.sent.value(6), "%INDLY30%ATF\r") << "a typed line break never ends a command";
}

// Each case is checked by the control's type: a box against "1", a list against the index as a
// number, any other control against its text. An index past the five entries, such as 9, or a
// negative one, such as -3, leaves the list with no selection.
TEST_F(H42Page, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, "1"/"0" for a box, the index for a list
    };
    const Case cases[] = {
        { "$H42ARMDELAY 60", P::kEditOutDly, "60" },
        { "$H42ALARMDELAY 30", P::kEditInDly, "30" },
        { "$H42WSIRENBEEP 1", P::kChkSirenBeep, "1" },
        { "$H42WSIRENBEEP 0", P::kChkSirenBeep, "0" },
        { "$H42SNDALARMDELAY 1", P::kChkSndAlarmDly, "1" },
        { "$H42BTNARM 1", P::kChkBtnArm, "1" },
        { "$H42NIGHTSNDOFF 1", P::kChkNightSndOff, "1" },
        { "$MODEM_POWSAVE 1", P::kChkSavePower, "1" },
        { "$H42TAMPERSMS 1", P::kChkTamperSms, "1" },
        { "$H42TAMPERSND 1", P::kChkTamperSound, "1" },
        { "$H42BTNSNDCTRL 1", P::kChkBtnSndCtrl, "1" },
        { "$H42BTNSOSALARM 1", P::kChkBtnSos, "1" },
        { "$H42BTNCSCALL 1", P::kChkBtnCall, "1" },
        { "$H42TAMPERURG 1", P::kChkTamper24, "1" },
        { "$H42BTNWCTRL 1", P::kChkBtnWCtrl, "1" },
        { "$H42TAMPERSMS 2", P::kChkTamperSms, "0" }, // only "1" ticks
        { "$H42RINGOC 2", P::kComboRingOc, "2" },
        { "$H42BTNOKOC 3", P::kComboBtnOc, "3" },
        { "$H42RINGMODE 1", P::kComboRingMode, "1" },
        { "$H42SPKMODE 1", P::kComboSpkMode, "1" },
        { "$H42OCPULSE 5", P::kEditOcPulse, "5" },
        // short and odd values: no digits select item 0, an index past the list none
        { "$H42RINGOC ", P::kComboRingOc, "0" },
        { "$H42RINGOC x", P::kComboRingOc, "0" },
        { "$H42BTNOKOC 9", P::kComboBtnOc, "-1" },
        { "$H42SPKMODE -3", P::kComboSpkMode, "-1" },
        { "$H42OCPULSE ", P::kEditOcPulse, "" },
        { "$H42BTNSOSALARM ", P::kChkBtnSos, "0" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QString shown = QString::fromLatin1(c.shown);
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
        else if (qobject_cast<QComboBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(sel(c.id), shown.toInt()) << c.line;
        else
            EXPECT_EQ(text(c.id), shown) << c.line;
    }
    EXPECT_TRUE(link.sent.isEmpty());
}

// The daytime values may be split by a comma or a space; 24 and 60 lie past the 24-hour and
// 60-minute lists and clear both selections, and a key with no values selects item 0 in both.
TEST_F(H42Page, TheDaytimeAnswersAndTheFirstKeyWins)
{
    page.ParseLine("$SYSDAYLIGHTS 7,30");
    page.ParseLine("$SYSDAYLIGHTE 19 5");
    EXPECT_EQ(sel(P::kComboDayStartHour), 7);
    EXPECT_EQ(sel(P::kComboDayStartMin), 30);
    EXPECT_EQ(sel(P::kComboDayEndHour), 19);
    EXPECT_EQ(sel(P::kComboDayEndMin), 5);
    page.ParseLine("$SYSDAYLIGHTS 24,60");
    EXPECT_EQ(sel(P::kComboDayStartHour), -1);
    EXPECT_EQ(sel(P::kComboDayStartMin), -1);
    page.ParseLine("$SYSDAYLIGHTE");
    EXPECT_EQ(sel(P::kComboDayEndHour), 0);
    EXPECT_EQ(sel(P::kComboDayEndMin), 0);
    // the exit delay is tested before the siren, so the siren stays as it was
    page.ParseLine("$H42ARMDELAY 9 $H42WSIRENBEEP 1");
    EXPECT_EQ(text(P::kEditOutDly), "9 $H42WSIRENBEEP 1");
    EXPECT_FALSE(checked(P::kChkSirenBeep));
    // Lines that are empty, partial, lower case or an unknown key change nothing, so the ring
    // output stays on the None entry initialisation chose.
    for (const char* line : { "", "$", "$H42", "$h42ringoc 1", "$RF_WCTR", "$SYSDAYLIGHT 1,2" })
        page.ParseLine(line);
    EXPECT_EQ(sel(P::kComboRingOc), P::kOutputNone);
}

// Only slot 0 answers touch the send button: it is enabled when the count is non-zero and an id
// follows, with space or comma as separator, and disabled otherwise; a slot 1 answer or a key with
// no slot leaves it as set before.
TEST_F(H42Page, TheRemoteControlAnswerEnablesItsSendButton)
{
    struct Case {
        const char* line;
        bool before;
        bool after;
    };
    const Case cases[] = {
        { "$RF_WCTRL0 1 A1B2", false, true },
        { "$RF_WCTRL0 1", true, false }, // no id
        { "$RF_WCTRL0 0 A1B2", true, false }, // no count
        { "$RF_WCTRL1 1 A1B2", false, false }, // another control: unchanged
        { "$RF_WCTRL1 0", true, true },
        { "$RF_WCTRL", true, true }, // no slot at all
        { "$RF_WCTRL0,2,XY", false, true },
    };
    for (const Case& c : cases) {
        page.EnableDlgItem(P::kBtnSendCtrl, c.before);
        page.ParseLine(c.line);
        EXPECT_EQ(page.IsDlgItemEnabled(P::kBtnSendCtrl), c.after) << c.line;
    }
}

// The clicked box toggles and the other box is cleared whatever state the clicked one ends in:
// from both ticked, a click on SOS unticks SOS and also clears call.
TEST_F(H42Page, AClickOnTheSosOrCallBoxClearsTheOther)
{
    struct Case {
        bool sos, call; // before the click
        int clicked;
        bool sosAfter, callAfter;
    };
    const Case cases[] = {
        { false, false, P::kChkBtnSos, true, false },
        { false, true, P::kChkBtnSos, true, false },
        { true, false, P::kChkBtnCall, false, true },
        { true, false, P::kChkBtnSos, false, false }, // both can be cleared
        // both ticked (as the device may report them): either click clears the other
        { true, true, P::kChkBtnSos, false, false },
        { true, true, P::kChkBtnCall, false, false },
    };
    for (const Case& c : cases) {
        page.CheckDlgButton(P::kChkBtnSos, c.sos);
        page.CheckDlgButton(P::kChkBtnCall, c.call);
        page.GetDlgItemAs<QCheckBox>(c.clicked)->click();
        EXPECT_EQ(checked(P::kChkBtnSos), c.sosAfter) << c.sos << c.call << c.clicked;
        EXPECT_EQ(checked(P::kChkBtnCall), c.callAfter) << c.sos << c.call << c.clicked;
    }
    EXPECT_TRUE(link.sent.isEmpty());
}

// The hint flag is static and shared by every page object, so it is reset first; the two add
// clicks send two learn commands but raise only one message.
TEST_F(H42Page, TheDirectButtonsWriteAtOnceAndTheLearningHintShowsOncePerRun)
{
    P::s_bLearnHintShown = false;
    for (int id : { P::kBtnAddCtrl, P::kBtnAddCtrl, P::kBtnDelCtrl, P::kBtnSendCtrl, P::kBtnSendAlarm })
        page.GetDlgItemAs<QPushButton>(id)->click();
    EXPECT_EQ(link.takeLog(),
        QStringList({ "write %LWCTRL0\\r", "write %LWCTRL0\\r", "write %EWCTRL0\\r", "write %SENDWCTRL0\\r",
            "write %SENDHOSTALARMRF\\r" }));
    const auto messages = prompts.callsOf(ScriptedPrompts::Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, Prompts::Icon::Information);
    EXPECT_TRUE(messages[0].text.startsWith("Learning started")) << messages[0].text.toStdString();
    // another page object of the same run does not show it again
    CPageH42Host other;
    // The second page shares the fixture's link and host; calling OnLearnControl directly shows
    // the static flag, not the object, stops the hint.
    other.m_pLink = &link;
    other.CreateChild(&host);
    other.OnLearnControl();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Message), 1);
}

TEST_F(H42Page, ReloadClearsEverythingAndAsksForTwoGroupsInOneWrite)
{
    for (const char* line :
        { "$H42ARMDELAY 60", "$H42WSIRENBEEP 1", "$H42BTNWCTRL 1", "$H42SPKMODE 1", "$SYSDAYLIGHTE 19,0" })
        page.ParseLine(line);
    page.Reload();
    EXPECT_EQ(text(P::kEditOutDly), "");
    EXPECT_FALSE(checked(P::kChkSirenBeep));
    EXPECT_FALSE(checked(P::kChkBtnWCtrl));
    for (int id : { P::kComboRingOc, P::kComboBtnOc, P::kComboSpkMode, P::kComboDayEndHour, P::kComboDayEndMin })
        EXPECT_EQ(sel(id), -1) << id;
    // Both dump requests go in one write, each ended by its own CR.
    EXPECT_EQ(link.takeLog(), QStringList { "write %DUMP_H42A\\r%DUMP_TIMER\\r" });
}

TEST_F(H42Page, ScriptBlockIsTheTitleAndTwentyLines)
{
    for (const char* line : { "$H42ARMDELAY 60", "$H42ALARMDELAY 30", "$H42WSIRENBEEP 1", "$H42RINGMODE 1",
             "$SYSDAYLIGHTS 7,30", "$SYSDAYLIGHTE 19,0", "$H42OCPULSE 5" })
        page.ParseLine(line);
    // The golden script comes only from the parsed values; building it sends nothing.
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageH42Host/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

namespace
{

// Registers the page under PageId::H42Host and starts the simulated window; the ready check asks
// only that the page exists.
class H42OnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageH42Host>(PageId::H42Host);
        startOnSim([this] {
            m_page = static_cast<CPageH42Host*>(m_dlg->Pages().Dialog(PageId::H42Host));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageH42Host* m_page = nullptr;
};

} // namespace

TEST_F(H42OnSim, TheDeviceStoresWhatASaveSends)
{
    // the main window never feeds this page: it shows only what its initialisation set
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboRingOc), P::kOutputNone);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditOutDly), "");
    m_page->SetDlgItemText(P::kEditOutDly, "45");
    m_page->ComboSetCurSel(P::kComboDayStartHour, 6);
    m_page->ComboSetCurSel(P::kComboDayStartMin, 15);
    m_page->ComboSetCurSel(P::kComboDayEndHour, 20);
    m_page->ComboSetCurSel(P::kComboDayEndMin, 45);
    m_page->CheckDlgButton(P::kChkTamper24, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    const QList<QByteArray> lines = heard();
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_EQ(lines[21], "%COMMITCMD");
    EXPECT_EQ(lines[22], "%DUMP_H42A");
    EXPECT_EQ(m_device->storedLine("$H42ARMDELAY"), "$H42ARMDELAY 45");
    EXPECT_EQ(m_device->storedLine("$H42TAMPERURG"), "$H42TAMPERURG 0");
    // The ring output was never changed, so the device stores 4, the None index initialisation
    // selected.
    EXPECT_EQ(m_device->storedLine("$H42RINGOC"), "$H42RINGOC 4");
    EXPECT_EQ(m_device->storedLine("$SYSDAYLIGHTS"), "$SYSDAYLIGHTS 6,15");
    EXPECT_EQ(m_device->storedLine("$SYSDAYLIGHTE"), "$SYSDAYLIGHTE 20,45");
    // what the device answers, fed to the parser by hand, shows the saved values again
    for (const char* key : { "$H42ARMDELAY", "$SYSDAYLIGHTS", "$SYSDAYLIGHTE", "$H42RINGOC" })
        m_page->ParseLine(m_device->storedLine(key));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditOutDly), "45");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboDayEndMin), 45);
    // Parsing "$H42RINGOC 4" selects index 4, the None entry, again.
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboRingOc), 4);
}
