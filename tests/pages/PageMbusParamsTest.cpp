// The Modbus page on a recording link: the settings and register records (a table of
// key lines, with short and out-of-range lines), reset, Save and Enter, the script
// block, and the register editor (fields by type, outputs, masks, its block); then the
// page against the simulated device.
#include "pages/links/PageMbusParams.h"

#include "TestText.h"
#include "WidgetInput.h"
#include "link/TextCoding.h"
#include "pages/PageTest.h"
#include "pages/SimWindow.h"
#include "pages/links/ModmasterSetupDlg.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ColorListCtrl.h"
#include "ui/XListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using P = CPageMbusParams;
using D = CModmasterSetupDlg;

class MbusPage : public pagetest::OnLink<CPageMbusParams>
{
protected:
    // Dereferences the page's register list, so every helper below assumes the fixture base has
    // already created the page.
    CColorListctrl& list() { return *page.m_listRegisters; }
    QString cell(int r, int c) { return list().GetItemText(r, c); }
    // Every cell of the table, row by row.
    QStringList cells()
    {
        // Flattens the table row by row, so cell (r, c) sits at index r * P::kColumnCount + c;
        // with 29 columns, row 5 column 11 is at index 156. The tests patch expected lists with
        // the same formula.
        QStringList all;
        for (int r = 0; r < P::kRowCount; ++r)
            for (int c = 0; c < P::kColumnCount; ++c)
                all << cell(r, c);
        return all;
    }
    // The table as a reset leaves it: column 0 holds the row number as text and every other column
    // is empty. With 32 rows and 29 columns that is 928 entries.
    static QStringList untouched()
    {
        QStringList all;
        for (int r = 0; r < P::kRowCount; ++r) {
            all << QString::number(r);
            for (int c = 1; c < P::kColumnCount; ++c)
                all << QString();
        }
        return all;
    }
    QString text(int id) { return page.GetDlgItemText(id); }

    // Queues the answers for the modal dialogs the page opens and records each call. It is a
    // fixture member, so queued hooks stay alive for the whole test.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(MbusPage, ThirtyTwoStripedRowsOfTwentyNineColumns)
{
    ASSERT_EQ(list().GetItemCount(), 32);
    ASSERT_EQ(list().GetColumnCount(), 29);
    // The template's widths are the least.
    EXPECT_GE(list().GetColumnWidth(0), 160);
    EXPECT_GE(list().GetColumnWidth(1), 60);
    EXPECT_GE(list().GetColumnWidth(2), 60);
    for (int c = 3; c < 29; ++c)
        EXPECT_GE(list().GetColumnWidth(c), 100) << c;
    EXPECT_EQ(list().GetColumnHeading(7), "Range low");
    EXPECT_EQ(cells(), untouched());
    for (int r = 0; r < 32; ++r) {
        EXPECT_EQ(list().GetItemImage(r), 0);
        // RowColor is static and depends only on the row index: odd rows get the pale green, and
        // even rows get a default-constructed QColor. Row 0 is unstriped and row 1 is green.
        EXPECT_EQ(CColorListctrl::RowColor(r), r % 2 ? QColor(241, 254, 221) : QColor()) << r;
    }
    // The image list holds one image, and every row shows image 0.
    EXPECT_EQ(page.m_imlRegisters.size(), 1);
    EXPECT_EQ(page.GetDlgItemAs<QComboBox>(P::kCboWorkMode)->count(), 5);
    // The work-mode combo has five items but no selection until a $MDMODE line selects one.
    EXPECT_EQ(page.GetDlgItemAs<QComboBox>(P::kCboWorkMode)->currentIndex(), -1);
    EXPECT_EQ(page.m_btnSave->text(), "Save");
    EXPECT_FALSE(list().accessibleName().isEmpty());
}

TEST_F(MbusPage, SettingLinesFillTheirControls)
{
    struct Case {
        QByteArrayView line;
        int id;
        QString shown; // an edit's text, a box "1"/"0", the mode's index
    };
    // A mode past the combo's five items leaves no selection (-1), while a mode line with no value
    // selects item 0. A box line with no value leaves the box unchecked.
    const Case cases[] = {
        { "$MDUPTO 60", P::kEditUploadTimer, "60" },
        { "$MDRAST 5", P::kEditSmsInterval, "5" },
        { "$MDADDR 12", P::kEditSlaveAddr, "12" },
        { "$MDRSDT 30", P::kEditSmsRepeat, "30" },
        { "$MDRDTO 500", P::kEditReadTimeout, "500" },
        { "$MDFRTO 50", P::kEditFrameTimeout, "50" },
        { "$MDLPTO 10", P::kEditPollInterval, "10" },
        { "$MDSLTO 7", P::kEditSlavePoll, "7" },
        { "$MDMODE 2", P::kCboWorkMode, "2" },
        { "$MDMODE 7", P::kCboWorkMode, "-1" },
        { "$MDMODE", P::kCboWorkMode, "0" },
        { "$MDMULTIR 1", P::kChkMultiRead, "1" },
        { "$MDMULTIR 0", P::kChkMultiRead, "0" },
        { "$MDMULTIR", P::kChkMultiRead, "0" },
        { "$MDSLAVECOM0 1", P::kChkSlaveCom0, "1" },
        // short lines read as empty
        { "$MDADDR", P::kEditSlaveAddr, "" },
    };
    for (const Case& c : cases) {
        // Each case starts from a reset, so a value from an earlier case cannot leak into this
        // one.
        page.ResetControls();
        page.ParseLine(c.line);
        QString shown;
        // The mode is compared by its selected index and a checkbox by its check state. Any other
        // control falls through to its text.
        if (c.id == P::kCboWorkMode)
            shown = QString::number(page.ComboGetCurSel(c.id));
        else if (auto* box = page.GetDlgItemAs<QCheckBox>(c.id))
            shown = box->isChecked() ? "1" : "0";
        else
            shown = text(c.id);
        // The line is streamed with each failure so that the broken case can be found.
        EXPECT_EQ(shown, c.shown) << testkit::visible(c.line);
        // A settings line must leave every table cell as the reset left it.
        EXPECT_EQ(cells(), untouched()) << testkit::visible(c.line);
    }
    // the mode is read besides another key of the same line; the first other key wins
    page.ResetControls();
    page.ParseLine("$MDMODE 3 $MDADDR");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboWorkMode), 3);
    // The address key takes the whole rest of the line as its value, blanks and the second key
    // included. So the register key inside it fills no row, and row 5's slave stays empty.
    page.ParseLine("$MDADDR 4 $MDMAS05 1,2,1,0");
    EXPECT_EQ(text(P::kEditSlaveAddr), "4 $MDMAS05 1,2,1,0");
    EXPECT_EQ(cell(5, P::kColSlave), "");
}

TEST_F(MbusPage, RegisterKeysFillOneCellOfTheRowTheyName)
{
    struct Case {
        QByteArrayView line;
        QList<std::tuple<int, int, QString>> set; // row, column, text; none: nothing changes
    };
    // Table cells hold at most 31 characters. A value line writes column 0 as the row number, ": "
    // and the value, cut to 31, and a 40-character gain on row 6 shows 31 g's.
    const QByteArray longValue = "$MREGV04 " + QByteArray(40, 'v');
    const QByteArray longGain = "$MDMSC06 " + QByteArray(40, 'g');
    // $MDMAS fields are slave, address, type and state. Type 0 shows Coils, 1 Keep Registers, 2
    // Input Registers, 3 Discrete State, and any other value Invalid. Column 5 is written only for
    // the bit types 0 and 3, where any nonzero state reads ON. A bare $MDMAS07 reads its type as
    // Coils and its state as OFF. Row numbers of 32, -1 or too large to parse change nothing.
    const QList<Case> cases = {
        { "$MDMAS07 1,40001,1,0", { { 7, 2, "1" }, { 7, 3, "40001" }, { 7, 4, "Keep Registers" } } },
        { "$MDMAS07 1,40001,0,1", { { 7, 2, "1" }, { 7, 3, "40001" }, { 7, 4, "Coils" }, { 7, 5, "ON" } } },
        { "$MDMAS07 1,40001,0,0", { { 7, 2, "1" }, { 7, 3, "40001" }, { 7, 4, "Coils" }, { 7, 5, "OFF" } } },
        { "$MDMAS07 1,40001,3,2", { { 7, 2, "1" }, { 7, 3, "40001" }, { 7, 4, "Discrete State" }, { 7, 5, "ON" } } },
        { "$MDMAS07 1,40001,2", { { 7, 2, "1" }, { 7, 3, "40001" }, { 7, 4, "Input Registers" } } },
        { "$MDMAS07 1,40001,9,1", { { 7, 2, "1" }, { 7, 3, "40001" }, { 7, 4, "Invalid" } } },
        { "$MDMAS07", { { 7, 2, "" }, { 7, 3, "" }, { 7, 4, "Coils" }, { 7, 5, "OFF" } } },
        { "$MDMAS32 1,40001,1,0", {} },
        { "$MDMAS-1 1,40001,1,0", {} },
        { "$MDMAS99999999999 1,40001,1,0", {} },
        // a blank right behind the key: field 1 is empty, so row 0
        { "$MDMSC 1.5", { { 0, 6, "1.5" } } },
        { "$MDMSC05 1.5", { { 5, 6, "1.5" } } },
        { longGain, { { 6, 6, QString(31, 'g') } } },
        { "$MDMCG05 3", { { 5, 9, "3" } } },
        { "$MDFLG05 1,0,1,1,0,1,0,1,x,y",
            { { 5, 13, "1" }, { 5, 14, "0" }, { 5, 15, "1" }, { 5, 16, "1" }, { 5, 17, "0" }, { 5, 20, "1" },
                { 5, 21, "0" }, { 5, 22, "1" } } },
        // a short flag line: the missing flags are empty
        { "$MDFLG05 1,1", { { 5, 13, "1" }, { 5, 14, "1" } } },
        { "$MDMSK05 000000ff", { { 5, 11, "000000ff" } } },
        { "$MD_MSK05 3ff", { { 5, 11, "3ff" } } },
        { "$MDLKO05 3", { { 5, 12, "3" } } },
        { "$MDLKR05 255", { { 5, 28, "255" } } },
        { "$MDBAS05 -2", { { 5, 10, "-2" } } },
        { "$MDLAG05 9", { { 5, 18, "9" } } },
        { "$MDMTX05 00000005,000003ff", { { 5, 19, "00000005" }, { 5, 25, "000003ff" } } },
        { "$MDSMSLAG05 5,10", { { 5, 23, "5" }, { 5, 24, "10" } } },
        { "$RNAME05 Tank 5", { { 5, 1, "Tank 5" } } },
        { "$RNAME", {} },
        { "$RNAMEx1 Tank", {} },
        { "$RNAME32 Tank", {} },
        { "$REG5 100", { { 5, 8, "100" } } },
        { "$REG3 100", { { 3, 8, "100" } } },
        { "$REG35 10", { { 3, 7, "10" } } },
        { "$REG37 10", { { 5, 7, "10" } } },
        { "$REG63 1", { { 31, 7, "1" } } },
        { "$REG64 1", {} },
        { "$REG99999999999 1", {} },
        { "$REG 100", {} },
        { "$REG5", { { 5, 8, "" } } },
        { "$MREGR05 100,10,2,1", { { 5, 8, "100" }, { 5, 7, "10" }, { 5, 26, "2" }, { 5, 27, "1" } } },
        { "$MREGV04 123", { { 4, 0, "4: 123" } } },
        { longValue, { { 4, 0, ("4: " + QString(40, 'v')).left(31) } } },
        { "$MREGV40 123", {} },
        { "$MDXYZ05 1", {} },
    };
    // Each case is compared against the whole table, so a key that writes a stray cell fails even
    // when its own cells are right. For $REG, numbers below 32 set column 8 of row n, and numbers
    // 32 to 63 set column 7 of row n - 32: $REG35 sets row 3 and $REG63 sets row 31.
    for (const Case& c : cases) {
        page.ResetControls();
        // a reset keeps the recovery outputs
        for (int r = 0; r < P::kRowCount; ++r)
            list().SetItemText(r, P::kColRecoverOut, QString());
        page.ParseLine(c.line);
        // Only the listed cells differ from the reset table, each patched at r * P::kColumnCount +
        // col.
        QStringList expected = untouched();
        for (const auto& [r, col, t] : c.set)
            expected[r * P::kColumnCount + col] = t;
        EXPECT_EQ(cells(), expected) << testkit::visible(c.line);
    }
}

TEST_F(MbusPage, ResetKeepsTheRecoveryOutputAndWritesTheRowNumbersBack)
{
    // Fills settings and row 4 so the reset below has something to clear, including $MREGV04,
    // which overwrites the row-number cell.
    page.ParseLine("$MDADDR 3");
    page.ParseLine("$MDMODE 2");
    page.ParseLine("$MDMULTIR 1");
    page.ParseLine("$MDMAS04 1,40001,0,1");
    page.ParseLine("$MREGV04 123");
    page.ParseLine("$MDLKR04 7");
    page.ParseLine("$MREGR04 1,2,3,4");
    page.ResetControls();
    QStringList expected = untouched();
    // Only the recovery output set by $MDLKR04 survives the reset. Row 4's column 0 goes back from
    // "4: 123" to "4".
    expected[4 * P::kColumnCount + 28] = "7";
    EXPECT_EQ(cells(), expected);
    EXPECT_EQ(text(P::kEditSlaveAddr), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboWorkMode), -1);
    EXPECT_FALSE(page.GetDlgItemAs<QCheckBox>(P::kChkMultiRead)->isChecked());
    // Neither parsing nor a reset sends anything to the device.
    EXPECT_TRUE(link.log.isEmpty());

    // Reload sends a single %DUMP_MODBUS command and nothing else.
    page.m_btnReload->click();
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %DUMP_MODBUS\\r"));
}

TEST_F(MbusPage, SaveSendsTheElevenSettingsThenAsksForAFullRead)
{
    page.ParseLine("$MDUPTO 60");
    page.ParseLine("$MDADDR 1");
    page.ParseLine("$MDMODE 2");
    page.ParseLine("$MDSLAVECOM0 1");
    page.ParseLine("$MDMAS04 1,40001,0,1");
    page.m_btnSave->click();
    // The block is framed by %STARTCMD and %COMMITCMD with eleven settings between them, followed
    // by a read. The wire keys differ from the line keys: $MDUPTO goes out as %MDUPTIMER and
    // $MDRAST as %MDAS. Unset edits go out as the bare key, and the unchecked multi-read box as
    // %MDMUTIREAD0.
    EXPECT_THAT(link.takeLog(),
        ElementsAre("send 3000 %STARTCMD\\r", "send 3000 %MDUPTIMER60\\r", "send 3000 %MDAS\\r",
            "send 3000 %MDADDR1\\r", "send 3000 %MDLS\\r", "send 3000 %MDRTO\\r", "send 3000 %MDFTO\\r",
            "send 3000 %MDLTO\\r", "send 3000 %MDSLS\\r", "send 3000 %MDMODE2\\r", "send 3000 %MDMUTIREAD0\\r",
            "send 3000 %MDSLAVECOM01\\r", "send 3000 %COMMITCMD\\r", "read"));

    // a mode the list has no item for goes out as -1; Enter saves as well
    page.ParseLine("$MDMODE 7");
    // The host and page must be shown and events processed before a key press can reach the edit.
    host.show();
    page.show();
    QApplication::processEvents();
    // Return in the slave-address edit saves the same way as the Save button.
    input::key(page.GetDlgItem(P::kEditSlaveAddr), Qt::Key_Return);
    const QStringList log = link.takeLog();
    // Fourteen entries: the start, the eleven settings, the commit and the read. Counting from 0
    // after %STARTCMD at index 0 gives %MDUPTIMER 1, %MDAS 2, %MDADDR 3, %MDLS 4, %MDRTO 5, %MDFTO
    // 6, %MDLTO 7, %MDSLS 8 and the mode at 9.
    ASSERT_EQ(log.size(), 14);
    EXPECT_EQ(log[9], "send 3000 %MDMODE-1\\r");
    EXPECT_EQ(log.last(), "read");
    // Esc does nothing
    input::key(&page, Qt::Key_Escape);
    EXPECT_TRUE(link.log.isEmpty());
    // Esc neither sends nor hides the page.
    EXPECT_TRUE(page.isVisible());

    // while another operation holds the device nothing is sent and no read is asked
    // for: the refusal is the only one
    DeviceTransaction other(&link);
    // OnOK while another DeviceTransaction holds the link must leave the log empty.
    page.OnOK();
    EXPECT_TRUE(link.takeLog().isEmpty());
    // The link counts one refused attempt and no read.
    EXPECT_EQ(link.refused, 1);
}

TEST_F(MbusPage, ScriptOfAnUntouchedPage)
{
    const QByteArray script = pagetest::scriptOf(page);
    // The whole script of a reset page is compared with a stored golden file.
    EXPECT_TRUE(testkit::matchesGolden(script, "pages/CPageMbusParams/script-empty.txt"));
    // the comment, 11 settings and 32 x 8 rows; the name lines end without CR
    EXPECT_EQ(script.count("\r\r\n"), 2 + 11 + 32 * 7);
    // One %N name line per row.
    EXPECT_EQ(script.count("%N"), 32);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(MbusPage, EditorNeedsASelectedRowAndCancelSendsNothing)
{
    // With no row selected, the editor is not even opened.
    page.OnEditRegister();
    EXPECT_EQ(prompts.calls().size(), 0);
    page.ParseLine("$MDMAS02 1,40001,1,0");
    list().SelectItem(2);
    prompts.queueModal([](CDialog& d) { d.OnCancel(); });
    // The edit command is posted, so events must be processed before the dialog opens.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].dialogClass, "CModmasterSetupDlg");
    EXPECT_TRUE(link.log.isEmpty());
    // Cancel leaves the row as it was parsed.
    EXPECT_EQ(cell(2, P::kColType), "Keep Registers");
}

namespace
{

// What the editor shows on opening, read by a modal hook.
struct Opened {
    // Each combo field starts at -2, so a hook that never ran is told apart from a combo with no
    // selection (-1).
    int type = -2;
    int state = -2;
    int linkOut = -2;
    int recoverOut = -2;
    int driver = -2;
    bool registerFields = false; // the range, gain... shown
    bool stateShown = false;
    // Rows 0 and 1 of the mask list, ten cells each, read as strings.
    QStringList sms;
    QStringList ring;
    QString slave;
    QString name;
};

Opened readOpened(CDialog& d)
{
    // The cast assumes the modal is the setup dialog; another test checks that dialogClass is
    // CModmasterSetupDlg.
    auto& dlg = static_cast<CModmasterSetupDlg&>(d);
    Opened o;
    o.type = d.ComboGetCurSel(D::kCboRegType);
    o.state = d.ComboGetCurSel(D::kCboState);
    o.linkOut = d.ComboGetCurSel(D::kCboLinkOut);
    o.recoverOut = d.ComboGetCurSel(D::kCboRecoverOut);
    o.driver = d.ComboGetCurSel(D::kCboDriver);
    // True only when all four register controls (gain, range low, 32-bit box and mask) are
    // visible.
    o.registerFields = !d.GetDlgItem(D::kEditGain)->isHidden() && !d.GetDlgItem(D::kEditRangeLow)->isHidden()
        && !d.GetDlgItem(D::kChk32Bit)->isHidden() && !d.GetDlgItem(D::kEditMask)->isHidden();
    o.stateShown = !d.GetDlgItem(D::kCboState)->isHidden();
    for (int c = 1; c <= 10; ++c) {
        o.sms << dlg.m_listMasks->GetItemText(0, c);
        o.ring << dlg.m_listMasks->GetItemText(1, c);
    }
    o.slave = d.GetDlgItemText(D::kEditSlave);
    o.name = d.GetDlgItemText(D::kEditName);
    return o;
}

// Splits a string into one-character strings, so "OX" becomes {"O", "X"}, to match mask cells that
// each show O or X.
QStringList grid(const char* cells)
{
    QStringList out;
    for (const char* c = cells; *c; ++c)
        out << QString(QChar::fromLatin1(*c));
    return out;
}

} // namespace

TEST_F(MbusPage, EditorOpensOnTheRowAndShowsFieldsByType)
{
    struct Case {
        QList<QByteArray> lines;
        int type;
        int state;
        bool registerFields;
        int linkOut;
        int recoverOut;
        const char* sms;
        const char* ring;
    };
    // Mask cell c shows bit c - 1, with O for a set bit and X for a clear one. A mask of 5 sets
    // bits 0 and 2, giving "OXOXXXXXXX", and the ring text "20" reads as 0x20, bit 5, giving O in
    // cell 6. Without $MDMTX every cell is O. Output values outside 0..19, such as 255 or "2x",
    // select item 20.
    const Case cases[] = {
        { { "$MDMAS03 1,40001,1,0", "$MDLKO03 3", "$MDLKR03 255", "$MDMTX03 00000005,000003ff" }, 1, 1, true, 3, 20,
            "OXOXXXXXXX", "OOOOOOOOOO" },
        { { "$MDMAS03 1,40001,0,0", "$MDLKO03 255", "$MDLKR03 19" }, 0, 0, false, 20, 19, "OOOOOOOOOO", "OOOOOOOOOO" },
        { { "$MDMAS03 1,40001,3,1", "$MDLKO03 2x", "$MDLKR03 20" }, 3, 1, false, 20, 20, "OOOOOOOOOO", "OOOOOOOOOO" },
        { { "$MDMAS03 1,40001,2,1", "$MDMTX03 5,20" }, 2, 1, true, 20, 20, "OXOXXXXXXX", "XXXXXOXXXX" },
        // an invalid or empty type: no type, the register's fields shown
        { { "$MDMAS03 1,40001,9,1" }, -1, 1, true, 20, 20, "OOOOOOOOOO", "OOOOOOOOOO" },
        { {}, -1, 1, true, 20, 20, "OOOOOOOOOO", "OOOOOOOOOO" },
    };
    for (const Case& c : cases) {
        page.ResetControls();
        // Clears row 3 beyond its number because a reset keeps the recovery output an earlier case
        // set.
        for (int col = 1; col < P::kColumnCount; ++col)
            list().SetItemText(3, col, QString());
        for (const QByteArray& line : c.lines)
            page.ParseLine(line);
        list().SelectItem(3);
        Opened o;
        // The hook copies what the dialog shows into o by reference, then cancels.
        prompts.queueModal([&](CDialog& d) {
            o = readOpened(d);
            d.OnCancel();
        });
        page.OnEditRegister();
        // Failures are labelled with the case's first line; the case with no lines gets an empty
        // label.
        const QString what = c.lines.isEmpty() ? QString() : QString::fromLatin1(c.lines[0]);
        EXPECT_EQ(o.type, c.type) << what.toStdString();
        // In these cases the state matches the line only for the bit types 0 and 3. The Keep
        // Registers line with state 0, the Input Registers line, the invalid type and the empty
        // row all open it at 1.
        EXPECT_EQ(o.state, c.state) << what.toStdString();
        EXPECT_EQ(o.registerFields, c.registerFields) << what.toStdString();
        // The state combo is shown exactly when the register fields are hidden.
        EXPECT_EQ(o.stateShown, !c.registerFields) << what.toStdString();
        EXPECT_EQ(o.linkOut, c.linkOut) << what.toStdString();
        EXPECT_EQ(o.recoverOut, c.recoverOut) << what.toStdString();
        EXPECT_EQ(o.sms, grid(c.sms)) << what.toStdString();
        EXPECT_EQ(o.ring, grid(c.ring)) << what.toStdString();
    }
    // Opening and cancelling the editor sends nothing.
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(MbusPage, EditorOutputListsAndTypeChange)
{
    page.ParseLine("$MDMAS01 1,40001,1,0");
    list().SelectItem(1);
    prompts.queueModal([](CDialog& d) {
        auto& dlg = static_cast<CModmasterSetupDlg&>(d);
        // Twenty-one outputs: Output0 to Output3 at 0..3, eight relay outputs at 4..11, eight Mqtt
        // commands at 12..19 and None at 20. That is why out-of-range outputs open at 20.
        ASSERT_EQ(dlg.m_cboLinkOut->count(), 21);
        ASSERT_EQ(dlg.m_cboRecoverOut->count(), 21);
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(0), "Output0");
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(3), "Output3");
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(4), "Relay output0");
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(11), "Relay output7");
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(12), "Mqtt0 Command");
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(19), "Mqtt7 Command");
        EXPECT_EQ(dlg.m_cboLinkOut->itemText(20), "None");
        // The editor's type item reads "Keep(Holding)", while the table shows "Keep Registers" for
        // the same type.
        EXPECT_EQ(dlg.m_cboRegType->itemText(1), "Keep(Holding)");
        EXPECT_EQ(dlg.m_cboDriver->count(), 6);
        EXPECT_EQ(d.windowTitle(), "Mod Master");
        // choosing a bit type hides the register's fields and shows the state
        d.ComboSetCurSel(D::kCboRegType, 0);
        // The test calls OnTypeChange itself after each selection and checks the layout after that
        // call.
        dlg.OnTypeChange();
        EXPECT_TRUE(d.GetDlgItem(D::kEditGain)->isHidden());
        EXPECT_FALSE(d.GetDlgItem(D::kCboState)->isHidden());
        d.ComboSetCurSel(D::kCboRegType, 2);
        dlg.OnTypeChange();
        EXPECT_FALSE(d.GetDlgItem(D::kEditGain)->isHidden());
        EXPECT_TRUE(d.GetDlgItem(D::kCboState)->isHidden());
        d.OnCancel();
    });
    page.OnEditRegister();
}

TEST_F(MbusPage, MaskTextsAsTheEditorReadsThem)
{
    struct Case {
        const char* text;
        quint32 mask;
    };
    // An empty text gives 0x3ff, all ten mask bits, which is why rows without $MDMTX open with
    // every mask cell O.
    const Case cases[] = {
        { "", 0x3ff },
        { "00000005", 5 },
        { "000003FF", 0x3ff },
        { "0000abcd", 0xabcd },
        // a short text is the digits it has
        { "5", 5 },
        { "3ff", 0x3ff },
        // a character that is no hex digit counts 0
        { "0000000z", 0 },
        { "1z", 0x10 },
        // only the first eight characters count
        { "000000051", 5 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CModmasterSetupDlg::MaskFromText(QString::fromLatin1(c.text)), c.mask) << c.text;
}

TEST_F(MbusPage, EditorSendsTheRowBlockAndUpdatesTheRow)
{
    // Loads row 6 with every key the editor reads.
    for (const char* line : { "$MDMAS06 1,40001,1,0", "$MDMSC06 1.5", "$MDMCG06 2", "$MDBAS06 -1", "$MDMSK06 00ff",
             "$MDLKO06 3", "$MDLAG06 4", "$MDMTX06 00000005,000003ff", "$MDFLG06 1,0,1,0,1,1,0,1", "$MDSMSLAG06 7,8",
             "$RNAME06 Tank", "$MREGR06 90,10,2,1", "$MDLKR06 255" })
        page.ParseLine(line);
    list().SelectItem(6);
    // Builds a hook that checks the opened fields, edits them, puts copies into the copy edit and
    // confirms. It runs once with an empty copy text and once with "3".
    const auto edit = [](const char* copies) {
        return [copies](CDialog& d) {
            auto& dlg = static_cast<CModmasterSetupDlg&>(d);
            EXPECT_EQ(d.GetDlgItemText(D::kEditName), "Tank");
            // $MREGR06 90,10,2,1 carries the high range first, so the low edit shows 10 and the
            // high edit 90.
            EXPECT_EQ(d.GetDlgItemText(D::kEditRangeLow), "10");
            EXPECT_EQ(d.GetDlgItemText(D::kEditRangeHigh), "90");
            EXPECT_TRUE(d.GetDlgItemAs<QCheckBox>(D::kChk32Bit)->isChecked());
            EXPECT_FALSE(d.GetDlgItemAs<QCheckBox>(D::kChkWordInverse)->isChecked());
            EXPECT_TRUE(d.GetDlgItemAs<QCheckBox>(D::kChkDriverFlag)->isChecked());
            EXPECT_EQ(d.ComboGetCurSel(D::kCboDriver), 2);
            d.SetDlgItemText(D::kEditSlave, QStringLiteral("9"));
            d.SetDlgItemText(D::kEditRangeHigh, QStringLiteral("95"));
            d.SetDlgItemText(D::kEditName, QStringLiteral("Pump"));
            d.SetDlgItemText(D::kEditCopy, QString::fromLatin1(copies));
            // bit 1 of the SMS mask on, bit 9 of the ring mask off
            dlg.m_listMasks->OnClick(0, 2);
            dlg.m_listMasks->OnClick(1, 10);
            d.OnOK();
        };
    };
    // The sent log is joined by newlines and compared with a stored golden file.
    prompts.queueModal(edit(""));
    page.OnEditRegister();
    EXPECT_TRUE(
        testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageMbusParams/edit-dump.txt"));
    // the row shows the editor's values until the device's answer comes
    EXPECT_EQ(cell(6, P::kColSlave), "9");
    // The type is left as the row had it, since the hook does not change it.
    EXPECT_EQ(cell(6, P::kColType), "Keep Registers");
    EXPECT_EQ(cell(6, P::kColRangeHigh), "95");
    EXPECT_EQ(cell(6, P::kColRangeLow), "10");
    EXPECT_EQ(cell(6, P::kColName), "Pump");

    prompts.queueModal(edit("3"));
    // The first edit left Pump and 95 in row 6, so the loaded name and ranges are parsed again to
    // match what the hook expects.
    page.ParseLine("$RNAME06 Tank");
    page.ParseLine("$MREGR06 90,10,2,1");
    page.OnEditRegister();
    EXPECT_TRUE(
        testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageMbusParams/edit-copy.txt"));
}

TEST_F(MbusPage, EditorNameInUcsAndATypedSeparatorShiftsTheLocalRow)
{
    // The flag is global and is set back before the checks, so a failed expectation cannot leave
    // it on for later tests.
    g_bUcsCharset = true;
    // With the flag on, a name line carries four hex digits per character, so 00410042 shows "AB".
    page.ParseLine("$RNAME02 00410042");
    EXPECT_EQ(cell(2, P::kColName), "AB");
    list().SelectItem(2);
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::kEditName), "AB");
        d.SetDlgItemText(D::kEditName, QStringLiteral("AC"));
        d.SetDlgItemText(D::kEditSlave, QStringLiteral("1 2"));
        d.SetDlgItemText(D::kEditRegAddr, QStringLiteral("40001"));
        d.ComboSetCurSel(D::kCboRegType, 1);
        d.OnOK();
    });
    page.OnEditRegister();
    g_bUcsCharset = false;
    const QStringList log = link.takeLog();
    // The name goes out as %N, the two-digit row 02 and "AC" in the same coding.
    EXPECT_TRUE(log.contains("send 3000 %N0200410043\\r"));
    EXPECT_EQ(cell(2, P::kColName), "AC");
    // "1 2" is two fields in the local update: the columns move until the device answers
    EXPECT_EQ(cell(2, P::kColSlave), "1");
    EXPECT_EQ(cell(2, P::kColRegAddr), "2");
    // The local update splits "1 2" into two fields: slave 1 and address 2, and the typed 40001
    // lands in the type column, which reads as Invalid.
    EXPECT_EQ(cell(2, P::kColType), "Invalid");
}

TEST(PagesOnEnter, OnlyTheModbusAndClockTimerPagesAct)
{
    // Every registered page of the table is built on its own host and link; unregistered ids are
    // skipped.
    for (const PageInfo& info : pagetables::kPages) {
        if (!PageRegistry::IsRegistered(info.id))
            continue;
        QWidget host;
        pagetest::RecordingLink link;
        PageInstance instance = PageRegistry::Factory(info.id)();
        instance.hooks->m_pLink = &link;
        instance.dialog->CreateChild(&host);
        host.show();
        instance.dialog->show();
        QApplication::processEvents();
        // what a page sends when it is shown is not the key's; a focused button would
        // take Enter as its own click
        link.takeLog();
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        input::key(instance.dialog.get(), Qt::Key_Return);
        QApplication::processEvents();
        // Only these two pages may send anything on Enter.
        const bool acts = info.id == PageId::MbusParams || info.id == PageId::MTimer;
        if (acts)
            EXPECT_FALSE(link.log.isEmpty()) << info.className;
        else
            EXPECT_TRUE(link.log.isEmpty()) << info.className << " " << link.log.join(" | ").toStdString();
        if (info.id == PageId::MbusParams) {
            // For the Modbus page, Enter ends with the same read that Save asks for.
            EXPECT_EQ(link.log.last(), "read");
        }
    }
}

namespace
{

class MbusOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // The page must be registered before the simulated window is started.
        PageRegistry::Register<CPageMbusParams>(PageId::MbusParams);
        // The wait ends only when the page exists and the full read has reached the last row (31),
        // shown by its driver flag and name.
        startOnSim([this] {
            m_page = static_cast<CPageMbusParams*>(m_dlg->Pages().Dialog(PageId::MbusParams));
            return m_page && cell(31, P::kColDriverFlag) == "1" && cell(31, P::kColName) == "Tank31";
        });
        // An ASSERT in SetUp stops the test when the page never appeared.
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int r, int c) const { return m_page->m_listRegisters->GetItemText(r, c); }

    CPageMbusParams* m_page = nullptr;
};

} // namespace

TEST_F(MbusOnSim, FullReadFillsTheTableAndItsScript)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUploadTimer), "60");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditReadTimeout), "500");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboWorkMode), 2);
    EXPECT_TRUE(m_page->GetDlgItemAs<QCheckBox>(P::kChkMultiRead)->isChecked());
    EXPECT_EQ(cell(5, P::kColType), "Keep Registers");
    EXPECT_EQ(cell(5, P::kColRangeLow), "5");
    EXPECT_EQ(cell(5, P::kColRangeHigh), "105");
    EXPECT_EQ(cell(31, P::kColName), "Tank31");
    // The script of the filled page is compared with a stored golden file.
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(*m_page), "pages/CPageMbusParams/script-sim.txt"));
}

TEST_F(MbusOnSim, SaveGoesToTheDeviceAndTheFullReadShowsIt)
{
    m_page->SetDlgItemText(P::kEditSlaveAddr, QStringLiteral("17"));
    m_page->ComboSetCurSel(P::kCboWorkMode, 1);
    m_page->GetDlgItemAs<QCheckBox>(P::kChkSlaveCom0)->setChecked(true);
    m_page->m_btnSave->click();
    // The full dump that follows the block marks that the save reached the device; the test then
    // waits until traffic settles.
    ASSERT_TRUE(hears("%DUMPR"));
    ASSERT_TRUE(pagetest::pumpUntil([this] { return settled(); }));
    const QList<QByteArray> lines = heard();
    ASSERT_GE(lines.size(), 13);
    // Settings left untouched now go out with the values the full read filled in, such as %MDAS5
    // and %MDMUTIREAD1.
    EXPECT_THAT(lines.mid(0, 13),
        ElementsAre("%STARTCMD", "%MDUPTIMER60", "%MDAS5", "%MDADDR17", "%MDLS30", "%MDRTO500", "%MDFTO50", "%MDLTO10",
            "%MDSLS5", "%MDMODE1", "%MDMUTIREAD1", "%MDSLAVECOM01", "%COMMITCMD"));
    // After the reread the page shows the saved values again.
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditSlaveAddr), "17");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboWorkMode), 1);
    EXPECT_TRUE(m_page->GetDlgItemAs<QCheckBox>(P::kChkSlaveCom0)->isChecked());
}

TEST_F(MbusOnSim, ARegisterEditComesBackInTheRowsDump)
{
    m_page->m_listRegisters->SelectItem(4);
    m_prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(D::kEditSlave, QStringLiteral("9"));
        d.SetDlgItemText(D::kEditGain, QStringLiteral("2.5"));
        d.SetDlgItemText(D::kEditName, QStringLiteral("Boiler"));
        d.SetDlgItemText(D::kEditRangeLow, QStringLiteral("3"));
        d.OnOK();
    });
    m_page->PostCommand(pagectl::kRowEdit);
    // The editor's block ends in a dump request for row 4 alone.
    ASSERT_TRUE(hears("%DUMP_MODBUS_MASTER4"));
    // Waits until the gain cell shows 2.5, that is, until the device's answer has reached the row.
    ASSERT_TRUE(pagetest::pumpUntil([this] { return settled() && cell(4, P::kColGain) == "2.5"; }));
    EXPECT_EQ(cell(4, P::kColSlave), "9");
    EXPECT_EQ(cell(4, P::kColName), "Boiler");
    EXPECT_EQ(cell(4, P::kColRangeLow), "3");
    // The device stored the new name under row 4's key.
    EXPECT_EQ(m_device->storedLine("$RNAME04"), "$RNAME04 Boiler");
}
