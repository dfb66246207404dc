// The weekly and monthly timers page in the main window against the simulated device:
// the full read fills both tables through the routed keys, an edit and a Save go out as
// the exact bytes, and the reload after the Save shows what the device now holds.
#include "pages/SimWindow.h"
#include "tools/SetupDailyTimer.h"
#include "tools/WeekTimerPage.h"
#include "ui/DataTipListCtrl.h"

#include <QComboBox>
#include <QPushButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using P = CWeekTimerPage;

class WeekTimerOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CWeekTimerPage>(PageId::WeekTimer);
        startOnSim([this] {
            m_page = static_cast<CWeekTimerPage*>(m_dlg->Pages().Dialog(PageId::WeekTimer));
            return m_page && m_page->m_listMonthly->GetItemText(7, P::kColMonth) == "12";
        });
        ASSERT_NE(m_page, nullptr);
    }

    static QString entry(CDataTipListCtrl* list, int n)
    {
        QStringList cells;
        for (int c = 1; c < list->GetColumnCount(); ++c)
            cells << list->GetItemText(n, c);
        return cells.join(QLatin1Char('|'));
    }
    QString action(int a) const { return m_page->m_cboActions->itemText(a); }

    CWeekTimerPage* m_page = nullptr;
};

} // namespace

TEST_F(WeekTimerOnSim, TheFullReadFillsBothTablesAndASaveComesBack)
{
    EXPECT_EQ(entry(m_page->m_listWeekly, 0), "1|7|30|" + action(3));
    EXPECT_EQ(entry(m_page->m_listWeekly, 7), "0|12|15|" + action(110));
    EXPECT_EQ(entry(m_page->m_listMonthly, 2), "0|15|8|30|" + action(5));
    EXPECT_EQ(entry(m_page->m_listMonthly, 7), "12|31|23|59|" + action(111));

    // an edit changes the row and sends that entry alone
    m_page->m_listWeekly->SelectItem(3);
    m_prompts.queueModal([](CDialog& d) {
        d.ComboSetCurSel(CSetupDailyTimer::kCboWeekday, 2);
        d.SetDlgItemText(CSetupDailyTimer::kEditHour, QStringLiteral("19"));
        d.OnOK();
    });
    m_page->PostCommand(P::kEditWeekTimer);
    ASSERT_TRUE(hears("%MDATE3=2,19,0,16"));
    EXPECT_THAT(heard(), ElementsAre("%MDATE3=2,19,0,16"));
    EXPECT_EQ(m_device->storedLine("$TDATEH3"), "$TDATEH3=19");

    // Save: the framed block of sixteen entries, then the dump request
    m_page->m_listMonthly->SetItemText(1, P::kColDay, QStringLiteral("20"));
    m_page->m_btnSave->click();
    ASSERT_TRUE(hears("%DUMP_TIMER"));
    const QList<QByteArray> saved = heard();
    ASSERT_EQ(saved.size(), 19);
    EXPECT_EQ(saved.first(), "%STARTCMD");
    EXPECT_EQ(saved[4], "%MDATE3=2,19,0,16");
    EXPECT_EQ(saved[10], "%MMONTH1=0,20,0,0,0");
    EXPECT_EQ(saved[17], "%COMMITCMD");
    EXPECT_EQ(saved.last(), "%DUMP_TIMER");
    ASSERT_TRUE(pagetest::pumpUntil([&] { return entry(m_page->m_listMonthly, 1) == "0|20|0|0|" + action(0); }));
    EXPECT_EQ(entry(m_page->m_listWeekly, 3), "2|19|0|" + action(16));
}
