// The on-board humidity page: the whole-key steps and the sub-key rules as a table of
// short lines (boxes checked exactly on "1"), the clear that empties the reading too, the
// Save block in its own order; and on the simulated device a save that comes back, while
// a full read leaves the page as it is.
#include "pages/sensors/PageHumidity.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageHumidity;

namespace
{

struct HumidityPage : pagetest::OnLink<CPageHumidity> {
    QString shown(int id) const
    {
        if (qobject_cast<QCheckBox*>(page.GetDlgItem(id)))
            return QString::number(page.IsDlgButtonChecked(id));
        if (qobject_cast<QComboBox*>(page.GetDlgItem(id)))
            return QString::number(page.ComboGetCurSel(id));
        return page.GetDlgItemText(id);
    }
};

} // namespace

TEST_F(HumidityPage, CaptionsComeFromThreeSections)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "On-board humidity");
    EXPECT_EQ(page.GetDlgItemText(P::kChkEnable), "Humidity alarm enabled");
    EXPECT_EQ(page.GetDlgItemText(P::kChkInterlock), "Interlock enabled"); // PageTmp100
    EXPECT_EQ(page.GetDlgItemText(P::kChkLog), "Keep a log"); // PageETemp
    EXPECT_EQ(page.ComboGetCount(P::kComboAlarm), 5);
    EXPECT_EQ(page.ComboGetCurSel(P::kComboAlarm), -1);
}

TEST_F(HumidityPage, WholeKeysThenSubKeys)
{
    struct Case {
        const char* line;
        int id;
        const char* shown;
    };
    // Each line on top of what the lines before it left.
    const Case cases[] = {
        { "*HUMIDITY 55.0", P::kEditCurrent, "55.0" },
        { "$HUMLOGT 600", P::kEditLogPeriod, "600" },
        { "$HUMFLAGS 1,0,0,1", P::kChkLog, "1" },
        { "$HUMFLAGS 1,0,0,1", P::kChkRange, "1" },
        { "$HUMSMSSTEP 3", P::kEditAlarmSmsStep, "3" },
        { "$HUMUPT 300", P::kEditUploadPeriod, "300" },
        { "$HUMUPTS 8", P::kEditSpanStart, "8" },
        { "$HUMUPTE 18", P::kEditSpanEnd, "18" },
        { "$HUMILOCK 1", P::kChkInterlock, "1" },
        { "$HUMILOCK 0", P::kChkInterlock, "0" },
        { "$HUMIH 2", P::kComboHigh, "2" },
        { "$HUMIL 9", P::kComboLow, "4" },
        { "$HUMOC 1", P::kComboAlarm, "1" },
        // sub-keys
        { "$HUMH 80", P::kEditHigh, "80" },
        { "$HUML 20", P::kEditLow, "20" },
        { "$HUMB -1.5", P::kEditCalibration, "-1.5" },
        { "$HUMC 61.2", P::kEditCurrent, "61.2" },
        { "$HUMAS 10", P::kEditMessageGap, "10" },
        { "$HUMRS 30", P::kEditRepeat, "30" },
        { "$HUMOS 2", P::kEditHysteresis, "2" },
        { "$HUMDLY 5", P::kEditDelay, "5" },
        { "$HUMUPSTEP 4", P::kEditUploadStep, "4" },
        { "$HUMURG 1", P::kChkUrgent, "1" },
        { "$HUMURG 2", P::kChkUrgent, "0" }, // only "1" checks
        { "$HUMSND 1", P::kChkSound, "1" },
        { "$HUMEN 1", P::kChkEnable, "1" },
        { "$HUMEN 0", P::kChkEnable, "0" },
        { "$HUMEN", P::kChkEnable, "0" }, // no character: NUL, not "1"
        { "$HUMSMS 1", P::kChkSms, "1" },
        { "$HUMXSMS 0", P::kChkSms, "0" }, // any sub-key holding "SMS 0"
        { "$HUMSMSOS 2", P::kEditSmsLag, "2" },
        { "$HUMLOGEN 1", P::kEditLow, "20" }, // "L" then "O": nothing
        { "$HUMLOCKEN 1", P::kChkInterlock, "0" },
        { "$HUMZ 1", P::kEditHigh, "80" }, // no sub-key rule
        // short lines: empty values, nothing read past the line
        { "$HUMH", P::kEditHigh, "" },
        { "$HUMUPS", P::kEditUploadStep, "" },
        { "$HUMDLY", P::kEditDelay, "" },
        { "*HUMIDITY", P::kEditCurrent, "" },
        { "$HUM", P::kEditHigh, "" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(shown(c.id), c.shown) << c.line;
    }
    page.OnRoute(RouteRow::C56, "$HUMH 70", -1);
    page.OnRoute(RouteRow::C57, "*HUMIDITY 40", -1);
    EXPECT_EQ(shown(P::kEditHigh), "70");
    EXPECT_EQ(shown(P::kEditCurrent), "40");
}

TEST_F(HumidityPage, SaveSendsItsOwnOrderThenClearsAndReads)
{
    for (const char* line : { "$HUMB 1.5", "$HUMH 80", "$HUML 20", "*HUMIDITY 55", "$HUMEN 1", "$HUMOC 2" })
        page.ParseLine(line);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageHumidity/save.txt"));
    EXPECT_EQ(shown(P::kEditCurrent), "") << "the clear empties the reading too";
    EXPECT_EQ(shown(P::kComboAlarm), "-1");
    // No reset hook: the page keeps what it shows through a full read.
    page.ParseLine("$HUMH 80");
    page.ResetControls();
    EXPECT_EQ(shown(P::kEditHigh), "80");
}

namespace
{

class HumidityOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageHumidity>(PageId::Humidity);
        startOnSim([this] {
            m_page = static_cast<CPageHumidity*>(m_dlg->Pages().Dialog(PageId::Humidity));
            return m_page && m_page->ComboGetCurSel(P::kComboAlarm) == 3;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageHumidity* m_page = nullptr;
};

} // namespace

TEST_F(HumidityOnSim, ASaveComesBackInTheReload)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditHigh), "80");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditCurrent), "55.0");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkUrgent), 1);
    m_page->SetDlgItemText(P::kEditHigh, "85");
    m_page->CheckDlgButton(P::kChkUrgent, 0);
    m_page->SetDlgItemText(P::kEditCalibration, "2.25");
    // the two flags are fields 1 and 4 of one line
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkRange), 0);
    m_page->CheckDlgButton(P::kChkLog, 0);
    m_page->CheckDlgButton(P::kChkRange, 1);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_HUM"));
    const QList<QByteArray> lines = heard();
    ASSERT_EQ(lines.size(), 28);
    EXPECT_THAT(lines.mid(0, 3), ElementsAre("%STARTCMD", "%HUMB2", "%HUMB2.25"));
    EXPECT_THAT(lines.mid(26), ElementsAre("%COMMITCMD", "%DUMP_HUM"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditHigh) == "85"; }));
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkUrgent), 0);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditCalibration), "2.25");
    EXPECT_EQ(m_device->storedLine("$HUMFLAGS"), "$HUMFLAGS 0,0,0,1");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkRange), 1);
}
