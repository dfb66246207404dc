// The clock timers and time spans page on a recording link: the three tables, the
// routed answers with short and out-of-range lines, reset and reload, the Save block
// (by its button and by Enter), the entry edits of each kind with and without an hour
// range, and the script block.
#include "tools/PageMTimer.h"

#include "TestText.h"
#include "WidgetInput.h"
#include "pages/PageTest.h"
#include "platform/ScriptedPrompts.h"
#include "tools/SetupDailyTimer.h"
#include "ui/DataTipListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

using P = CPageMTimer;
using D = CSetupDailyTimer;
using Row = QStringList; // the value columns of one entry

// Adds to the page, link and host that pagetest::OnLink provides: accessors for the three tables,
// a reader for one entry's value cells, and helpers that hand the device's answers to OnRoute the
// way the main window would.
class MTimerPage : public pagetest::OnLink<CPageMTimer>
{
protected:
    CDataTipListCtrl& clock() { return *page.m_listClockTimers; }
    CDataTipListCtrl& minutes() { return *page.m_listMinuteSpans; }
    CDataTipListCtrl& seconds() { return *page.m_listSecondSpans; }
    // Column 0 holds the entry's label, so only columns from 1 on are read. That gives three cells
    // for a clock timer and four for a span.
    static Row rowOf(CDataTipListCtrl& list, int n)
    {
        Row cells;
        for (int c = 1; c < list.GetColumnCount(); ++c)
            cells << list.GetItemText(n, c);
        return cells;
    }
    // Every value cell of the three tables, minute spans first.
    QList<Row> all()
    {
        QList<Row> rows;
        for (CDataTipListCtrl* list : { &minutes(), &seconds(), &clock() }) {
            for (int n = 0; n < P::kEntryCount; ++n)
                rows << rowOf(*list, n);
        }
        return rows;
    }
    // These are the blank rows of all() in the same order. Six span rows of four empty strings for
    // each span table come first, then six clock rows of three.
    static QList<Row> empty() { return QList<Row>(6, Row(4)) + QList<Row>(6, Row(4)) + QList<Row>(6, Row(3)); }
    QString action(int a) { return page.m_cboActions->itemText(a); }

    // The third argument is passed as -1 in every call these tests make.
    void route(RouteRow row, QByteArrayView text) { page.OnRoute(row, text, -1); }
    // The device's answers, as the main window hands them on.
    void feed(std::initializer_list<QByteArrayView> lines)
    {
        // Each prefix is cut off and the rest goes to the route row of its table, so "$TIMERH0=8"
        // arrives on C67 as "H0=8". "$TSSPAN" does not start with "$TSPAN", so the two span
        // prefixes never catch each other's lines. Lines with none of the three prefixes are
        // dropped.
        for (QByteArrayView line : lines) {
            if (line.startsWith("$TIMER"))
                route(RouteRow::C67, line.sliced(6));
            else if (line.startsWith("$TSPAN"))
                route(RouteRow::C68, line.sliced(6));
            else if (line.startsWith("$TSSPAN"))
                route(RouteRow::C69, line.sliced(7));
        }
    }
    // Fills clock timers 0 and 5, minute spans 0 and 2 and second span 3. The letters are H, M and
    // T for hour, minute and action of a clock timer, and M, T, S and E for a span's period,
    // action and its two hours.
    void fill()
    {
        feed({ "$TIMERH0=8", "$TIMERM0=30", "$TIMERT0=3", "$TIMERH5=23", "$TIMERM5=59", "$TIMERT5=105", "$TSPANM0=15",
            "$TSPANT0=17", "$TSPANS0=0", "$TSPANE0=0", "$TSPANM2=30", "$TSPANT2=5", "$TSPANS2=8", "$TSPANE2=18",
            "$TSSPANM3=10", "$TSSPANT3=27", "$TSSPANS3=5", "$TSSPANE3=5" });
    }

    ScriptedPrompts prompts;
};

} // namespace

// Checks each table's shape and labels, then the page-wide parts. The Save button carries the IDOK
// id, which is what lets Enter save in EnterOnThePageSaves.
TEST_F(MTimerPage, ThreeTablesOfSixEntriesWithTheirCaptions)
{
    struct Table {
        CDataTipListCtrl* list;
        QStringList headings;
        QList<int> widths;
        QString label;
        int group;
        QString title;
    };
    const Table tables[] = {
        { &clock(), { "Clock timer", "Hour", "Minute", "Action" }, { 140, 80, 80, 180 }, "Clock timer %1",
            P::kGroupClock, "Clock timers" },
        { &minutes(), { "Minute spans", "Minute span", "Action", "From hour", "To hour" }, { 140, 80, 200, 120, 120 },
            "Minute span %1", P::kGroupMinuteSpans, "Minute spans" },
        { &seconds(), { "Second spans", "Second span", "Action", "From hour", "To hour" }, { 140, 80, 200, 120, 120 },
            "Second span %1", P::kGroupSecondSpans, "Second spans" },
    };
    for (const Table& t : tables) {
        ASSERT_EQ(t.list->GetItemCount(), 6);
        ASSERT_EQ(t.list->GetColumnCount(), t.headings.size());
        for (int c = 0; c < t.headings.size(); ++c) {
            EXPECT_EQ(t.list->GetColumnHeading(c), t.headings[c]);
            // Widths are only a floor here, so each is checked with EXPECT_GE rather than for
            // equality.
            EXPECT_GE(t.list->GetColumnWidth(c), t.widths[c]) << c; // the action column may widen
        }
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(t.list->GetItemText(n, 0), t.label.arg(n));
            EXPECT_EQ(t.list->GetItemImage(n), 0);
        }
        EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(t.group)->title(), t.title);
        EXPECT_EQ(t.list->accessibleName(), t.title);
    }
    EXPECT_EQ(all(), empty());
    EXPECT_EQ(page.m_btnSave->text(), "Save");
    EXPECT_EQ(page.GetDlgCtrlID(page.m_btnSave), IDOK);
    EXPECT_EQ(page.m_btnReload->accessibleName(), "Reload");
    EXPECT_EQ(page.m_cboActions->count(), 112);
    EXPECT_TRUE(page.m_cboActions->isHidden());
    EXPECT_EQ(page.m_imlTimers.size(), 1);
}

TEST_F(MTimerPage, RoutedAnswersFillOnlyTheCellTheyName)
{
    struct Case {
        RouteRow row;
        QByteArrayView text;
        int table; // 0 minute spans, 1 second spans, 2 clock timers; -1: nothing changes
        int entry, column;
        QString value;
    };
    // The column in each case counts from 0 with the label, and the check writes to column - 1 of
    // the value row. A span hour "07" comes back as the number 7. A known clock action shows the
    // hidden list's item text for that number instead of the number.
    const Case cases[] = {
        { RouteRow::C68, "M2=15", 0, 2, 1, "15" },
        { RouteRow::C69, "E3=22", 1, 3, 4, "22" },
        { RouteRow::C68, "E3=22", 0, 3, 4, "22" },
        { RouteRow::C69, "S0=07", 1, 0, 3, "7" },
        { RouteRow::C67, "T0=05", 2, 0, 3, "05: Output 2 on" },
        { RouteRow::C67, "H5=23", 2, 5, 1, "23" },
        { RouteRow::C67, "M1=-4", 2, 1, 2, "-4" },
        // an action the list has no item for shows its number, so a save keeps it
        { RouteRow::C67, "T1=112", 2, 1, 3, "112" },
        { RouteRow::C68, "T4=111", 0, 4, 2, "111: User command 15" },
        // a value that is not a number reads as 0; so does a missing one
        { RouteRow::C67, "H2=x", 2, 2, 1, "0" },
        { RouteRow::C67, "H2", 2, 2, 1, "0" },
        { RouteRow::C67, "H", 2, 0, 1, "0" },
        // rows that do not exist, letters that are not the setter's, empty text
        { RouteRow::C67, "H7=10", -1, 0, 0, {} },
        { RouteRow::C67, "H-1=10", -1, 0, 0, {} },
        { RouteRow::C67, "H99999999999=1", -1, 0, 0, {} },
        { RouteRow::C68, "H1=10", -1, 0, 0, {} },
        { RouteRow::C67, "S1=10", -1, 0, 0, {} },
        { RouteRow::C67, "", -1, 0, 0, {} },
        { RouteRow::C67, QByteArrayView("\0H1=5", 5), -1, 0, 0, {} },
        // rows of other pages do nothing here
        { RouteRow::C70, "W1=3", -1, 0, 0, {} },
    };
    // Each case starts from blank tables, so exactly one cell may differ from empty(). The index
    // table * 6 + entry matches the order of all(): for example the second-span case with entry 3
    // addresses row 1 * 6 + 3 = 9.
    for (const Case& c : cases) {
        page.ResetControls();
        route(c.row, c.text);
        QList<Row> expected = empty();
        if (c.table >= 0)
            expected[c.table * 6 + c.entry][c.column - 1] = c.value;
        EXPECT_EQ(all(), expected) << testkit::visible(c.text);
    }
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(clock().GetItemText(n, 0), QStringLiteral("Clock timer %1").arg(n));
}

// Reset touches only the tables and sends nothing. Reload blanks the tables as well and logs a
// plain write of the dump request rather than a send with a wait.
TEST_F(MTimerPage, ResetBlanksAndReloadAsksWithoutWaiting)
{
    fill();
    page.ResetControls();
    EXPECT_EQ(all(), empty());
    EXPECT_TRUE(link.log.isEmpty());

    fill();
    page.m_btnReload->click();
    EXPECT_EQ(all(), empty());
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_TIMER\\r"));
}

// The 22 log lines are "busy", %STARTCMD, the eighteen entries, %COMMITCMD and %DUMP_TIMER. The
// entries come in the order minute spans, second spans, then clock timers.
TEST_F(MTimerPage, SaveSendsAllEighteenEntriesFramedThenReloads)
{
    fill();
    page.m_btnSave->click();
    const QStringList log = link.takeLog();
    EXPECT_TRUE(testkit::matchesGolden(log.join(QLatin1Char('\n')).toUtf8() + '\n', "pages/CPageMTimer/save.txt"));
    ASSERT_EQ(log.size(), 22);
    EXPECT_EQ(log.first(), "busy");
    EXPECT_EQ(log.last(), "write %DUMP_TIMER\\r");
    EXPECT_EQ(all(), empty()); // the reload blanked the tables for the answers

    // saving before anything was read sends the blanks the page shows
    page.OnOK();
    // With blank tables an empty period goes out as nothing and a missing action as 0. Index 2 is
    // the first minute span, after "busy" and %STARTCMD. Index 14 = 2 + 6 + 6 is the first clock
    // timer.
    const QStringList blank = link.takeLog();
    ASSERT_EQ(blank.size(), 22);
    EXPECT_EQ(blank[2], "send 2000 %MSPAN0=,0\\r");
    EXPECT_EQ(blank[14], "send 2000 %MTIMER0=,,0\\r");

    // while another operation holds the device nothing is sent and nothing blanked
    fill();
    const auto shown = all();
    // While this transaction holds the link, OnOK is refused once. Nothing is sent and the tables
    // are not blanked for a reload.
    DeviceTransaction other(&link);
    page.OnOK();
    EXPECT_THAT(link.takeLog(), IsEmpty());
    EXPECT_EQ(link.refused, 1);
    EXPECT_EQ(all(), shown);
}

// Return on the minute spans list and keypad Enter on the page each run one full Save, hence the
// counts of two.
TEST_F(MTimerPage, EnterOnThePageSaves)
{
    fill();
    host.resize(1000, 700);
    host.show();
    page.show();
    QApplication::processEvents();
    input::key(&minutes(), Qt::Key_Return);
    input::key(&page, Qt::Key_Enter, Qt::KeypadModifier);
    const QStringList log = link.takeLog();
    EXPECT_EQ(log.count("busy"), 2);
    EXPECT_EQ(log.count("send 2000 %STARTCMD\\r"), 2);
    EXPECT_EQ(log.count("write %DUMP_TIMER\\r"), 2);
    // Esc does nothing
    input::key(&page, Qt::Key_Escape);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_TRUE(page.isVisible());
}

// A clock timer edit sends only its own entry and writes the new values into the row itself. No
// reload follows, so the table keeps every other entry.
TEST_F(MTimerPage, AClockTimerEditSendsItsOneLineAndKeepsTheTable)
{
    fill();
    clock().SelectItem(5);
    prompts.queueModal([](CDialog& d) {
        // opens on the entry: action 105 selected, hour and minute as shown
        EXPECT_EQ(d.windowTitle(), "Clock timers");
        EXPECT_EQ(d.GetDlgItemText(D::kEditHour), "23");
        EXPECT_EQ(d.GetDlgItemText(D::kEditMinute), "59");
        EXPECT_EQ(d.ComboGetCurSel(D::kCboAction), 105);
        d.OnOK();
    });
    page.PostCommand(P::kEditClockTimer);
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MTIMER5=23,59,105\\r"));
    EXPECT_EQ(rowOf(clock(), 5), (Row { "23", "59", action(105) }));

    // an entry never reported: the editor turns the empty texts into 0
    clock().SelectItem(2);
    prompts.queueModal([](CDialog& d) {
        d.ComboSetCurSel(D::kCboAction, 17);
        d.OnOK();
    });
    // Entry 2 was never filled, and its empty hour and minute go out as 0.
    page.OnEditClockTimer();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MTIMER2=0,0,17\\r"));
    EXPECT_EQ(rowOf(clock(), 2), (Row { "0", "0", action(17) }));

    // a typed line break never ends the command early
    prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(D::kEditHour, QStringLiteral("1\r\n%RST"));
        d.OnOK();
    });
    // The carriage return and line feed are taken out of the typed hour and the remaining text is
    // kept, so everything stays inside one %MTIMER line.
    page.OnEditClockTimer();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MTIMER2=1%RST,0,17\\r"));
}

// With the range off a span goes out as period and action only, and its row shows hours 0 and 0.
// With the range on, the chosen start and end hours are appended to the line.
TEST_F(MTimerPage, SpanEditsSendTheShortOrTheLongForm)
{
    struct Case {
        bool secondsTable;
        int entry;
        bool range;
        int start, end;
        QString line;
        Row cells;
    };
    const Case cases[] = {
        { false, 2, false, 0, 0, "send 2000 %MSPAN2=45,5\\r", { "45", "", "0", "0" } },
        { false, 2, true, 8, 18, "send 2000 %MSPAN2=45,5,8,18\\r", { "45", "", "8", "18" } },
        { true, 3, true, 5, 5, "send 2000 %SSPAN3=45,5,5,5\\r", { "45", "", "5", "5" } },
        { true, 0, false, 0, 0, "send 2000 %SSPAN0=45,5\\r", { "45", "", "0", "0" } },
    };
    // fill() runs on every pass, so each case edits an entry in its filled state whatever an
    // earlier case changed.
    for (const Case& c : cases) {
        fill();
        CDataTipListCtrl& list = c.secondsTable ? seconds() : minutes();
        list.SelectItem(c.entry);
        prompts.queueModal([&](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            d.SetDlgItemText(D::kEditMinute, QStringLiteral("45"));
            d.ComboSetCurSel(D::kCboAction, 5);
            // A click toggles the range box, so it is clicked only when the box's state differs
            // from the case's.
            if ((d.IsDlgButtonChecked(D::kChkRange) != 0) != c.range)
                dlg.m_chkRange->click();
            d.ComboSetCurSel(D::kCboMonthStart, c.start);
            d.ComboSetCurSel(D::kCboDayEnd, c.end);
            d.OnOK();
        });
        page.PostCommand(c.secondsTable ? P::kEditSecondSpan : P::kEditMinuteSpan);
        QApplication::processEvents();
        EXPECT_THAT(link.takeLog(), ElementsAre(c.line));
        // The action cell of a case's expected row is left empty and replaced here by the hidden
        // list's text for action 5.
        Row want = c.cells;
        want[1] = action(5);
        EXPECT_EQ(rowOf(list, c.entry), want) << c.line.toStdString();
    }

    // the editor opens on the span's period, action and hours
    fill();
    minutes().SelectItem(2);
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Minute spans");
        EXPECT_EQ(d.GetDlgItemText(D::kEditMinute), "30");
        EXPECT_EQ(d.ComboGetCurSel(D::kCboAction), 5);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboMonthStart), 8);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboDayEnd), 18);
        EXPECT_EQ(d.IsDlgButtonChecked(D::kChkRange), 1);
        d.OnOK();
    });
    page.OnEditMinuteSpan();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MSPAN2=30,5,8,18\\r"));
}

// With nothing selected no editor opens. After a cancel nothing is sent and the row keeps its
// filled values.
TEST_F(MTimerPage, CancelOrNoSelectedEntrySendsNothing)
{
    fill();
    for (CDataTipListCtrl* list : { &clock(), &minutes(), &seconds() })
        list->SelectItem(-1);
    page.OnEditClockTimer();
    page.OnEditMinuteSpan();
    page.OnEditSecondSpan();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);

    clock().SelectItem(0);
    minutes().SelectItem(0);
    prompts.queueModal(IDCANCEL);
    prompts.queueModal(IDCANCEL);
    page.OnEditClockTimer();
    page.OnEditMinuteSpan();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 2);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(rowOf(clock(), 0), (Row { "8", "30", action(3) }));
}

TEST_F(MTimerPage, DoubleClicksOpenTheEditorOfTheirTableOnTheEntryPicked)
{
    fill();
    host.resize(1000, 900);
    host.show();
    page.show();
    QApplication::processEvents();
    // a sorted table still edits the entry the user picked
    seconds().OnHeaderItemClick(P::kColPeriod, 0);
    seconds().OnHeaderItemClick(P::kColPeriod, 0);
    const int top = seconds().verticalHeader()->logicalIndex(0);
    ASSERT_EQ(top, 3);
    QStringList titles;
    for (CDataTipListCtrl* list : { &clock(), &minutes(), &seconds() }) {
        prompts.queueModal([&titles](CDialog& d) {
            titles << d.windowTitle();
            d.OnOK();
        });
        // The second-span editor must act on logical entry 3, giving %SSPAN3. Minute span 0 has
        // hours 0 and 0 and goes out in the short form, while second span 3 with hours 5 and 5
        // goes out long.
        const int row = list == &seconds() ? top : 0;
        input::doubleClick(list->viewport(), QPoint(20, list->rowViewportPosition(row) + 4));
        QApplication::processEvents();
    }
    EXPECT_EQ(titles, (QStringList { "Clock timers", "Minute spans", "Second spans" }));
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 2000 %MTIMER0=8,30,3\\r", "send 2000 %MSPAN0=15,17\\r", "send 2000 %SSPAN3=10,27,5,5\\r"));
}

// Writing the script block only reads the tables and sends nothing on the link.
TEST_F(MTimerPage, ScriptBlockIsTheGoldenFile)
{
    fill();
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), QStringLiteral("pages/CPageMTimer/script.txt")));
    EXPECT_TRUE(link.log.isEmpty());
}
