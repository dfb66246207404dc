// The programmable interlock page on a recording link: the rule records with the
// device's odd and short lines, what reload, reset and delete clear, the exact lines and
// rounds of an edit and a delete, the editor, sorting, and the script block.
#include "tools/PageInterlock.h"

#include "TestText.h"
#include "WidgetInput.h"
#include "pages/RecordingLink.h"
#include "platform/ScriptedPrompts.h"
#include "platform/StdioFile.h"
#include "tools/InterLockDlg.h"
#include "ui/DataTipListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using Row = QStringList; // columns 1 to 7 of a rule

class InterlockPage : public ::testing::Test
{
protected:
    InterlockPage()
    {
        page.m_pLink = &link;
        page.CreateChild(&host);
    }

    CDataTipListCtrl& list() { return *page.m_listRules; }
    Row row(int n)
    {
        Row cells;
        for (int c = 1; c < 8; ++c)
            cells << list().GetItemText(n, c);
        return cells;
    }
    QList<Row> table()
    {
        QList<Row> rows;
        for (int n = 0; n < CPageInterlock::kRuleCount; ++n)
            rows << row(n);
        return rows;
    }
    QString eventName(int e)
    {
        return page.m_ini.GetString(QStringLiteral("SYS_EVENT%1").arg(e), QStringLiteral("PageEvents"));
    }
    QString actionItem(int a) { return page.m_cboActions->itemText(a); }
    // The row a rule with these numbers shows.
    Row shown(int e, int a, int r, const QString& timeout)
    {
        return { QString::number(e), eventName(e), QString::number(a), actionItem(a), timeout, QString::number(r),
            eventName(r) };
    }
    void feed(std::initializer_list<QByteArrayView> lines)
    {
        for (QByteArrayView line : lines)
            page.ParseLine(line);
    }

    QByteArray exportScript()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("script.txt"));
        CStdioFile file;
        EXPECT_TRUE(file.Open(path, CStdioFile::Mode::Write));
        page.ExportScript(file);
        EXPECT_TRUE(file.Commit());
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // The editor as the user leaves it: lists set by index, the time-out typed, OK.
    static std::function<void(CDialog&)> choose(int e, int a, int r, const QString& timeout)
    {
        return [=](CDialog& dialog) {
            dialog.ComboSetCurSel(CInterLockDlg::kCboEvent, e);
            dialog.ComboSetCurSel(CInterLockDlg::kCboAction, a);
            dialog.ComboSetCurSel(CInterLockDlg::kCboResetEvent, r);
            dialog.SetDlgItemText(CInterLockDlg::kEditTimeout, timeout);
            dialog.OnOK();
        };
    }

    static constexpr const char* kEmptyScript = "\r\r\n//Page Programable Interlock\r\r\n\r\n";

    QWidget host;
    pagetest::RecordingLink link;
    ScriptedPrompts prompts;
    CPageInterlock page;
};

} // namespace

TEST_F(InterlockPage, TwelveRulesEightColumnsAndTheirCaptions)
{
    ASSERT_EQ(list().GetItemCount(), 12);
    ASSERT_EQ(list().GetColumnCount(), 8);
    const int widths[] = { 60, 1, 120, 1, 140, 140, 0, 140 };
    const char* headings[] = { "Rule", "", "On event", "", "Run action", "Time-out", "", "Reset event" };
    const QFontMetrics metrics(list().font());
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(list().GetColumnHeading(c), headings[c]) << c;
        // Widths are the least a column gets; the placeholder columns stay as narrow.
        if (widths[c] > 1)
            EXPECT_GE(list().GetColumnWidth(c), widths[c]) << c;
        else
            EXPECT_EQ(list().GetColumnWidth(c), widths[c]) << c;
    }
    // every name fits its column whole
    for (int a = 0; a < 112; ++a)
        EXPECT_LT(metrics.horizontalAdvance(actionItem(a)), list().GetColumnWidth(CPageInterlock::kColActionName)) << a;
    for (int e = 0; e < 87; ++e) {
        EXPECT_LT(metrics.horizontalAdvance(eventName(e)), list().GetColumnWidth(CPageInterlock::kColEventName)) << e;
        EXPECT_LT(metrics.horizontalAdvance(eventName(e)), list().GetColumnWidth(CPageInterlock::kColResetEventName));
    }
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(list().GetItemText(n, 0), QString::number(n));
        EXPECT_EQ(list().GetItemImage(n), 0);
        EXPECT_EQ(row(n), Row(7, QString()));
    }
    EXPECT_EQ(page.m_imlRules.size(), 1);
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(CPageInterlock::kGroup)->title(), "Programmable interlocks");
    EXPECT_EQ(list().accessibleName(), "Programmable interlocks");
    EXPECT_TRUE(page.m_btnReload->toolTip().contains("Reload"));
    // the action names' list: all 112 items, never shown
    EXPECT_EQ(page.m_cboActions->count(), 112);
    EXPECT_TRUE(page.m_cboActions->isHidden());
    EXPECT_TRUE(actionItem(111).startsWith("111: "));
}

TEST_F(InterlockPage, RuleRecordsFillOnlyTheRuleTheyName)
{
    struct Case {
        QByteArrayView line;
        int rule; // -1: nothing changes
        Row cells;
    };
    const QString longText(70, QLatin1Char('t'));
    const QByteArray longLine = "$ILOCK9,1,2,3," + longText.toLatin1();
    const Case cases[] = {
        { "$ILOCK3,12,5,0,60", 3, shown(12, 5, 0, "60") },
        { "$ILOCK11,86,111,86,5", 11, shown(86, 111, 86, "5") },
        { "$ILOCK12,86,111,86,5", -1, {} },
        { "$ILOCK-1,86,111,86,5", -1, {} },
        { "$ILOCK99999999999,1,2,3,4", -1, {} },
        // a blank after the key is a separator: every field moves one on
        { "$ILOCK 3,12,5,0,60", 0, shown(3, 12, 5, "0") },
        // a blank in the time-out ends it
        { "$ILOCK2,1,2,3,30 s", 2, shown(1, 2, 3, "30") },
        // short lines: missing fields read as empty, numbers as 0
        { "$ILOCK5,7", 5, shown(7, 0, 0, "") },
        { "$ILOCK", 0, shown(0, 0, 0, "") },
        // an action with no name: the other columns are still filled
        { "$ILOCK8,1,112,2,9", 8, { "1", eventName(1), "112", "", "9", "2", eventName(2) } },
        // numbers too big for an int stay at its limit and name nothing
        { "$ILOCK6,99999999999,-5,2147483648,x", 6, { "2147483647", "", "-5", "", "x", "2147483647", "" } },
        // a field keeps at most 63 characters
        { longLine, 9, shown(1, 2, 3, longText.left(63)) },
    };
    for (const Case& c : cases) {
        page.ResetControls();
        page.ParseLine(c.line);
        QList<Row> expected(12, Row(7, QString()));
        if (c.rule >= 0)
            expected[c.rule] = c.cells;
        EXPECT_EQ(table(), expected) << testkit::visible(c.line);
        for (int n = 0; n < 12; ++n)
            ASSERT_EQ(list().GetItemText(n, 0), QString::number(n));
    }

    // lines without the key are not the page's
    page.ResetControls();
    feed({ "$TIMERH0 1", "$ILOC3,1,2,3,4", "CMD OK" });
    EXPECT_EQ(table(), QList<Row>(12, Row(7, QString())));
}

TEST_F(InterlockPage, ResetAndReloadClearEveryValueOfEveryRule)
{
    feed({ "$ILOCK0,1,3,2,30", "$ILOCK11,86,111,86,5" });
    page.ResetControls();
    EXPECT_EQ(table(), QList<Row>(12, Row(7, QString())));
    EXPECT_TRUE(link.log.isEmpty());
    // a rule no longer reported is not written into a script
    EXPECT_EQ(exportScript(), kEmptyScript);

    feed({ "$ILOCK4,2,17,0,15" });
    page.m_btnReload->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %DUMP_TIMER\\r"));
    EXPECT_EQ(table(), QList<Row>(12, Row(7, QString())));

    // the answers to the dump request, arriving during its wait, fill the table again
    link.answer = [this](QByteArrayView) {
        feed({ "$ILOCK4,2,17,0,15" });
        return AckResult::CmdOk;
    };
    page.Reload();
    EXPECT_EQ(row(4), shown(2, 17, 0, "15"));
}

TEST_F(InterlockPage, EditSendsTheRuleThenReloadsAsOneOperation)
{
    feed({ "$ILOCK4,1,3,2,15" });
    list().SelectItem(4);
    QList<bool> inside;
    link.answer = [&](QByteArrayView) {
        inside << link.InTransaction();
        return AckResult::CmdOk;
    };
    Row opened;
    prompts.queueModal([&](CDialog& dialog) {
        // the editor opens with the rule's numbers and time-out
        opened = { QString::number(dialog.ComboGetCurSel(CInterLockDlg::kCboEvent)),
            QString::number(dialog.ComboGetCurSel(CInterLockDlg::kCboAction)),
            QString::number(dialog.ComboGetCurSel(CInterLockDlg::kCboResetEvent)),
            dialog.GetDlgItemText(CInterLockDlg::kEditTimeout) };
        choose(2, 17, 0, QStringLiteral("30"))(dialog);
    });
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(opened, (Row { "1", "3", "2", "15" }));
    EXPECT_THAT(link.takeLog(), ElementsAre("send 1000 %ILOCK4,2,17,0,30\\r", "send 2000 %DUMP_TIMER\\r"));
    EXPECT_THAT(inside, ElementsAre(true, true));
    EXPECT_FALSE(link.InTransaction());
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_EQ(prompts.calls()[0].text, "Interlock settings");
    EXPECT_EQ(prompts.calls()[0].dialogClass, "CInterLockDlg");

    // a typed line break never ends the command early
    prompts.queueModal(choose(2, 17, 0, QStringLiteral("3\r\n0")));
    page.OnEditRule();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 1000 %ILOCK4,2,17,0,30\\r", "send 2000 %DUMP_TIMER\\r"));
}

TEST_F(InterlockPage, EditorOnARuleNeverReportedOrWithNumbersItHasNoItemFor)
{
    list().SelectItem(9);
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.ComboGetCurSel(CInterLockDlg::kCboEvent), 0);
        EXPECT_EQ(dialog.ComboGetCurSel(CInterLockDlg::kCboAction), 0);
        EXPECT_EQ(dialog.ComboGetCurSel(CInterLockDlg::kCboResetEvent), 0);
        EXPECT_EQ(dialog.GetDlgItemText(CInterLockDlg::kEditTimeout), "");
        EXPECT_EQ(dialog.ComboGetCount(CInterLockDlg::kCboEvent), 87);
        EXPECT_EQ(dialog.ComboGetCount(CInterLockDlg::kCboAction), 112);
        EXPECT_EQ(dialog.ComboGetCount(CInterLockDlg::kCboResetEvent), 87);
        EXPECT_EQ(dialog.GetDlgItemText(CInterLockDlg::kLabelTimeout), "Time-out");
        EXPECT_EQ(dialog.GetDlgItemText(IDOK), "OK");
        EXPECT_EQ(dialog.GetDlgItemText(IDCANCEL), "Cancel");
        dialog.OnOK();
    });
    page.OnEditRule();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 1000 %ILOCK9,0,0,0,\\r", "send 2000 %DUMP_TIMER\\r"));

    // numbers no list has an item for leave the lists unselected, and go out as -1
    feed({ "$ILOCK10,87,112,-3,7" });
    list().SelectItem(10);
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.ComboGetCurSel(CInterLockDlg::kCboEvent), -1);
        EXPECT_EQ(dialog.ComboGetCurSel(CInterLockDlg::kCboAction), -1);
        EXPECT_EQ(dialog.ComboGetCurSel(CInterLockDlg::kCboResetEvent), -1);
        dialog.OnOK();
    });
    page.OnEditRule();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 1000 %ILOCK10,-1,-1,-1,7\\r", "send 2000 %DUMP_TIMER\\r"));
}

TEST_F(InterlockPage, CancelOrNoSelectedRuleSendsNothing)
{
    feed({ "$ILOCK3,12,5,0,60" });
    list().SelectItem(-1);
    page.OnEditRule();
    page.OnDeleteRule();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);

    list().SelectItem(3);
    prompts.queueModal(IDCANCEL);
    page.OnEditRule();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(row(3), shown(12, 5, 0, "60")); // and no reload

    // while another operation holds the device, neither opens nor sends anything
    DeviceTransaction other(&link);
    ASSERT_TRUE(other);
    page.OnEditRule();
    page.OnDeleteRule();
    EXPECT_EQ(link.refused, 2);
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(InterlockPage, DeleteSendsTheRuleNumberThenReloads)
{
    feed({ "$ILOCK7,1,2,3,4", "$ILOCK11,86,111,86,5" });
    list().SelectItem(7);
    page.OnDeleteRule();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %ILOCK7\\r", "send 2000 %DUMP_TIMER\\r"));
    EXPECT_EQ(table(), QList<Row>(12, Row(7, QString())));
    EXPECT_EQ(exportScript(), kEmptyScript);
}

TEST_F(InterlockPage, TheListsClicksReachTheEditorAndTheMenu)
{
    feed({ "$ILOCK7,1,2,3,4" });
    host.resize(900, 600);
    host.show();
    page.show();
    QApplication::processEvents();
    QWidget* rows = list().viewport();
    const QPoint seven = list().GetItemRect(7).center();

    prompts.queueModal(IDCANCEL);
    input::doubleClick(rows, seven);
    QApplication::processEvents();
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_EQ(prompts.calls()[0].dialogClass, "CInterLockDlg");

    input::press(rows, seven, Qt::RightButton);
    auto* menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Delete");
    menu->actions()[0]->trigger();
    menu->close();
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %ILOCK7\\r", "send 2000 %DUMP_TIMER\\r"));

    // the menu opens with no rule selected too, and then does nothing
    list().SelectItem(-1);
    page.OnListRClick(rows->mapToGlobal(QPoint(2, 2)));
    menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    menu->actions()[0]->trigger();
    menu->close();
    QApplication::processEvents();
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(InterlockPage, ASortedTableStillActsOnTheRuleTheUserPicked)
{
    feed({ "$ILOCK0,1,3,2,30", "$ILOCK3,12,5,0,60", "$ILOCK11,86,111,86,5" });
    host.resize(900, 600);
    host.show();
    page.show();
    QApplication::processEvents();
    // the time-out column, descending: "60", "5", "30", then the empty rules
    list().OnHeaderItemClick(CPageInterlock::kColTimeout, 0);
    list().OnHeaderItemClick(CPageInterlock::kColTimeout, 0);
    const int top = list().verticalHeader()->logicalIndex(0);
    ASSERT_EQ(top, 3);
    input::press(list().viewport(), QPoint(20, list().rowViewportPosition(top) + 4));
    EXPECT_EQ(list().GetFirstSelectedItem(), 3);
    page.OnDeleteRule();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %ILOCK3\\r", "send 2000 %DUMP_TIMER\\r"));

    // a record after the sort fills its own rule's row
    feed({ "$ILOCK11,4,5,6,7" });
    EXPECT_EQ(list().GetItemText(11, 0), "11");
    EXPECT_EQ(row(11), shown(4, 5, 6, "7"));
}

TEST_F(InterlockPage, ScriptBlockIsTheGoldenFile)
{
    EXPECT_EQ(exportScript(), kEmptyScript);
    feed({ "$ILOCK0,1,3,2,30", "$ILOCK3,12,5,0,60", "$ILOCK4,2,17,0,", "$ILOCK11,86,111,86,5" });
    EXPECT_TRUE(testkit::matchesGolden(exportScript(), QStringLiteral("pages/CPageInterlock/script.txt")));
}
