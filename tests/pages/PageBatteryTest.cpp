// The power and battery alarm page: what each answer shows, the first-key-wins order, the
// two texts hidden until a power-lost text arrives and sent or scripted only from then on
// (or once typed), their UCS-2 coding, the Save block and the script block; and a save
// that comes back in the read of the simulated device.
#include "pages/sensors/PageBattery.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageBattery;

namespace
{

struct BatteryPage : pagetest::OnLink<CPageBattery> {
    // g_bUcsCharset is global, so the UCS test's setting is undone after each test.
    ~BatteryPage() override { g_bUcsCharset = false; }
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    // Returns true only when all four labels and edits show. The check inside fails the test if
    // some show and others do not.
    bool textsShown() const
    {
        bool all = true;
        bool none = true;
        for (int id : { P::kLabelAlarmText, P::kLabelRecoverText, P::kEditAlarmText, P::kEditRecoverText }) {
            const bool shown = !page.GetDlgItem(id)->isHidden();
            all = all && shown;
            none = none && !shown;
        }
        EXPECT_TRUE(all || none) << "the texts and labels show together";
        return all;
    }
};

} // namespace

TEST_F(BatteryPage, CaptionsFromTheLanguageFile)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Built-in battery");
    EXPECT_EQ(text(P::kLabelConfirm), "Power failure confirmation time (seconds)");
    EXPECT_EQ(text(P::kChkBatteryAlarm), "Alarm when external power fails");
    EXPECT_EQ(text(P::kLabelAlarmText), "Message when power is lost");
    EXPECT_EQ(text(P::kLabelRecoverText), "Message when power comes back");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    // The reload button carries its caption as a tooltip.
    EXPECT_TRUE(page.GetDlgItem(P::kBtnReload)->toolTip().contains("Reload"));
    // Until a power-lost text arrives, the two texts and their labels stay hidden.
    EXPECT_FALSE(textsShown());
}

TEST_F(BatteryPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, or "1"/"0" for a box
    };
    // Cases apply in order on one page. When a line holds both states, "1" is tested first and
    // wins. A $POWDLY line takes everything after its key, so "3 $BATEN 1" lands in the edit.
    // kChkPowerSms keeps the 0 that "$SYSBATTSMS 0" left.
    const Case cases[] = {
        { "$POWDLY 10", P::kEditConfirm, "10" },
        { "$BATEN 1", P::kChkBatteryAlarm, "1" },
        { "$BATEN 0", P::kChkBatteryAlarm, "0" },
        { "$BATEN 0 $BATEN 1", P::kChkBatteryAlarm, "1" }, // "1" is tested first
        { "$POWLS 60", P::kEditResend, "60" },
        { "$POWAS 5", P::kEditInterval, "5" },
        { "$SYSBATTSMS 1", P::kChkPowerSms, "1" },
        { "$SYSBATTSMS 0 $SYSBATTSMS 1", P::kChkPowerSms, "1" },
        { "$SYSBATTSMS 0", P::kChkPowerSms, "0" },
        { "$POWRECOVERSMS Back", P::kEditRecoverText, "Back" },
        { "$POWALARMSMS Lost", P::kEditAlarmText, "Lost" },
        // the first key found wins: a "$POWDLY" line is examined for nothing else
        { "$POWDLY 3 $BATEN 1", P::kEditConfirm, "3 $BATEN 1" },
        { "$POWDLY 3 $SYSBATTSMS 1", P::kChkPowerSms, "0" },
        // short lines: the value is empty
        { "$POWDLY", P::kEditConfirm, "" },
        { "$POWLS", P::kEditResend, "" },
        { "$POWALARMSMS ", P::kEditAlarmText, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QByteArray shown(c.shown);
        // Boxes are told apart from edits by their widget class.
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(c.id)))
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.line;
    }
}

TEST_F(BatteryPage, TheTextsShowOnlyOnceAPowerLostTextArrivesAndStay)
{
    // A power-back text alone fills its edit but leaves both texts hidden.
    page.ParseLine("$POWRECOVERSMS Back");
    EXPECT_EQ(text(P::kEditRecoverText), "Back");
    EXPECT_FALSE(textsShown());
    page.ParseLine("$POWALARMSMS Lost");
    EXPECT_TRUE(textsShown());
    // Once shown, the texts stay shown through a reset, which only blanks them.
    page.ResetControls();
    EXPECT_TRUE(textsShown());
    EXPECT_EQ(text(P::kEditAlarmText), "");
    EXPECT_EQ(text(P::kEditRecoverText), "");
}

TEST_F(BatteryPage, TheTextsGoOutOnlyOnceTheDeviceReportedOneOrTheUserTyped)
{
    page.ParseLine("$POWRECOVERSMS Back");
    // Only the power-back text has arrived, so this save leaves both texts out.
    page.OnSave();
    EXPECT_TRUE(
        testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageBattery/save-without-texts.txt"));
    EXPECT_EQ(text(P::kEditRecoverText), "") << "the save reads the page again";
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageBattery/script-without-texts.txt"));

    // With a power-lost text reported, the next save includes both texts.
    for (const char* line : { "$POWDLY 10", "$BATEN 1", "$POWLS 60", "$POWAS 5", "$SYSBATTSMS 1", "$POWALARMSMS Lost",
             "$POWRECOVERSMS Back" })
        page.ParseLine(line);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageBattery/save.txt"));
    // The save read the page again and blanked it, so the same answers are fed once more before
    // the script is built.
    for (const char* line : { "$POWDLY 10", "$BATEN 1", "$POWLS 60", "$POWAS 5", "$SYSBATTSMS 1", "$POWALARMSMS Lost",
             "$POWRECOVERSMS Back" })
        page.ParseLine(line);
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageBattery/script.txt"));
}

TEST_F(BatteryPage, TypingIntoATextCountsAsKnowingThem)
{
    // Only a test reaches the hidden edits; a user reaches them once they show.
    auto* edit = page.GetDlgItemAs<QLineEdit>(P::kEditAlarmText);
    // setText from code does not count as typing.
    edit->setText("set");
    page.WriteSettings(0, nullptr);
    // Seven lines go out: the start line, the five settings and the commit line, with neither
    // text.
    EXPECT_EQ(link.sent.size(), 7) << "a text set by the program is not typed";
    link.takeLog();
    edit->setCursorPosition(3);
    // A real key press on the edit marks the texts as known, so the next write includes them.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
    QApplication::sendEvent(edit, &typed);
    page.WriteSettings(0, nullptr);
    // Entries 6 and 7 follow the start line and the five settings. The empty power-back text goes
    // out as its command word alone.
    EXPECT_THAT(link.sent.mid(6, 2), ElementsAre("%BATAset!\r", "%BATR\r"));
}

TEST_F(BatteryPage, UcsTextsAreDecodedForShowAndCodedForSave)
{
    g_bUcsCharset = true;
    // Each four hex digits decode as one UCS-2 unit: 0041 0042 is AB, and 004F 004B is OK.
    page.ParseLine("$POWALARMSMS 00410042");
    page.ParseLine("$POWRECOVERSMS 004F004B");
    EXPECT_EQ(text(P::kEditAlarmText), "AB");
    EXPECT_EQ(text(P::kEditRecoverText), "OK");
    // Set from code, yet it still goes out because the device already reported a power-lost text.
    page.SetDlgItemText(P::kEditRecoverText, "ok");
    page.WriteSettings(0, nullptr);
    // Both texts go out coded as four hex digits per character; for example, o is 006F and k is
    // 006B.
    EXPECT_THAT(link.sent.mid(6, 2), ElementsAre("%BATA00410042\r", "%BATR006F006B\r"));
    EXPECT_EQ(text(P::kEditAlarmText), "AB") << "the edits keep the plain texts";
}

TEST_F(BatteryPage, ReloadClearsAndAsksInOneWaitedWrite)
{
    page.ParseLine("$BATEN 1");
    page.ParseLine("$POWAS 5");
    // Reload blanks the page and asks for both dumps in one send that waits 3000.
    page.Reload();
    EXPECT_FALSE(checked(P::kChkBatteryAlarm));
    EXPECT_EQ(text(P::kEditInterval), "");
    EXPECT_EQ(link.takeLog(), QStringList { "send 3000 %DUMP_GPIO\\r%DUMP_ROMSMS\\r" });
}

namespace
{

class BatteryOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageBattery>(PageId::Battery);
        startOnSim([this] {
            m_page = static_cast<CPageBattery*>(m_dlg->Pages().Dialog(PageId::Battery));
            // The page counts as loaded once the power-back edit shows the device's text.
            return m_page && m_page->GetDlgItemText(P::kEditRecoverText) == "Mains power restored";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageBattery* m_page = nullptr;
};

} // namespace

TEST_F(BatteryOnSim, ASaveRoundTripsThroughTheDevice)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditAlarmText), "Mains power lost");
    // The alarm text edit must be shown, because the device's read carried a power-lost text.
    EXPECT_TRUE(m_page->IsDlgItemVisible(P::kEditAlarmText) || !m_page->GetDlgItem(P::kEditAlarmText)->isHidden());
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditConfirm), "10");
    m_page->SetDlgItemText(P::kEditConfirm, "20");
    m_page->CheckDlgButton(P::kChkPowerSms, 0);
    m_page->SetDlgItemText(P::kEditAlarmText, "Power off");
    m_page->OnSave();
    // %DUMP_ROMSMS is the last request of the save, so hearing it means the whole block arrived.
    ASSERT_TRUE(hears("%DUMP_ROMSMS"));
    // The power SMS box goes out first. Both texts are sent because the device reported them, and
    // the power-back text goes out unchanged.
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%POWERSMSEN0", "%POWAS5", "%POWDLY20", "%BATEN1", "%POWLS60", "%BATAPower off",
            "%BATRMains power restored", "%COMMITCMD", "%DUMP_GPIO", "%DUMP_ROMSMS"));
    // Waits for the reload's answer to refill the text that the save cleared.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditAlarmText) == "Power off"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditConfirm), "20");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkPowerSms), 0);
}
