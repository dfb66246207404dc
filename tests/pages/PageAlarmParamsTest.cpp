// The system alarm parameters page: the answers (first key found wins, report items by
// substring, hidden controls), the Save block and its frame, the reload that keeps the
// GPS item, hidden values never sent, the script block; and a round trip through the
// simulated device.
#include "pages/basic/PageAlarmParams.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageAlarmParams;

namespace
{

struct AlarmParamsPage : pagetest::OnLink<CPageAlarmParams> {
    // Only state 1 counts as checked.
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    // isHidden reports only an explicit hide, so the result does not depend on whether the page
    // itself is on screen.
    bool visible(int id) const { return !page.GetDlgItem(id)->isHidden(); }
};

} // namespace

TEST_F(AlarmParamsPage, CaptionsAndTheThirteenHiddenControls)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Alarm parameters");
    EXPECT_EQ(text(P::kChkDrpGps), "GPS");
    EXPECT_EQ(text(P::kChkDrpTmp), "Internal temperature");
    // The raw ids are the analog report boxes. Channels 0 to 3 are 1303 to 1306, and channels 4 to
    // 7 are 1317 to 1320, as the $AINDRP cases below show.
    const int hidden[]
        = { P::kLabelInDelay, P::kLabelOutDelay, P::kEditInDelay, P::kEditOutDelay, P::kSpinInDelay, P::kSpinOutDelay,
              P::kChkSndAlarmDelay, 1303, 1304, 1305, 1306, P::kChkDrpEtp, P::kChkDrpCnt, 1317, 1318, 1319, 1320 };
    for (int id : hidden)
        EXPECT_FALSE(visible(id)) << id;
    for (int id : { P::kChkAlarmRing, P::kChkDrpReg, P::kEditMdSmsCount, P::kChkDrpGps, P::kChkDrpDin })
        EXPECT_TRUE(visible(id)) << id;
}

TEST_F(AlarmParamsPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, or "1"/"0" for a box
    };
    // Cases apply in order on one page, so a line that sets nothing keeps what earlier cases left.
    // "$DRP" leaves kChkDrpTmp checked from "$DRPTMP 1". "$SNDALARMDLY 2" clears its box because
    // only "1" checks it.
    const Case cases[] = {
        { "$AR 1", P::kChkAlarmRing, "1" },
        { "$AR 0", P::kChkAlarmRing, "0" },
        { "$AH 1", P::kChkHungUp, "1" },
        { "$UARTEVENT 1", P::kChkUartEvent, "1" },
        { "$SNDALARMDLY 1", P::kChkSndAlarmDelay, "1" },
        { "$SNDALARMDLY 2", P::kChkSndAlarmDelay, "0" },
        { "$INDLY 30", P::kEditInDelay, "30" },
        { "$OUTDLY 60", P::kEditOutDelay, "60" },
        { "$MDSMSS 4", P::kEditMdSmsCount, "4" },
        { "$DRPTMP 1", P::kChkDrpTmp, "1" },
        { "$DRPRSI 1", P::kChkDrpRsi, "1" },
        { "$DRPMEM 1", P::kChkDrpMem, "1" },
        { "$DRPTID 1", P::kChkDrpTid, "1" },
        { "$DRPBAT 1", P::kChkDrpBat, "1" },
        { "$DRPDEF 1", P::kChkDrpDef, "1" },
        { "$DRPDIN 1", P::kChkDrpDin, "1" },
        { "$DRPETP 1", P::kChkDrpEtp, "1" },
        { "$DRPCNT 1", P::kChkDrpCnt, "1" },
        { "$DRPREG 1", P::kChkDrpReg, "1" },
        { "$DRPGPS 1", P::kChkDrpGps, "1" },
        { "$DRPGPS 0", P::kChkDrpGps, "0" },
        // the four-letter form of the register item has its state one byte later
        { "$DRPMREG 0", P::kChkDrpReg, "0" },
        { "$AINDRP5 1", 1318, "1" },
        { "$AINDRP0 1", 1303, "1" },
        { "$AINDRP3 1", 1306, "1" },
        { "$AINDRP7 1", 1320, "1" },
        { "$AINDRP7 0", 1320, "0" },
        // short lines
        { "$MDSMSS", P::kEditMdSmsCount, "" },
        { "$DRP", P::kChkDrpTmp, "1" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QByteArray shown(c.shown);
        // The three edits compare as text; every other id in the table is a box.
        if (c.id == P::kEditInDelay || c.id == P::kEditOutDelay || c.id == P::kEditMdSmsCount)
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.line;
        else
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
    }
}

TEST_F(AlarmParamsPage, FirstKeyWinsAndReportItemsMatchAnywhere)
{
    // Only the first key found is handled, so the $AH part is never read and the hang-up box stays
    // clear.
    page.ParseLine("$AR 1 $AH 1");
    EXPECT_TRUE(checked(P::kChkAlarmRing));
    EXPECT_FALSE(checked(P::kChkHungUp));
    // two item names in one report line: both take the one state
    page.ParseLine("$DRPTMP 1 GPS");
    EXPECT_TRUE(checked(P::kChkDrpTmp));
    EXPECT_TRUE(checked(P::kChkDrpGps));
    // channel digits other than 0 to 7 change nothing
    page.ParseLine("$AINDRP8 1");
    page.ParseLine("$AINDRPx 1");
    page.ParseLine("$AINDRP");
    for (int id : { 1303, 1304, 1305, 1306, 1317, 1318, 1319, 1320 })
        EXPECT_FALSE(checked(id)) << id;
    // The setter takes the channel digit and state without the $AINDRP prefix; channel 5 is box
    // 1318.
    page.SetAnalogReportItem("5 1");
    EXPECT_TRUE(checked(1318));
}

TEST_F(AlarmParamsPage, SaveOfAClearedPageSendsTheBlockThenThreeDumpsInOneWrite)
{
    // Nothing was parsed first, so the golden file records what a save of a cleared page sends,
    // frame and reload included.
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageAlarmParams/save.txt"));
}

TEST_F(AlarmParamsPage, ReloadClearsAllButTheGpsItemAndHiddenValuesAreNeverSent)
{
    for (const char* line : { "$DRPGPS 1", "$DRPTMP 1", "$INDLY 30", "$OUTDLY 60", "$SNDALARMDLY 1", "$DRPETP 1",
             "$DRPCNT 1", "$AINDRP2 1", "$MDSMSS 4" })
        page.ParseLine(line);
    // WriteSettings alone fills link.sent with the setting lines checked below.
    page.WriteSettings(0, nullptr);
    const QByteArray all = link.sent.join();
    // Each value or command word of a hidden control set above must be absent, even though those
    // controls now hold values.
    for (const char* hidden : { "30", "60", "ETP", "CNT", "AIN", "SNDALARM", "INDLY", "OUTDLY" })
        EXPECT_FALSE(all.contains(hidden)) << hidden;
    // Fifteen lines go out with the hidden controls left out.
    EXPECT_EQ(link.sent.size(), 15);
    link.takeLog();
    // Reload blanks the page but keeps the GPS box. It asks for three dumps in one write rather
    // than a waited send.
    page.Reload();
    EXPECT_TRUE(checked(P::kChkDrpGps));
    EXPECT_FALSE(checked(P::kChkDrpTmp));
    EXPECT_FALSE(checked(1305));
    EXPECT_EQ(text(P::kEditInDelay), "");
    EXPECT_EQ(link.takeLog(), QStringList { "write %DUMP_SYS\\r%DUMP_ADS\\r%DUMP_GPIO\\r" });
}

TEST_F(AlarmParamsPage, ScriptBlockIsTheTitleAndThirteenLines)
{
    for (const char* line : { "$AR 1", "$UARTEVENT 1", "$DRPREG 1", "$MDSMSS 4", "$DRPDIN 1", "$DRPGPS 1" })
        page.ParseLine(line);
    // Only the six lines above are set. Building the script sends nothing to the device.
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageAlarmParams/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class AlarmParamsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageAlarmParams>(PageId::AlarmParams);
        startOnSim([this] {
            m_page = static_cast<CPageAlarmParams*>(m_dlg->Pages().Dialog(PageId::AlarmParams));
            // The page counts as loaded once the SMS count edit shows the device's 4.
            return m_page && m_page->GetDlgItemText(P::kEditMdSmsCount) == "4";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageAlarmParams* m_page = nullptr;
};

} // namespace

TEST_F(AlarmParamsOnSim, ASaveRoundTripsThroughTheDevice)
{
    // The simulated device starts with the register item and analog channel 5 reported.
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDrpReg), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(1318), 1);
    m_page->CheckDlgButton(P::kChkDrpReg, 0);
    m_page->CheckDlgButton(P::kChkDrpGps, 1);
    m_page->SetDlgItemText(P::kEditMdSmsCount, "8");
    m_page->OnSave();
    // Hearing %DUMP_SYS shows that the save's reload request reached the device.
    ASSERT_TRUE(hears("%DUMP_SYS"));
    // The reload cleared the edit, so seeing 8 again means the device's answer came back.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditMdSmsCount) == "8"; }));
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDrpReg), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDrpGps), 1);
    // The device stored the cleared register box as "$DRPREG 0".
    EXPECT_EQ(m_device->storedLine("$DRPREG"), "$DRPREG 0");
}
