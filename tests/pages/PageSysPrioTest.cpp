// The system event priority page: the "$PRIOSYS" index and mask rules as one table, the
// M2M box, the Save block (row r, not r + 8, at 4000 rounds), cells read row by row,
// the hidden columns carried, the grid's clicks, the script block; and a round trip
// through the simulated device.
#include "pages/basic/PageSysPrio.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/kit/Cells.h"
#include "ui/XListCtrl.h"

#include <gmock/gmock.h>

using P = CPageSysPrio;

namespace
{

struct SysPrioPage : pagetest::OnLink<CPageSysPrio> {
    // The 17 event cells of a row, joined ("OXX...").
    QString row(int r) const
    {
        QString cells;
        for (int k = 1; k <= P::kEventCount; ++k)
            cells += page.m_listPrio->GetItemText(r, k);
        return cells;
    }
    QStringList all() const
    {
        QStringList rows;
        for (int r = 0; r < P::kPhoneCount; ++r)
            rows << row(r);
        return rows;
    }
};

} // namespace

TEST_F(SysPrioPage, TheGridHasTenPhonesAndSeventeenEventsTwoOfThemHidden)
{
    ASSERT_EQ(page.m_listPrio->GetColumnCount(), 18);
    ASSERT_EQ(page.m_listPrio->GetItemCount(), 10);
    EXPECT_EQ(page.m_listPrio->GetItemText(9, 0), "CS9");
    EXPECT_EQ(page.m_listPrio->GetColumnHeading(17), "Event 17");
    EXPECT_EQ(page.m_listPrio->GetColumnWidth(6), 0);
    EXPECT_EQ(page.m_listPrio->GetColumnWidth(7), 0);
    EXPECT_EQ(page.m_listPrio->GetColumnWidth(17), 150);
    EXPECT_TRUE(page.GetDlgItem(P::kBtnReset)->isHidden());
    EXPECT_EQ(row(0), "");
}

TEST_F(SysPrioPage, PrioSysIndexAndMaskRules)
{
    const QString allOn(17, QLatin1Char('O'));
    const QString allOff(17, QLatin1Char('X'));
    struct Case {
        const char* line;
        int row; // the row that changes; -1: none
        QString cells;
    };
    const Case cases[] = {
        { "$PRIOSYS08 1FFFF", 0, allOn }, { "$PRIOSYS17 0", 9, allOff },
        { "$PRIOSYS09 1", 1, "O" + QString(16, QLatin1Char('X')) },
        { "$PRIOSYS10 0001FFFF", 2, allOn }, // eight characters
        { "$PRIOSYS11 00010005", 3, "OXOXXXXXXXXXXXXXO" }, { "$PRIOSYS12 fffe", 4, "XOOOOOOOOOOOOOOOX" }, // lower case
        { "$PRIOSYS13 1G1", 5, "OXXXXXXXOXXXXXXXX" }, // a non-hex character reads as 0
        { "$PRIOSYS14 ", 6, allOff }, // an empty mask is all 'O' padding: zero
        { "$PRIOSYSO9 3", 1, "OO" + QString(15, QLatin1Char('X')) }, // 'O' then one digit: index 9
        { "$PRIOSYS1 3", -1, {} }, // index 1
        { "$PRIOSYS07 1FFFF", -1, {} }, { "$PRIOSYS18 1FFFF", -1, {} }, { "$PRIOSYS99 1FFFF", -1, {} },
        { "$PRIOSYSO7 1FFFF", -1, {} }, { "$PRIOSYS08 1FFFFFFFF", -1, {} }, // nine characters
        { "$PRIOSYS08 000000001", -1, {} }, { "$PRIOSYSxx 1", -1, {} }, // no digits: index 0
        { "$PRIOSYS", -1, {} }, { "$PRIOSYS0", -1, {} },
        { "x$PRIOSYS08 1", -1, {} }, // offsets count from the line's start: index "S0"
    };
    for (const Case& c : cases) {
        const QStringList before = all();
        page.ParseLine(c.line);
        QStringList expected = before;
        if (c.row >= 0)
            expected[c.row] = c.cells;
        EXPECT_EQ(all(), expected) << c.line;
    }
    // the copy that takes the value after the key
    page.SetPrioRow("17 3");
    EXPECT_EQ(row(9), "OO" + QString(15, QLatin1Char('X')));
    page.SetPrioRow("07 3");
    page.SetPrioRow("1");
    EXPECT_EQ(row(9), "OO" + QString(15, QLatin1Char('X')));
}

TEST_F(SysPrioPage, TheM2MBoxFollowsByteNine)
{
    page.ParseLine("$M2M_SMS 1");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkM2MSmsEn), 1);
    page.ParseLine("$M2M_SMS 2");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkM2MSmsEn), 0);
    page.ParseLine("$M2M_SMS 1");
    page.ParseLine("$M2M_SMS");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkM2MSmsEn), 0);
    // a priority line is handled first
    page.ParseLine("$M2M_SMS 1 $PRIOSYS08 1");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkM2MSmsEn), 0);
}

TEST_F(SysPrioPage, SaveRightAfterAReloadSendsTenZeroMasksForRowsZeroToNine)
{
    page.ParseLine("$PRIOSYS08 1FFFF");
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageSysPrio/save.txt"));
    EXPECT_EQ(row(0), "");
    page.OnSave();
    EXPECT_EQ(link.sent.value(1), "%BASEPRIO=0,00000000\r") << "blank cells count as X";
}

TEST_F(SysPrioPage, SaveUsesRowRAndCarriesTheHiddenColumns)
{
    page.ParseLine("$PRIOSYS10 00010005");
    page.ParseLine("$PRIOSYS17 60"); // events 6 and 7, in the hidden columns
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(3), "%BASEPRIO=2,00010005\r");
    EXPECT_EQ(link.sent.value(10), "%BASEPRIO=9,00000060\r");
    EXPECT_EQ(link.sent.value(11), "%M2MSMSEN0\r");
}

TEST_F(SysPrioPage, ClicksFlipCellsAndSendNothing)
{
    page.ParseLine("$PRIOSYS08 0");
    page.m_listPrio->OnClick(0, 3);
    page.m_listPrio->OnClick(0, 17);
    page.m_listPrio->OnClick(0, 17);
    page.m_listPrio->OnClick(0, 1);
    EXPECT_TRUE(link.log.isEmpty());
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(1), "%BASEPRIO=0,00000005\r");
}

TEST_F(SysPrioPage, AnswersDuringTheBlockChangeTheRowsStillToGo)
{
    link.answer = [this](QByteArrayView line) {
        if (line.startsWith("%BASEPRIO=0,"))
            page.ParseLine("$PRIOSYS17 1");
        return AckResult::CmdOk;
    };
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(10), "%BASEPRIO=9,00000001\r");
}

TEST_F(SysPrioPage, ScriptBlockHasNoFrame)
{
    page.ParseLine("$PRIOSYS08 1FFFF");
    page.ParseLine("$PRIOSYS12 A5");
    page.ParseLine("$M2M_SMS 1");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageSysPrio/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class SysPrioOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageSysPrio>(PageId::SysPrio);
        startOnSim([this] {
            m_page = static_cast<CPageSysPrio*>(m_dlg->Pages().Dialog(PageId::SysPrio));
            return m_page && m_page->m_listPrio->GetItemText(9, 17) == "O";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageSysPrio* m_page = nullptr;
};

} // namespace

TEST_F(SysPrioOnSim, ASaveRoundTripsThroughTheDevice)
{
    EXPECT_EQ(m_page->m_listPrio->GetItemText(0, 17), "O");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkM2MSmsEn), 1);
    m_page->m_listPrio->OnClick(3, 2);
    m_page->CheckDlgButton(P::kChkM2MSmsEn, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_PRIOTB"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listPrio->GetItemText(3, 2) == "O"; }));
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkM2MSmsEn), 0);
    EXPECT_EQ(m_device->storedLine("$PRIOSYS11"), "$PRIOSYS11 00000002");
}
