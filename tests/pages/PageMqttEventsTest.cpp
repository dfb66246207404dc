// The MQTT remote-command page on a recording link: the entry records with short,
// shifted and out-of-range lines, reload, the editor's preset and the exact lines of an
// edit and a delete, and the script block; then once against the simulated device.
#include "pages/links/PageMqttEvents.h"

#include "TestText.h"
#include "pages/PageTest.h"
#include "pages/SimWindow.h"
#include "pages/links/MqttInterLockDlg.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ColorListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using Row = QStringList; // columns 1 to 6 of an entry

// Column 0 holds the fixed "No.n" label, so row() reads only columns 1 to 6. table() collects
// every entry row. empty() is six rows of six empty strings, which matches the six rows checked in
// the first test.
class MqttPage : public pagetest::OnLink<CPageMqttEvents>
{
protected:
    CColorListctrl& list() { return *page.m_listCommands; }
    Row row(int r)
    {
        Row cells;
        for (int c = 1; c < 7; ++c)
            cells << list().GetItemText(r, c);
        return cells;
    }
    QList<Row> table()
    {
        QList<Row> rows;
        for (int r = 0; r < CPageMqttEvents::kCommandCount; ++r)
            rows << row(r);
        return rows;
    }
    static QList<Row> empty() { return QList<Row>(6, Row(6, QString())); }

    // Holds the answers the tests queue for modal dialogs and records every prompt that was
    // opened, so a test can count them.
    ScriptedPrompts prompts;
};

} // namespace

// The checks cover the fixed layout: seven column widths, non-empty headings, a "No.r" label and
// image 0 on each row, and a colour set only on odd rows. The list also needs one image list
// entry, a reload tooltip and an accessible name.
TEST_F(MqttPage, SixStripedRowsSevenColumns)
{
    ASSERT_EQ(list().GetItemCount(), 6);
    ASSERT_EQ(list().GetColumnCount(), 7);
    const int widths[] = { 60, 80, 180, 280, 80, 80, 80 };
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(list().GetColumnWidth(c), widths[c]) << c;
        EXPECT_FALSE(list().GetColumnHeading(c).isEmpty()) << c;
    }
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(list().GetItemText(r, 0), QStringLiteral("No.%1").arg(r));
        EXPECT_EQ(list().GetItemImage(r), 0);
        EXPECT_EQ(CColorListctrl::RowColor(r).isValid(), r % 2 == 1) << r;
    }
    EXPECT_EQ(CColorListctrl::RowColor(1), QColor(241, 254, 221));
    EXPECT_EQ(page.m_imlCommands.size(), 1);
    EXPECT_TRUE(page.m_btnReload->toolTip().contains("Reload"));
    EXPECT_FALSE(list().accessibleName().isEmpty());
}

// Each case calls Reload first, so it starts from an empty table. A row of -1 means the whole
// table must still be empty after the line is parsed.
TEST_F(MqttPage, EntryRecordsFillOnlyTheRowTheyName)
{
    struct Case {
        QByteArray line; // owned: one case is built from a temporary
        int row; // -1: nothing changes
        Row cells;
    };
    // Forty characters are used, so the 31-character limit visibly cuts nine.
    const QByteArray longText(40, 'x');
    // Index 7 lies past the six rows and '/' is not a digit, so both lines are ignored. In the row
    // 1 case the blank splits "x y" into two columns and pushes the last field, "1", off the end.
    const Case cases[] = {
        { "$M2MD_MQTTCMD2 a,b,c,5,255,1", 2, { "a", "b", "c", "5", "255", "1" } },
        { "$M2MD_MQTTCMD7 a,b,c,5,255,1", -1, {} },
        { "$M2MD_MQTTCMD/ a,b,c,5,255,1", -1, {} },
        // a blank inside a text ends it and moves the rest one column on
        { "$M2MD_MQTTCMD0 a b,c,5,255,1", 0, { "a", "b", "c", "5", "255", "1" } },
        { "$M2MD_MQTTCMD1 x y,b,c,5,255,1", 1, { "x", "y", "b", "c", "5", "255" } },
        // empty fields stay empty, fields past the sixth are ignored
        { "$M2MD_MQTTCMD3 ,,c,,255,,extra", 3, { "", "", "c", "", "255", "" } },
        // short lines: the missing fields are empty
        { "$M2MD_MQTTCMD4 a", 4, { "a", "", "", "", "", "" } },
        { "$M2MD_MQTTCMD5", 5, Row(6, QString()) },
        { "$M2MD_MQTTCMD", -1, {} },
        // a field keeps 31 characters
        { "$M2MD_MQTTCMD5 " + longText, 5, { QString(31, 'x'), "", "", "", "", "" } },
    };
    for (const Case& c : cases) {
        page.Reload();
        page.ParseLine(c.line);
        QList<Row> expected = empty();
        if (c.row >= 0)
            expected[c.row] = c.cells;
        EXPECT_EQ(table(), expected) << testkit::visible(c.line);
    }
    // a full read does not clear the table
    page.ParseLine("$M2MD_MQTTCMD2 a,b,c,5,255,1");
    page.ResetControls();
    EXPECT_EQ(row(2), (Row { "a", "b", "c", "5", "255", "1" }));
}

// A reload clears columns 1 to 6 but keeps the "No.n" labels. It asks for both dumps in a single
// send.
TEST_F(MqttPage, ReloadEmptiesTheValuesAndAsksForBothDumps)
{
    page.ParseLine("$M2MD_MQTTCMD2 a,b,c,5,255,1");
    link.takeLog();
    page.m_btnReload->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %DUMP_M2M\\r%DUMP_SYS\\r"));
    EXPECT_EQ(table(), empty());
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(list().GetItemText(r, 0), QStringLiteral("No.%1").arg(r));
}

// The editor opens on the selected row's values: event combo from column 4, server combo from
// column 6, and the three text fields from columns 1 to 3. It goes out after OK as one REMOTECMD
// line, followed by a reload.
TEST_F(MqttPage, EditSendsTheEntryThenReloads)
{
    page.ParseLine("$M2MD_MQTTCMD3 r,act,ack,12,255,3");
    list().SelectItem(3);
    QStringList opened;
    prompts.queueModal([&](CDialog& d) {
        opened = { QString::number(d.ComboGetCurSel(CMqttInterLockDlg::kCboEvent)),
            QString::number(d.ComboGetCurSel(CMqttInterLockDlg::kCboServer)),
            d.GetDlgItemText(CMqttInterLockDlg::kEditField1), d.GetDlgItemText(CMqttInterLockDlg::kEditField2),
            d.GetDlgItemText(CMqttInterLockDlg::kEditField3) };
        // The line break typed after "go" is gone from the line that is sent, while the unchanged
        // fields and the fifth column's 255 go out as they were read.
        d.SetDlgItemText(CMqttInterLockDlg::kEditField2, QStringLiteral("go\r\n"));
        d.ComboSetCurSel(CMqttInterLockDlg::kCboServer, 5);
        d.OnOK();
    });
    // PostCommand only queues the edit. processEvents lets it run, and the modal handler queued
    // above answers the dialog.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(opened, (QStringList { "12", "3", "r", "act", "ack" }));
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 1000 %MQTT_REMOTECMD3=r,go,ack,12,255,5\\r", "send 2000 %DUMP_M2M\\r%DUMP_SYS\\r"));

    // an empty row opens on event 0 and server 0
    list().SelectItem(1);
    prompts.queueModal([&](CDialog& d) {
        EXPECT_EQ(d.ComboGetCurSel(CMqttInterLockDlg::kCboEvent), 0);
        EXPECT_EQ(d.GetDlgItemText(CMqttInterLockDlg::kCboServer), "M2M SVR0");
        EXPECT_EQ(static_cast<CMqttInterLockDlg&>(d).m_cboEvent->count(), 87);
        d.OnOK();
    });
    page.OnEditCommand();
    EXPECT_THAT(
        link.takeLog(), ElementsAre("send 1000 %MQTT_REMOTECMD1=,,,0,255,0\\r", "send 2000 %DUMP_M2M\\r%DUMP_SYS\\r"));

    // numbers without an item open unselected and go out as -1
    page.ParseLine("$M2MD_MQTTCMD4 a,b,c,87,255,6");
    list().SelectItem(4);
    prompts.queueModal([](CDialog& d) { d.OnOK(); });
    page.OnEditCommand();
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 1000 %MQTT_REMOTECMD4=a,b,c,-1,255,-1\\r", "send 2000 %DUMP_M2M\\r%DUMP_SYS\\r"));

    // Cancel sends nothing and does not reload
    page.ParseLine("$M2MD_MQTTCMD4 a,b,c,1,255,1");
    prompts.queueModal([](CDialog& d) { d.OnCancel(); });
    page.OnEditCommand();
    EXPECT_TRUE(link.takeLog().isEmpty());
    EXPECT_EQ(row(4), (Row { "a", "b", "c", "1", "255", "1" }));
}

// With no row selected, delete and edit return before sending or prompting. With row 3 selected,
// the delete goes out with no confirmation prompt and is followed by a reload.
TEST_F(MqttPage, DeleteNeedsASelectedRowAndAsksNothing)
{
    page.OnDeleteCommand();
    page.OnEditCommand();
    EXPECT_TRUE(link.takeLog().isEmpty());
    EXPECT_EQ(prompts.calls().size(), 0);

    list().SelectItem(3);
    page.PostCommand(pagectl::kRowDelete);
    QApplication::processEvents();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %MQTT_REMOTECMD3\\r", "send 2000 %DUMP_M2M\\r%DUMP_SYS\\r"));
    EXPECT_EQ(prompts.calls().size(), 0);
}

// The script block is compared with a golden file. It is built from the table alone and sends
// nothing on the link.
TEST_F(MqttPage, ScriptWritesAllSixEntries)
{
    page.ParseLine("$M2MD_MQTTCMD0 reset,open,valve/ack,5,255,0");
    page.ParseLine("$M2MD_MQTTCMD3 a,b,c,12,7,3");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageMqttEvents/script.txt"));
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

// Runs the MQTT page in the main window against the simulated device. SetUp waits until the first
// full read has filled row 5's column 6 with "5".
class MqttOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageMqttEvents>(PageId::MqttEvents);
        startOnSim([this] {
            m_page = static_cast<CPageMqttEvents*>(m_dlg->Pages().Dialog(PageId::MqttEvents));
            return m_page && cell(5, 6) == "5";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int r, int c) const { return m_page->m_listCommands->GetItemText(r, c); }

    CPageMqttEvents* m_page = nullptr;
};

} // namespace

// The edit's bytes are taken from the device's received buffer past the earlier traffic. They must
// be the edit line followed by the two dump requests.
TEST_F(MqttOnSim, FullReadFillsAndAnEditComesBackInTheReload)
{
    EXPECT_EQ(cell(0, 2), "open_valve");
    EXPECT_EQ(cell(2, 4), "12");
    EXPECT_EQ(cell(1, 2), "");

    const QByteArray before = m_device->received();
    m_page->m_listCommands->SelectItem(1);
    m_prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(CMqttInterLockDlg::kEditField1, QStringLiteral("r1"));
        d.SetDlgItemText(CMqttInterLockDlg::kEditField2, QStringLiteral("lamp_on"));
        d.SetDlgItemText(CMqttInterLockDlg::kEditField3, QStringLiteral("lamp/ack"));
        d.ComboSetCurSel(CMqttInterLockDlg::kCboEvent, 7);
        d.ComboSetCurSel(CMqttInterLockDlg::kCboServer, 2);
        d.OnOK();
    });
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_EQ(m_device->received().mid(before.size()),
        QByteArray("%MQTT_REMOTECMD1=r1,lamp_on,lamp/ack,7,255,2\r%DUMP_M2M\r%DUMP_SYS\r"));
    // settled() keeps the check from matching a half-finished reload.
    ASSERT_TRUE(pagetest::pumpUntil([this] { return settled() && cell(1, 6) == "2"; }));
    EXPECT_EQ(cell(1, 2), "lamp_on");

    // The result is dropped to discard earlier traffic, so the later heard() holds only the delete
    // and its reload.
    heard();
    m_page->m_listCommands->SelectItem(2);
    m_page->PostCommand(pagectl::kRowDelete);
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_THAT(heard(), ElementsAre("%MQTT_REMOTECMD2", "%DUMP_M2M", "%DUMP_SYS"));
    ASSERT_TRUE(pagetest::pumpUntil([this] { return settled() && cell(1, 6) == "2"; }));
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(cell(0, 2), "open_valve");
}
