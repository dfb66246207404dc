// The user-defined commands page on a recording link: the entry records with short,
// odd and out-of-range lines, UCS-2 decoding, reload and reset, the editor's refusals
// and encodings, delete, the row menu and the script block.
#include "tools/PageUserCmd.h"

#include "TestText.h"
#include "WidgetInput.h"
#include "link/TextCoding.h"
#include "pages/PageTest.h"
#include "platform/ScriptedPrompts.h"
#include "tools/CmdInput.h"
#include "ui/ListCtrl.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using P = CPageUserCmd;
using Row = QStringList; // system command, user command

// Fixture that drives the page over the recording link. Its helpers read only the two text columns
// of each row, because column 0 holds the entry number and never changes.
class UserCmdPage : public pagetest::OnLink<CPageUserCmd>
{
protected:
    // g_bUcsCharset is a global that several tests turn on, so it is set back here to keep one
    // test's character set from reaching the next.
    ~UserCmdPage() override { g_bUcsCharset = false; }

    CListCtrl& list() { return *page.m_listCommands; }
    // Returns the system command first and the user command second, the order every Row in this
    // file uses.
    Row row(int n) { return { list().GetItemText(n, P::kColSysCmd), list().GetItemText(n, P::kColUserCmd) }; }
    // Reads all kEntryCount rows in list order, so a whole-table comparison also catches a line
    // that filled the wrong entry.
    QList<Row> table()
    {
        QList<Row> rows;
        for (int n = 0; n < P::kEntryCount; ++n)
            rows << row(n);
        return rows;
    }
    // Eight rows of two empty strings: the list at start and after ResetControls.
    static QList<Row> empty() { return QList<Row>(8, Row(2)); }
    // Hands each line to ParseLine in order, as if the device had sent them. A later line for the
    // same entry overwrites an earlier one.
    void feed(std::initializer_list<QByteArrayView> lines)
    {
        for (QByteArrayView line : lines)
            page.ParseLine(line);
    }
    // The editor as the user leaves it.
    static std::function<void(CDialog&)> type(const QString& sys, const QString& user)
    {
        // Captures by copy, so the returned script still holds both texts when the dialog opens
        // later.
        return [=](CDialog& d) {
            d.SetDlgItemText(CCmdInput::kEditSysCmd, sys);
            d.SetDlgItemText(CCmdInput::kEditUserCmd, user);
            d.OnOK();
        };
    }

    // Modal scripts queued here run, in queue order, each time the page opens a dialog; every
    // call, and every message shown, is recorded for the checks.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(UserCmdPage, EightEntriesThreeColumnsAndTheirCaptions)
{
    ASSERT_EQ(list().GetItemCount(), 8);
    ASSERT_EQ(list().GetColumnCount(), 3);
    const char* headings[] = { "Entry", "System command", "User command" };
    const int widths[] = { 60, 320, 120 };
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(list().GetColumnHeading(c), headings[c]);
        EXPECT_EQ(list().GetColumnWidth(c), widths[c]);
    }
    // Every row shows its own index in column 0 and uses image 0, the only image in m_imlCommands.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(list().GetItemText(n, 0), QString::number(n));
        EXPECT_EQ(list().GetItemImage(n), 0);
    }
    EXPECT_EQ(table(), empty());
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "User-defined commands");
    EXPECT_EQ(list().accessibleName(), "User-defined commands");
    EXPECT_TRUE(page.m_btnReload->toolTip().contains("Reload"));
    EXPECT_EQ(page.m_imlCommands.size(), 1);
}

TEST_F(UserCmdPage, EntryRecordsFillOnlyTheEntryTheyName)
{
    struct Case {
        QByteArrayView line;
        int entry; // -1: nothing changes
        Row cells;
    };
    // Worked from the cases: the digits after the key pick the entry and one character is skipped
    // before the text, so "$SYSCMD7,a b,c" gives "a b,c" for entry 7. An entry of 12, or a number
    // too long to hold, changes nothing.
    const Case cases[] = {
        { "$SYSCMD3 reboot now", 3, { "reboot now", "" } },
        { "$USERCMD3 RB", 3, { "", "RB" } },
        { "$SYSCMD7,a b,c", 7, { "a b,c", "" } },
        // no number: entry 0, one character skipped
        { "$SYSCMD abc", 0, { "abc", "" } },
        { "$SYSCMD", 0, { "", "" } },
        { "$SYSCMD12 x", -1, {} },
        { "$SYSCMD99999999999 x", -1, {} },
        { "$SYSCMD123456789012345 x", -1, {} },
        // a line holding both keys is a system command
        { "$SYSCMD1 a $USERCMD1 b", 1, { "a $USERCMD1 b", "" } },
        // without the UCS character set a user command is shown as sent
        { "$USERCMD2 91CD542F", 2, { "", "91CD542F" } },
        { "$USERCMD", 0, { "", "" } },
        { "$USER", -1, {} },
    };
    // Each case starts from a reset list, so a line can only show up in the entry it names and
    // leftovers from an earlier case cannot hide a miss.
    for (const Case& c : cases) {
        page.ResetControls();
        feed({ c.line });
        QList<Row> expected = empty();
        if (c.entry >= 0)
            expected[c.entry] = c.cells;
        // testkit::visible prints the line in the failure message, so a failing case can be told
        // apart.
        EXPECT_EQ(table(), expected) << testkit::visible(c.line);
    }

    // the number alone empties the text
    feed({ "$SYSCMD5 old", "$USERCMD5 o", "$SYSCMD5", "$USERCMD5" });
    // A key and number with no text after them set the entry to empty, not to what it held before.
    EXPECT_EQ(row(5), Row(2));
}

TEST_F(UserCmdPage, WithTheUcsCharacterSetOnlyHexTextIsDecoded)
{
    // Only user commands are decoded, and only while this global is on.
    g_bUcsCharset = true;
    struct Case {
        QByteArrayView line;
        QString shown;
    };
    // Only hex whose length is a multiple of four is decoded, four digits to a UTF-16 unit: 0052
    // 0042 0041 0042 gives "RBAB". "ABC", which has three digits, and "0041004G", which holds a
    // non-hex digit, are shown as they arrived.
    const Case cases[] = {
        { "$USERCMD2 91CD542F", QStringLiteral("重启") },
        { "$USERCMD2 0052004200410042", "RBAB" },
        { "$USERCMD2 00520062", "Rb" },
        { "$USERCMD2 00720062", "rb" },
        { "$USERCMD2 ABC", "ABC" },
        { "$USERCMD2 0041004G", "0041004G" },
        { "$USERCMD2 RB12", "RB12" },
        { "$USERCMD2", "" },
    };
    for (const Case& c : cases) {
        page.ResetControls();
        feed({ c.line });
        EXPECT_EQ(row(2), (Row { "", c.shown })) << testkit::visible(c.line);
    }
    // system commands are never decoded
    feed({ "$SYSCMD2 00410042" });
    EXPECT_EQ(row(2)[0], "00410042");
}

TEST_F(UserCmdPage, ResetBlanksAndReloadAsksForTheDump)
{
    feed({ "$SYSCMD3 reboot now", "$USERCMD3 RB" });
    page.ResetControls();
    EXPECT_EQ(table(), empty());
    // Reset only blanks the list and sends nothing.
    EXPECT_TRUE(link.log.isEmpty());

    feed({ "$SYSCMD3 reboot now" });
    // The answer runs while the dump is being sent and feeds what the device would reply. Entry 3
    // is missing afterwards, which shows the reload empties the list before the reply fills it.
    link.answer = [this](QByteArrayView) {
        feed({ "$SYSCMD0 ARM" });
        return AckResult::CmdOk;
    };
    page.m_btnReload->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %DUMP_UCMD\\r"));
    QList<Row> expected = empty();
    expected[0] = { "ARM", "" };
    EXPECT_EQ(table(), expected);
}

TEST_F(UserCmdPage, AnEditSendsBothTextsWithoutPercentSignsThenReloads)
{
    feed({ "$SYSCMD4 RESET", "$USERCMD4 R0" });
    list().SelectItem(4);
    // Records, for each send, whether it happened inside a device transaction. All three commands
    // of an edit must go out under one.
    QList<bool> inside;
    link.answer = [&](QByteArrayView) {
        inside << link.InTransaction();
        return AckResult::CmdOk;
    };
    Row opened;
    prompts.queueModal([&](CDialog& d) {
        opened = { d.GetDlgItemText(CCmdInput::kEditSysCmd), d.GetDlgItemText(CCmdInput::kEditUserCmd) };
        EXPECT_EQ(d.GetDlgItemText(CCmdInput::kLabelSysCmd), "System command");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "OK");
        // Typed percent signs are dropped: "RST%" is sent as RST and "R%1" as R1. The user command
        // goes first as %U, then the system command as %Y, both with a two-digit entry number,
        // then the dump.
        type(QStringLiteral("RST%"), QStringLiteral("R%1"))(d);
    });
    page.PostCommand(pagectl::kRowEdit);
    // PostCommand only queues the command, so the event loop must run before the editor opens.
    QApplication::processEvents();
    EXPECT_EQ(opened, (Row { "RESET", "R0" }));
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %U04R1\\r", "send 2000 %Y04RST\\r", "send 2000 %DUMP_UCMD\\r"));
    EXPECT_THAT(inside, ElementsAre(true, true, true));
    EXPECT_EQ(prompts.calls()[0].dialogClass, "CCmdInput");

    // a typed line break never ends a command early
    prompts.queueModal(type(QStringLiteral("A\r\n%RST"), QStringLiteral("B")));
    page.OnEditCommand();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %U04B\\r", "send 2000 %Y04ARST\\r", "send 2000 %DUMP_UCMD\\r"));
}

TEST_F(UserCmdPage, TheEditorRefusesANonAsciiSystemCommandAndCodesTheUserCommand)
{
    feed({ "$SYSCMD1 ARM" });
    list().SelectItem(1);

    // a system command that is not plain ASCII: the message, nothing sent, no reload
    prompts.queueModal(type(QStringLiteral("布防"), QStringLiteral("A1")));
    page.OnEditCommand();
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::Message), 1);
    const auto message = prompts.callsOf(ScriptedPrompts::Kind::Message)[0];
    // A refused system command shows this message with the error icon. Nothing is sent and the row
    // keeps its old text.
    EXPECT_EQ(message.text, "The system command may hold plain ASCII characters only.");
    EXPECT_EQ(message.icon, Prompts::Icon::Error);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(row(1), (Row { "ARM", "" }));

    // with the UCS character set a non-ASCII user command goes out as UCS-2 hex, an
    // ASCII one as typed
    g_bUcsCharset = true;
    // The two queued scripts answer the two OnEditCommand calls in order.
    prompts.queueModal(type(QStringLiteral("ARM"), QStringLiteral("重启")));
    prompts.queueModal(type(QStringLiteral("ARM"), QStringLiteral("AB")));
    page.OnEditCommand();
    page.OnEditCommand();
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 2000 %U0191CD542F\\r", "send 2000 %Y01ARM\\r", "send 2000 %DUMP_UCMD\\r",
            "send 2000 %U01AB\\r", "send 2000 %Y01ARM\\r", "send 2000 %DUMP_UCMD\\r"));

    // without it the text goes out in the code page
    g_bUcsCharset = false;
    prompts.queueModal(type(QStringLiteral("ARM"), QStringLiteral("重启")));
    page.OnEditCommand();
    // link.sent holds the raw bytes, while link.log holds escaped text, so the check on the exact
    // bytes uses sent. The assertion keeps sent[0] from being read when nothing was sent.
    ASSERT_FALSE(link.sent.isEmpty());
    EXPECT_EQ(link.sent[0], QByteArray("%U01\xD6\xD8\xC6\xF4\r"));
}

TEST_F(UserCmdPage, CancelOrNoSelectedEntrySendsNothing)
{
    feed({ "$SYSCMD3 reboot now" });
    // With no selected entry, neither edit nor delete opens the editor.
    list().SelectItem(-1);
    page.OnEditCommand();
    page.OnDeleteCommand();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);

    list().SelectItem(3);
    // Cancel closes the editor without sending anything and leaves the row as it was.
    prompts.queueModal(IDCANCEL);
    page.OnEditCommand();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(row(3), (Row { "reboot now", "" }));

    // while another operation holds the device, neither opens nor sends anything
    DeviceTransaction other(&link);
    page.OnEditCommand();
    page.OnDeleteCommand();
    EXPECT_EQ(link.refused, 2);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(UserCmdPage, DeleteFromTheRowMenuClearsBothTextsThenReloads)
{
    feed({ "$SYSCMD6 DUMPS", "$USERCMD6 ST" });
    // The host is shown and sized so that the row rectangle and the viewport have real geometry
    // for the right click.
    host.resize(900, 600);
    host.show();
    page.show();
    QApplication::processEvents();
    QWidget* rows = list().viewport();
    const QPoint six = list().GetItemRect(6).center();
    input::press(rows, six, Qt::RightButton);
    // The row menu is created as a child of the page, so findChild can reach it.
    auto* menu = page.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Delete");
    menu->actions()[0]->trigger();
    menu->close();
    QApplication::processEvents();
    // Delete sends both commands with empty text, then the dump. No reply fills the list, so after
    // the reload it is empty.
    EXPECT_THAT(link.takeLog(), ElementsAre("send 2000 %U06\\r", "send 2000 %Y06\\r", "send 2000 %DUMP_UCMD\\r"));
    EXPECT_EQ(table(), empty());

    // a double click opens the editor on the entry
    prompts.queueModal(IDCANCEL);
    input::doubleClick(rows, six);
    QApplication::processEvents();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
}

TEST_F(UserCmdPage, ScriptBlocksAreTheGoldenFiles)
{
    // entry 1 holds only a system command
    feed({ "$SYSCMD1 ARM" });
    // Only entry 1 holds text, and it has no user command, so the block holds a single %Y01 line
    // and no %U line.
    EXPECT_EQ(pagetest::scriptOf(page), "\r\r\n//Page User defined commands\r\r\n\r\n%Y01ARM\r\r\n");

    // percent signs are not examined here; a non-ASCII user command is coded as on the wire
    g_bUcsCharset = true;
    feed({ "$SYSCMD0 RST%", "$USERCMD0 RB", "$USERCMD3 91CD542F", "$SYSCMD3 reboot now", "$USERCMD7 X" });
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), QStringLiteral("pages/CPageUserCmd/script.txt")));
    // Building the script block sends nothing to the device.
    EXPECT_TRUE(link.log.isEmpty());
}
