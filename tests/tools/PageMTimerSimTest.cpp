// The clock timers and time spans page in the main window against the simulated device:
// the full read fills the three tables through the routed keys, an edit and a Save go
// out as the exact bytes, and the reload after the Save shows what the device now holds.
#include "pages/SimWindow.h"
#include "tools/PageMTimer.h"
#include "tools/SetupDailyTimer.h"
#include "ui/DataTipListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using P = CPageMTimer;

class MTimerOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageMTimer>(PageId::MTimer);
        startOnSim([this] {
            m_page = static_cast<CPageMTimer*>(m_dlg->Pages().Dialog(PageId::MTimer));
            return m_page && m_page->m_listSecondSpans->GetItemText(5, P::kColEndHour) == "17";
        });
        ASSERT_NE(m_page, nullptr);
    }

    // One entry's value cells, joined.
    static QString entry(CDataTipListCtrl* list, int n)
    {
        QStringList cells;
        for (int c = 1; c < list->GetColumnCount(); ++c)
            cells << list->GetItemText(n, c);
        return cells.join(QLatin1Char('|'));
    }
    QString action(int a) const { return m_page->m_cboActions->itemText(a); }

    CPageMTimer* m_page = nullptr;
};

} // namespace

TEST_F(MTimerOnSim, TheFullReadFillsEveryTableAndASaveComesBack)
{
    EXPECT_EQ(entry(m_page->m_listClockTimers, 0), "8|30|" + action(3));
    EXPECT_EQ(entry(m_page->m_listClockTimers, 5), "23|59|" + action(105));
    EXPECT_EQ(entry(m_page->m_listClockTimers, 3), "0|0|" + action(0));
    EXPECT_EQ(entry(m_page->m_listMinuteSpans, 2), "30|" + action(5) + "|8|18");
    EXPECT_EQ(entry(m_page->m_listMinuteSpans, 5), "60|" + action(105) + "|6|22");
    EXPECT_EQ(entry(m_page->m_listSecondSpans, 0), "30|" + action(16) + "|0|0");
    EXPECT_EQ(entry(m_page->m_listSecondSpans, 5), "10|" + action(27) + "|9|17");

    // an edit changes the row and sends that entry alone
    m_page->m_listMinuteSpans->SelectItem(2);
    m_prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(CSetupDailyTimer::kEditMinute, QStringLiteral("20"));
        static_cast<CSetupDailyTimer&>(d).m_chkRange->click(); // the range off
        d.OnOK();
    });
    m_page->PostCommand(P::kEditMinuteSpan);
    ASSERT_TRUE(hears("%MSPAN2=20,5"));
    EXPECT_THAT(heard(), ElementsAre("%MSPAN2=20,5"));
    EXPECT_EQ(m_device->storedLine("$TSPANS2"), "$TSPANS2=0");

    // Save: the framed block of eighteen entries, then the dump request
    m_page->m_listClockTimers->SetItemText(1, P::kColHour, QStringLiteral("6"));
    m_page->m_btnSave->click();
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    const QList<QByteArray> saved = heard();
    ASSERT_EQ(saved.size(), 21);
    EXPECT_EQ(saved.first(), "%STARTCMD");
    EXPECT_EQ(saved[3], "%MSPAN2=20,5");
    EXPECT_EQ(saved[12], "%SSPAN5=10,27,9,17");
    EXPECT_EQ(saved[14], "%MTIMER1=6,0,7");
    EXPECT_EQ(saved[19], "%COMMITCMD");
    EXPECT_EQ(saved.last(), "%DUMP_TIMER");
    ASSERT_TRUE(pagetest::pumpUntil([&] { return entry(m_page->m_listClockTimers, 1) == "6|0|" + action(7); }));
    EXPECT_EQ(entry(m_page->m_listMinuteSpans, 2), "20|" + action(5) + "|0|0");
    EXPECT_EQ(entry(m_page->m_listSecondSpans, 5), "10|" + action(27) + "|9|17");
}
