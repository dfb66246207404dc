// The weekly and monthly timers page on a recording link: the two tables, the
// routed answers with short, odd and out-of-range lines, reset and reload, the
// Save block, the weekly and monthly edits, and the script block.
#include "tools/WeekTimerPage.h"

#include "TestText.h"
#include "WidgetInput.h"
#include "pages/PageTest.h"
#include "platform/ScriptedPrompts.h"
#include "tools/SetupDailyTimer.h"
#include "ui/DataTipListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using P = CWeekTimerPage;
using D = CSetupDailyTimer;
using Row = QStringList; // the value columns of one entry

// Fixture for the timers page on a recording link. The helpers read every value cell, so a whole
// page state can be compared in one check.
class WeekTimerPage : public pagetest::OnLink<CWeekTimerPage>
{
protected:
    CDataTipListCtrl& weekly() { return *page.m_listWeekly; }
    CDataTipListCtrl& monthly() { return *page.m_listMonthly; }
    // Cells 1 onward of entry n; column 0 holds the "Weekly timer n" or "Monthly timer n" label
    // and is left out.
    static Row rowOf(CDataTipListCtrl& list, int n)
    {
        Row cells;
        for (int c = 1; c < list.GetColumnCount(); ++c)
            cells << list.GetItemText(n, c);
        return cells;
    }
    // Every value cell, weekly entries first.
    QList<Row> all()
    {
        QList<Row> rows;
        for (CDataTipListCtrl* list : { &weekly(), &monthly() }) {
            for (int n = 0; n < P::kEntryCount; ++n)
                rows << rowOf(*list, n);
        }
        return rows;
    }
    // The blank state in the order all() returns it: eight weekly entries of four empty cells,
    // then eight monthly entries of five.
    static QList<Row> empty() { return QList<Row>(8, Row(4)) + QList<Row>(8, Row(5)); }
    // Captions of the page's hidden action combo, used to build the expected action cells.
    QString action(int a) { return page.m_cboActions->itemText(a); }

    // The device's answers, as the main window hands them on.
    void feed(std::initializer_list<QByteArrayView> lines)
    {
        // Weekly lines are passed on as C70 and monthly lines as C71 with the key cut off:
        // "$TDATEW0=1" reaches the page as "W0=1", and "$TMONTH2,…" as "2,…". Lines with any other
        // key are dropped.
        for (QByteArrayView line : lines) {
            if (line.startsWith("$TDATE"))
                page.OnRoute(RouteRow::C70, line.sliced(6), -1);
            else if (line.startsWith("$TMONTH"))
                page.OnRoute(RouteRow::C71, line.sliced(7), -1);
        }
    }
    // Fills weekly entries 0 and 7 one field at a time and monthly entries 2 and 7 with one line
    // each; the later tests rely on these values.
    void fill()
    {
        feed({ "$TDATEW0=1", "$TDATEH0=7", "$TDATEM0=30", "$TDATET0=3", "$TDATEW7=0", "$TDATEH7=12", "$TDATEM7=15",
            "$TDATET7=110", "$TMONTH2,0,15,8,30,5", "$TMONTH7,12,31,23,59,111" });
    }

    ScriptedPrompts prompts;
};

} // namespace

TEST_F(WeekTimerPage, TwoTablesOfEightEntriesWithTheirCaptions)
{
    // For each table: its list, the headings, the minimum column widths and the row label pattern.
    struct Table {
        CDataTipListCtrl* list;
        QStringList headings;
        QList<int> widths;
        QString label;
    };
    const Table tables[] = {
        { &weekly(), { "Weekly timer", "Weekday", "Hour", "Minute", "Action" }, { 140, 80, 80, 80, 240 },
            "Weekly timer %1" },
        { &monthly(), { "Monthly timer", "Month", "Day", "Hour", "Minute", "Action" }, { 140, 80, 80, 80, 80, 240 },
            "Monthly timer %1" },
    };
    for (const Table& t : tables) {
        ASSERT_EQ(t.list->GetItemCount(), 8);
        ASSERT_EQ(t.list->GetColumnCount(), t.headings.size());
        for (int c = 0; c < t.headings.size(); ++c) {
            EXPECT_EQ(t.list->GetColumnHeading(c), t.headings[c]);
            // A column may be wider than the listed width, but not narrower.
            EXPECT_GE(t.list->GetColumnWidth(c), t.widths[c]) << c;
        }
        for (int n = 0; n < 8; ++n) {
            EXPECT_EQ(t.list->GetItemText(n, 0), t.label.arg(n));
            EXPECT_EQ(t.list->GetItemImage(n), 0);
        }
        EXPECT_EQ(t.list->accessibleName(), t.headings[0]);
    }
    // A new page starts with every value cell empty.
    EXPECT_EQ(all(), empty());
    EXPECT_EQ(page.m_btnSave->text(), "Save");
    EXPECT_EQ(page.GetDlgCtrlID(page.m_btnSave), 3001);
    EXPECT_EQ(page.m_btnReload->accessibleName(), "Reload");
    EXPECT_EQ(page.m_cboActions->count(), 112);
    // The combo is never shown; it only supplies the action captions.
    EXPECT_TRUE(page.m_cboActions->isHidden());
}

TEST_F(WeekTimerPage, RoutedAnswersFillOnlyTheEntryTheyName)
{
    struct Case {
        QByteArrayView line;
        int table; // 0 weekly, 1 monthly; -1: nothing changes
        int entry;
        Row cells; // the entry's value cells; empty strings where nothing was set
    };
    // A monthly line whose first field is 40 digits long.
    const QByteArray longField = "$TMONTH1," + QByteArray(40, '9') + ",2,3,4,5";
    // The weekly keys fill one field each: W the weekday, H the hour, M the minute and T the
    // action. "08" shows as 8, so the value is read as a number, and "$TDATEM4" with no value sets
    // the minute to 0.
    const Case cases[] = {
        { "$TDATEW4=3", 0, 4, { "3", "", "", "" } },
        { "$TDATET4=17", 0, 4, { "", "", "", "17: Serial dump" } },
        { "$TDATEH4=08", 0, 4, { "", "8", "", "" } },
        { "$TDATEM4", 0, 4, { "", "", "0", "" } },
        // an action the list has no item for shows its number
        { "$TDATET2=200", 0, 2, { "", "", "", "200" } },
        { "$TDATEW8=3", -1, 0, {} },
        { "$TDATEW-1=3", -1, 0, {} },
        { "$TDATEX1=3", -1, 0, {} },
        { "$TDATE", -1, 0, {} },
        { "$TMONTH2,0,15,8,30,5", 1, 2, { "0", "15", "8", "30", "05: Output 2 on" } },
        // a blank after a one-digit entry number, and an action the list has not
        { "$TMONTH3 12,31,23,59,200", 1, 3, { "12", "31", "23", "59", "200" } },
        { "$TMONTH9,1,1,0,0,0", -1, 0, {} },
        { "$TMONTH-1,1,1,0,0,0", -1, 0, {} },
        { "$TMONTH12 1,1,0,0,0", -1, 0, {} },
        // short lines: missing fields are empty, a missing action is action 0
        { "$TMONTH5,4", 1, 5, { "4", "", "", "", action(0) } },
        { "$TMONTH", 1, 0, { "", "", "", "", action(0) } },
        // a field keeps at most 31 characters
        { longField, 1, 1, { QString(31, QLatin1Char('9')), "2", "3", "4", action(5) } },
    };
    // A reset before each case means only that case's line is seen. The expected index is table *
    // 8 + entry, so monthly entry 5 is row 13.
    for (const Case& c : cases) {
        page.ResetControls();
        feed({ c.line });
        QList<Row> expected = empty();
        if (c.table >= 0)
            expected[c.table * 8 + c.entry] = c.cells;
        EXPECT_EQ(all(), expected) << testkit::visible(c.line);
    }
}

TEST_F(WeekTimerPage, AMonthlyActionNameKeepsAtMost31Characters)
{
    // a long caption in the language file: the name is cut to the field it is
    // read into
    const QString longName = QStringLiteral("17: ") + QString(40, QLatin1Char('n'));
    // Gives action 17 a 44-character caption.
    page.m_cboActions->setItemText(17, longName);
    feed({ "$TMONTH6,1,2,3,4,17", "$TDATET6=17" });
    // The monthly cell keeps 31 characters while the weekly cell keeps the whole caption.
    EXPECT_EQ(monthly().GetItemText(6, P::kColMonthAction), longName.left(31));
    EXPECT_EQ(weekly().GetItemText(6, P::kColWeekAction), longName);
    // and it still says which action it is
    page.OnSave();
    EXPECT_TRUE(link.log.contains("send 2000 %MMONTH6=1,2,3,4,17\\r"));
}

TEST_F(WeekTimerPage, ResetBlanksReloadAsksWithoutWaitingAndEnterDoesNothing)
{
    // A reset only blanks the tables and sends nothing.
    fill();
    page.ResetControls();
    EXPECT_EQ(all(), empty());
    EXPECT_TRUE(link.log.isEmpty());

    fill();
    // Reload blanks the tables and writes the dump request. It is logged as a write, with no
    // "busy" and not in the send form the edits use.
    page.m_btnReload->click();
    EXPECT_EQ(all(), empty());
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_TIMER\\r"));

    fill();
    // The page must be shown for key events to reach it. Return in the table and Escape on the
    // page must send nothing, and the page must stay visible.
    host.resize(1000, 700);
    host.show();
    page.show();
    QApplication::processEvents();
    input::key(&weekly(), Qt::Key_Return);
    input::key(&page, Qt::Key_Escape);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_TRUE(page.isVisible());
}

TEST_F(WeekTimerPage, SaveSendsAllSixteenEntriesFramedThenReloads)
{
    fill();
    page.m_btnSave->click();
    const QStringList log = link.takeLog();
    // The whole log is compared with a golden file. Its 20 lines are "busy", the framed block of
    // sixteen entries and the dump request.
    EXPECT_TRUE(testkit::matchesGolden(log.join(QLatin1Char('\n')).toUtf8() + '\n', "pages/CWeekTimerPage/save.txt"));
    ASSERT_EQ(log.size(), 20);
    EXPECT_EQ(log.first(), "busy");
    EXPECT_EQ(log.last(), "write %DUMP_TIMER\\r");
    // Save blanks both tables ahead of the reload.
    EXPECT_EQ(all(), empty());

    // while another operation holds the device the block sends nothing
    DeviceTransaction other(&link);
    page.OnSave();
    EXPECT_THAT(link.takeLog(), ElementsAre("busy", "write %DUMP_TIMER\\r"));
}

TEST_F(WeekTimerPage, AWeeklyEditSendsItsOneLine)
{
    fill();
    // The editor opens on entry 0 as fill() set it: weekday 1, 7:30, action 3. Only the weekday is
    // changed, to 6.
    weekly().SelectItem(0);
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Weekly timer");
        EXPECT_EQ(d.ComboGetCurSel(D::kCboWeekday), 1);
        EXPECT_EQ(d.GetDlgItemText(D::kEditHour), "7");
        EXPECT_EQ(d.GetDlgItemText(D::kEditMinute), "30");
        EXPECT_EQ(d.ComboGetCurSel(D::kCboAction), 3);
        d.ComboSetCurSel(D::kCboWeekday, 6);
        d.OnOK();
    });
    page.PostCommand(P::kEditWeekTimer);
    QApplication::processEvents();
    // A single line carries the weekday, hour, minute and action, and the row takes the new
    // weekday at once, with no reload.
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MDATE0=6,7,30,3\\r"));
    EXPECT_EQ(rowOf(weekly(), 0), (Row { "6", "7", "30", action(3) }));

    // action 110 unchanged goes out as 110
    weekly().SelectItem(7);
    // IDOK closes the editor without touching it.
    prompts.queueModal(IDOK);
    page.OnEditWeekTimer();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MDATE7=0,12,15,110\\r"));
}

TEST_F(WeekTimerPage, AMonthlyEditSendsItsOneLine)
{
    fill();
    // an entry with an empty day: the day list opens unselected and OK gives day
    // 1
    monthly().SelectItem(4);
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Monthly timer");
        EXPECT_EQ(d.ComboGetCurSel(D::kCboDayEnd), -1);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboMonthStart), 0);
        d.OnOK();
    });
    page.OnEditMonthTimer();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MMONTH4=0,1,0,0,0\\r"));
    // The row takes the values that were sent: month 0, day 1, time 0:00 and action 0.
    EXPECT_EQ(rowOf(monthly(), 4), (Row { "0", "1", "0", "0", action(0) }));

    monthly().SelectItem(7);
    prompts.queueModal([](CDialog& d) {
        // Entry 7 holds month 12 and day 31, so the month list is at index 12 and the day list at
        // index 30. Day index 0 therefore goes out as day 1.
        EXPECT_EQ(d.ComboGetCurSel(D::kCboMonthStart), 12);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboDayEnd), 30);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboAction), 111);
        d.ComboSetCurSel(D::kCboDayEnd, 0);
        d.SetDlgItemText(D::kEditMinute, QStringLiteral("5"));
        d.OnOK();
    });
    page.PostCommand(P::kEditMonthTimer);
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MMONTH7=12,1,23,5,111\\r"));
}

TEST_F(WeekTimerPage, CancelOrNoSelectedEntrySendsNothing)
{
    // With no entry selected, neither editor opens, so the modal count stays 0.
    fill();
    weekly().SelectItem(-1);
    monthly().SelectItem(-1);
    page.OnEditWeekTimer();
    page.OnEditMonthTimer();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);

    weekly().SelectItem(0);
    monthly().SelectItem(2);
    prompts.queueModal(IDCANCEL);
    prompts.queueModal(IDCANCEL);
    page.OnEditWeekTimer();
    page.OnEditMonthTimer();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 2);
    EXPECT_TRUE(link.log.isEmpty());
    // A cancelled edit leaves the row as fill() set it.
    EXPECT_EQ(rowOf(weekly(), 0), (Row { "1", "7", "30", action(3) }));
}

TEST_F(WeekTimerPage, DoubleClicksOpenTheEditorOfTheirTable)
{
    fill();
    host.resize(1000, 800);
    host.show();
    page.show();
    QApplication::processEvents();
    QStringList titles;
    for (CDataTipListCtrl* list : { &weekly(), &monthly() }) {
        prompts.queueModal([&titles](CDialog& d) {
            titles << d.windowTitle();
            d.OnCancel();
        });
        // Double-clicks a point on row 2 of each table in turn; the queued answer records the
        // editor's title and cancels.
        input::doubleClick(list->viewport(), QPoint(20, list->rowViewportPosition(2) + 4));
        QApplication::processEvents();
    }
    EXPECT_EQ(titles, (QStringList { "Weekly timer", "Monthly timer" }));
}

TEST_F(WeekTimerPage, ScriptBlockIsTheGoldenFile)
{
    fill();
    // The page's script block must match the golden file, and building it must send nothing.
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), QStringLiteral("pages/CWeekTimerPage/script.txt")));
    EXPECT_TRUE(link.log.isEmpty());
}
