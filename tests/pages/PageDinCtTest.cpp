// The input counters page: the channel setters' one- and two-digit rows, the unit
// setter, Save's option block (empty texts and mode -1 as the page holds them), the
// channel editor's nine or ten lines and its set-value switch, the script writer; and
// a full read and a channel edit on the simulated device.
#include "pages/io/PageDinCt.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "pages/io/DinCtDlg.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageDinCt;
using D = CDinCtDlg;

namespace
{

struct DinCtPage : pagetest::OnLink<CPageDinCt> {
    // The destructor clears g_bUcsCharset because ChannelSettersTakeOneOrTwoDigitRows sets this
    // global to true. Without the reset, the hex reading of unit texts would carry into later
    // tests that run in the same process.
    ~DinCtPage() override { g_bUcsCharset = false; }
    QString cell(int r, int c) { return page.m_list->GetItemText(r, c); }
    // table() takes a snapshot of columns 1 to 10 of all four rows, 40 texts in all. A test can
    // compare two snapshots to prove that a batch of rejected lines changed no value cell. Column
    // 0 holds the row caption ("Ct2") and is left out.
    QStringList table()
    {
        QStringList all;
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c <= 10; ++c)
                all << cell(r, c);
        return all;
    }
    // Scripted answers for the channel editor. Each queueModal call gives the callback that runs
    // when the page opens its next modal dialog.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(DinCtPage, TableAndOptionCaptions)
{
    // The list has four counter rows and eleven columns: column 0 holds the caption and columns 1
    // to 10 hold values, the same ranges that table() walks.
    ASSERT_EQ(page.m_list->GetItemCount(), 4);
    ASSERT_EQ(page.m_list->GetColumnCount(), 11);
    EXPECT_GE(page.m_list->GetColumnWidth(10), 120);
    EXPECT_EQ(page.m_list->GetColumnHeading(5), "Interlock output");
    EXPECT_EQ(cell(2, 0), "Ct2");
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Input counters");
    EXPECT_EQ(page.GetDlgItemText(P::kChkLog), "Logging timer");
    EXPECT_EQ(page.ComboGetCount(P::kCboMode), 2);
    // The mode combo is filled with two entries but is not shown on the page.
    EXPECT_FALSE(page.IsDlgItemVisible(P::kCboMode));
}

TEST_F(DinCtPage, ChannelSettersTakeOneOrTwoDigitRows)
{
    struct Case {
        RouteRow row;
        const char* text;
        int r;
        int column;
        const char* shown;
    };
    // Each line starts with a channel of one or two digits, then one separator, and the rest goes
    // into the case's column. For example, "03,900" picks channel 3 and shows "900" under the high
    // total, and "0 10 s" keeps the blank inside the value.
    const Case cases[] = {
        { RouteRow::C15, "2 75", 2, P::kColTotal, "75" },
        { RouteRow::C16, "03,900", 3, P::kColTotalHigh, "900" }, // two digits, one separator
        { RouteRow::C19, "1 255", 1, P::kColInterlock, "255" },
        { RouteRow::C24, "0 10 s", 0, P::kColFreqLag, "10 s" },
        { RouteRow::C23, "0", 0, P::kColAdjust, "" }, // short: an empty value
        { RouteRow::C18, "1 kWh", 1, P::kColUnit, "kWh" },
    };
    for (const Case& c : cases) {
        page.OnRoute(c.row, c.text, -1);
        EXPECT_EQ(cell(c.r, c.column), c.shown) << c.text;
    }
    // Snapshot taken after the valid lines, so the checks below only have to prove that nothing
    // moved.
    const QStringList before = table();
    // Every text here must be refused. Channels 12 and 4 lie past the four rows, "x" and "-1" are
    // not channels, and "" and "ab" hold no number. Column 11 lies past the last value column,
    // which is 10.
    for (const char* text : { "12 5", "4 5", "x 5", "-1 5", "", "ab" }) {
        page.SetChannelCell(text, P::kColTotal);
        page.SetChannelCell(text, 11); // no such column
    }
    // Each unit text is refused. "4 m" names a fifth row, "m3" has no channel, and the
    // eleven-digit channel is far outside the rows.
    for (const char* text : { "4 m", "m3", "99999999999 m" })
        page.SetUnitText(text);
    EXPECT_EQ(table(), before);

    // With the UCS flag set, the unit setter reads the text after the channel as hex and must show
    // the decoded unit. The fixture destructor resets the flag.
    g_bUcsCharset = true;
    page.SetUnitText("2 006D0033");
    EXPECT_EQ(cell(2, P::kColUnit), "m3");
}

TEST_F(DinCtPage, SaveSendsTheOptionsOnlyThenReloads)
{
    // A table value set before Save, to check later that the reload after Save leaves the list
    // alone.
    page.SetChannelCell("0 75", P::kColTotal);
    page.SetDlgItemText(P::kEditFreqSms, QStringLiteral("30"));
    page.SetDlgItemText(P::kEditMinSms, QStringLiteral("5"));
    page.SetDlgItemText(P::kEditUpload, QStringLiteral("300"));
    page.SetDlgItemText(P::kEditLogTime, QStringLiteral("60"));
    page.CheckDlgButton(P::kChkAutoUpload, 1);
    page.CheckDlgButton(P::kChkLog, 1);
    // The Save button is clicked as a user would click it. The following processEvents runs the
    // reload that the save posts, so the golden log covers both the option block and the reload
    // request.
    page.GetDlgItemAs<QAbstractButton>(P::kBtnSave)->click();
    QApplication::processEvents();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageDinCt/save.txt"));
    // the reload empties what the device fills again; the shortest interval and the table stay
    for (int id : { P::kEditFreqSms, P::kEditUpload, P::kEditLogTime })
        EXPECT_EQ(page.GetDlgItemText(id), "") << id;
    // Of the four edits, only the shortest interval keeps its typed value after the reload.
    EXPECT_EQ(page.GetDlgItemText(P::kEditMinSms), "5");
    // The reload also clears the Log tick that was set above.
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkLog), 0);
    EXPECT_EQ(cell(0, P::kColTotal), "75");
}

TEST_F(DinCtPage, ChannelEditorSendsItsLinesAndAsksAgain)
{
    // Channel 2 gets a total, an interlock of 255 and a unit, so the editor opens with known
    // values.
    page.SetChannelCell("2 75", P::kColTotal);
    page.SetChannelCell("2 255", P::kColInterlock);
    page.SetUnitText("2 m3");
    page.m_list->SelectItem(2);
    QStringList opened;
    // The callback records what the editor shows when it opens: the set-value field (filled from
    // the total), the unit, the interlock text ("None" for the 255 cell), whether the set-value
    // edit is enabled, and the title. It then changes only the high total and presses OK.
    prompts.queueModal([&](CDialog& dialog) {
        opened << dialog.GetDlgItemText(D::kEditSetValue) << dialog.GetDlgItemText(D::kEditUnits)
               << dialog.ComboGetLBText(D::kCboInterlock, dialog.ComboGetCurSel(D::kCboInterlock))
               << QString::number(dialog.IsDlgItemEnabled(D::kEditSetValue)) << dialog.windowTitle();
        dialog.SetDlgItemText(D::kEditTotalHigh, QStringLiteral("900"));
        dialog.OnOK();
    });
    page.OnDblclkList();
    QApplication::processEvents();
    QApplication::processEvents(); // the reload the edit posted
    EXPECT_EQ(opened, QStringList({ "75", "m3", "None", "0", "Din Counter" }));
    // Kept separately so the unticked edit's lines can be checked against their own golden file
    // before the ticked run.
    const QStringList unticked = link.takeLog();
    EXPECT_TRUE(testkit::matchesGolden(unticked.join('\n').toUtf8() + '\n', "pages/CPageDinCt/edit.txt"));

    // ticked: the set value first; an output chosen goes out as its number
    prompts.queueModal([](CDialog& dialog) {
        dialog.CheckDlgButton(D::kChkSetValue, 1);
        // Ticking the box here does not run its handler, so the test calls OnSetValueCheck itself.
        // The enabled check that follows depends on that call.
        static_cast<CDinCtDlg&>(dialog).OnSetValueCheck();
        EXPECT_TRUE(dialog.IsDlgItemEnabled(D::kEditSetValue));
        dialog.SetDlgItemText(D::kEditSetValue, QStringLiteral("0"));
        dialog.ComboSetCurSel(D::kCboInterlock, 1);
        dialog.OnOK();
    });
    // Same path as the double-click, with row 2 still selected.
    page.OnEditChannel();
    QApplication::processEvents();
    // The ticked edit sends ten lines. Index 0 is the set-value command for channel 2, and index 8
    // carries the interlock as the combo index chosen, 1.
    ASSERT_EQ(link.sent.size(), 10);
    EXPECT_EQ(link.sent[0], "%DINCSET2,0\r");
    EXPECT_EQ(link.sent[8], "%DINCIOC2,1\r");
    // Empties the log so the Cancel and no-row checks start from nothing.
    link.takeLog();

    // Cancel and no row send nothing
    prompts.queueModal([](CDialog& dialog) { dialog.OnCancel(); });
    page.OnEditChannel();
    // With no row selected, OnEditChannel must return before opening a dialog. That is why only
    // one modal answer is queued for the two calls.
    page.m_list->SelectItem(-1);
    page.OnEditChannel();
    QApplication::processEvents();
    EXPECT_TRUE(link.takeLog().isEmpty());
}

TEST_F(DinCtPage, ScriptCarriesTheChannelsWithoutAFrame)
{
    // Values are placed in rows 0 and 3 and in one option edit, so the script golden shows both
    // the channel lines and the option line.
    page.SetChannelCell("0 1000", P::kColTotalHigh);
    page.SetChannelCell("3 3", P::kColInterlock);
    page.SetUnitText("3 l");
    page.SetDlgItemText(P::kEditUpload, QStringLiteral("300"));
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageDinCt/script.txt"));
    // Writing a script must not touch the link.
    EXPECT_TRUE(link.sent.isEmpty());
}

namespace
{

class DinCtOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // The page has to be registered before the simulated window starts, so that Pages().Dialog
        // can return it.
        PageRegistry::Register<CPageDinCt>(PageId::DinCt);
        // This lambda is the readiness test given to startOnSim. It looks up the page and returns
        // true only once row 3's lag cell and the log time both read "60", taken as the sign that
        // the full read has filled this page.
        startOnSim([this] {
            m_page = static_cast<CPageDinCt*>(m_dlg->Pages().Dialog(PageId::DinCt));
            return m_page && m_page->m_list->GetItemText(3, P::kColFreqLag) == "60"
                && m_page->GetDlgItemText(P::kEditLogTime) == "60";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int r, int c) const { return m_page->m_list->GetItemText(r, c); }
    CPageDinCt* m_page = nullptr;
};

} // namespace

TEST_F(DinCtOnSim, AFullReadFillsThePageAndAChannelEditRoundTrips)
{
    EXPECT_EQ(cell(0, P::kColTotal), "75");
    EXPECT_EQ(cell(1, P::kColUnit), "kWh");
    EXPECT_EQ(cell(2, P::kColInterlock), "255");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditFreqSms), "30");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUpload), "300");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkAutoUpload), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLog), 1);

    // Row 1 is edited: the high frequency, the unit and the interlock combo index are all changed.
    m_page->m_list->SelectItem(1);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(D::kEditFreqHigh, QStringLiteral("80"));
        dialog.SetDlgItemText(D::kEditUnits, QStringLiteral("MWh"));
        dialog.ComboSetCurSel(D::kCboInterlock, 4);
        dialog.OnOK();
    });
    // The result is dropped so that the next heard() covers only the lines the edit sends.
    heard();
    // PostCommand queues the edit. hears waits for the %DUMP_GPIO reload that ends the edit's
    // traffic.
    m_page->PostCommand(P::kEditChannel);
    ASSERT_TRUE(hears("%DUMP_GPIO"));
    const QList<QByteArray> sent = heard();
    // Ten lines go out. Index 8 carries the new unit after the two-digit channel "01".
    ASSERT_EQ(sent.size(), 10);
    EXPECT_EQ(sent[8], "%Z01MWh");
    // pumpUntil waits for the reload's answer to show the new unit. The frequency and interlock
    // cells are then read back as the device reports them.
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(1, P::kColUnit) == "MWh"; }));
    EXPECT_EQ(cell(1, P::kColFreqHigh), "80");
    EXPECT_EQ(cell(1, P::kColInterlock), "255");
}
