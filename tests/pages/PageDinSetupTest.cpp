// The digital IO overview page and its two row editors: the lists as the language file
// heads them, every setter with the device's odd, short and out-of-range values, the
// Save block and the script block line by line, the editors' blocks; and a full read,
// a save and a script that round-trip through the simulated device.
#include "pages/io/PageDinSetup.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "pages/io/DinParamsDlg.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageDinSetup;

namespace
{

struct DinSetupPage : pagetest::OnLink<CPageDinSetup> {
    // Clears the UCS flag that several tests set, so hex decoding never carries into the next
    // test.
    ~DinSetupPage() override { g_bUcsCharset = false; }
    CListCtrl& inputs() { return *page.m_listInputs; }
    CListCtrl& outputs() { return *page.m_listOutputs; }
    QString in(int r, int c) { return inputs().GetItemText(r, c); }
    QString out(int r, int c) { return outputs().GetItemText(r, c); }
    // Every value cell of both lists, row by row.
    QStringList cells()
    {
        // cells() walks each row: input columns 1 to 6, then output columns 1 to 5, 44 texts in
        // all. Column 0 holds the row number and is skipped.
        QStringList all;
        for (int r = 0; r < 4; ++r) {
            for (int c = 1; c < 7; ++c)
                all << in(r, c);
            for (int c = 1; c < 6; ++c)
                all << out(r, c);
        }
        return all;
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(DinSetupPage, TwoListsOfFourRowsAndTheirCaptions)
{
    ASSERT_EQ(inputs().GetItemCount(), 4);
    ASSERT_EQ(outputs().GetItemCount(), 4);
    // The Counter column has width 0: it is there in the list but takes no room.
    const int inWidths[] = { 60, 100, 100, 100, 100, 0, 180 };
    const char* inHeadings[] = { "No.", "Input type", "State", "24 hours", "Sound", "Counter", "Name" };
    ASSERT_EQ(inputs().GetColumnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        if (c == P::kInType) // as wide as the widest type text, at least
            EXPECT_GE(inputs().GetColumnWidth(c), inWidths[c]) << c;
        else
            EXPECT_EQ(inputs().GetColumnWidth(c), inWidths[c]) << c;
        EXPECT_EQ(inputs().GetColumnHeading(c).toStdString(), inHeadings[c]) << c;
    }
    const int outWidths[] = { 60, 120, 120, 120, 120, 120 };
    const char* outHeadings[] = { "No.", "Output type", "State", "Name", "On time", "Off time" };
    ASSERT_EQ(outputs().GetColumnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        // Like the input type column, the output type column may grow past 120 to fit its texts.
        if (c == P::kOutType)
            EXPECT_GE(outputs().GetColumnWidth(c), outWidths[c]) << c;
        else
            EXPECT_EQ(outputs().GetColumnWidth(c), outWidths[c]) << c;
        EXPECT_EQ(outputs().GetColumnHeading(c), outHeadings[c]) << c;
    }
    // Each row caption is its index. Input rows use image 0 and output rows use image 1.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(in(r, 0), QString::number(r));
        EXPECT_EQ(out(r, 0), QString::number(r));
        EXPECT_EQ(inputs().GetItemImage(r), 0);
        EXPECT_EQ(outputs().GetItemImage(r), 1);
    }
    EXPECT_EQ(page.GetDlgItemText(P::kChkPauseOnPowerLoss), "Pause the inputs on a power loss");
    EXPECT_EQ(page.GetDlgItemText(P::kChkKeepOutputs), "Keep the output states through a power loss");
    EXPECT_EQ(page.GetDlgItemText(P::kLabelSiren), "Long siren duration (minutes)");
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
    EXPECT_TRUE(page.GetDlgItem(P::kBtnReload)->toolTip().contains("Reload"));
    // The inputs list carries an accessible name.
    EXPECT_FALSE(page.GetDlgItem(P::kListInputs)->accessibleName().isEmpty());
}

TEST_F(DinSetupPage, TypeSettersTakeOnlyRowsAndValuesThatExist)
{
    // A known type shows as its number, a colon and the language text.
    page.SetInputType("2 3");
    EXPECT_EQ(in(2, P::kInType), "3: Alarm when closed (edge)");
    page.SetOutputType("1 0");
    EXPECT_EQ(out(1, P::kOutType), "0: Disabled");
    // the output row is one character: "10 1" is row 1 and the value from byte 2
    page.SetOutputType("10 4");
    EXPECT_EQ(out(1, P::kOutType), "4: Long siren");
    page.SetInputType("12,1"); // any one separator
    const QStringList before = cells();
    // Each line must be refused: type 5 and -1 lie outside the input types, "x" is not a row, the
    // empty line has nothing, row 4 lies past the list, and the eleven-digit row overflows any
    // row.
    for (const char* value : { "2 5", "2 -1", "x 3", "", "4 1", "99999999999 1" })
        page.SetInputType(value);
    // Refused output lines: type 5, row 4, the empty line, and rows "x" and "/", which are not
    // digits.
    for (const char* value : { "1 5", "4 1", "", "x 1", "/ 1" })
        page.SetOutputType(value);
    EXPECT_EQ(cells(), before);
    // a row with nothing after it reads type 0
    page.SetInputType("2");
    EXPECT_EQ(in(2, P::kInType), "0: Disabled");
}

// Fake time for CIniFile. The test moves it on by the check interval whenever the file must be
// looked at again.
qint64 g_dinSetupNowMs = 0;

// The type texts are kept between lines: an edit of the language file still reaches the
// lists once the file is looked at again.
TEST_F(DinSetupPage, TypeTextsFollowAnEditOfTheLanguageFile)
{
    // The clock is replaced for this test. The scope guard puts it back even when an ASSERT ends
    // the test early.
    CIniFile::SetClock([] { return g_dinSetupNowMs; });
    const auto restoreClock = qScopeGuard([] { CIniFile::SetClock(nullptr); });
    QTemporaryDir dir;
    const QString path = dir.filePath("gsm.ini");
    // Truncates the file and writes the bytes. An ASSERT in this void lambda returns only from the
    // lambda, not from the test.
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // A minimal language file holding the keys the page reads for type texts, input and output
    // state words, and input 1's name.
    write("[DINTYPES]\nT0=old in\nDIN_OPEN=open\n[DOUTTYPES]\nT1=old out\nDOUT_CHANNEL=relay\nDOUT_CLOSE=on\n"
          "[PageDIN]\nINPUT1=Door\n");
    page.m_ini.SetFileName(path);
    page.SetInputType("2 1");
    page.SetOutputType("3 2");
    page.SetIoState("I:1=0");
    page.SetIoState("O:2=1");
    EXPECT_EQ(in(2, P::kInType), "old in");
    EXPECT_EQ(out(3, P::kOutType), "old out");
    // An input state is the input's name, a colon and the state word. An output state is the index
    // and the channel word, then the state word.
    EXPECT_EQ(in(1, P::kInState), "Door: open");
    EXPECT_EQ(out(2, P::kOutState), "2 relay: on");

    write("[DINTYPES]\nT0=new input text\nDIN_OPEN=opened\n[DOUTTYPES]\nT1=new output text\nDOUT_CHANNEL=out\n"
          "DOUT_CLOSE=closed\n[PageDIN]\nINPUT1=Window\n");
    // Moving the clock by exactly the check interval lets the next lookup read the changed file.
    // Without it, the old texts would still show.
    g_dinSetupNowMs += CIniFile::kCheckIntervalMs;
    page.SetInputType("1 1");
    page.SetOutputType("0 2");
    page.SetIoState("I:1=0");
    page.SetIoState("O:2=1");
    EXPECT_EQ(in(1, P::kInType), "new input text");
    EXPECT_EQ(out(0, P::kOutType), "new output text");
    EXPECT_EQ(in(1, P::kInState), "Window: opened");
    EXPECT_EQ(out(2, P::kOutState), "2 out: closed");

    // the file gone: no texts
    QFile::remove(path);
    g_dinSetupNowMs += CIniFile::kCheckIntervalMs;
    page.SetInputType("1 1");
    page.SetIoState("I:1=0");
    // With the file gone, the type text is empty, and the state falls back to the index with empty
    // words.
    EXPECT_EQ(in(1, P::kInType), "");
    EXPECT_EQ(in(1, P::kInState), "1 : ");
}

TEST_F(DinSetupPage, LiveStateWithEverySeparatorAndShortLines)
{
    struct Case {
        const char* value; // the line from byte 3
        bool input;
        int row;
        const char* shown; // empty: nothing changes
    };
    const Case cases[] = {
        { "I:2=1", true, 2, "Input 2: closed" }, { "I:2=0", true, 2, "Input 2: open" },
        { "I 3 0", true, 3, "Input 3: open" }, { "I,0,7", true, 0, "Input 0: closed" }, // anything but 0 is closed
        { "O:1=1", false, 1, "Output 1: on" }, { "O-3:0", false, 3, "Output 3: off" },
        { "I:1", true, 1, "Input 1: closed" }, // no state character: read as NUL, so not open
        { "I:1=", true, 1, "Input 1: closed" }, { "I:03=0", true, 3, "Input 3: open" },
        { "IO2=1", true, 2, "Input 2: closed" }, // any separator, even a letter
    };
    for (const Case& c : cases) {
        page.SetIoState(c.value);
        EXPECT_EQ((c.input ? in(c.row, P::kInState) : out(c.row, P::kOutState)), c.shown) << c.value;
    }
    const QStringList before = cells();
    for (const char* value :
        { "", "I", "I:", "I:x=1", "I2=1", "X:1=1", "i:1=1", "I:4=1", "O:9=0", "I:99999999999=1", ":I:1=1" })
        page.SetIoState(value);
    EXPECT_EQ(cells(), before);
}

TEST_F(DinSetupPage, LiveStateNamesAChannelWithoutATextByItsNumber)
{
    // A language file without the "INPUT2" key: the name part is the index and the
    // channel word.
    page.m_ini.SetFileName(QStringLiteral("missing.ini"));
    page.SetIoState("I:2=1");
    EXPECT_EQ(in(2, P::kInState), "2 : ");
}

TEST_F(DinSetupPage, FlagsAtByteTwoOrThree)
{
    struct Case {
        const char* value;
        int row;
        const char* flag;
    };
    const Case cases[] = {
        { "3 1", 3, "O" },
        { "3 0", 3, "X" },
        { "3 x", 3, "X" },
        { "03,1", 3, "O" },
        { "03 1", 3, "O" },
        { "3,1", 3, "X" }, // byte 1 no blank: the flag is byte 3, past the end
        { "1 1", 1, "O" },
        { "1", 1, "X" }, // a line that ends before its flag: off
        { "x 1", 0, "O" }, // no number: row 0
        // a blank or a sign is no digit: row 0, and the flag at byte 3
        { " 1 0", 0, "X" },
        { "+2 1", 0, "O" },
    };
    // All three flag setters parse a line the same way, so each case must give the same mark in
    // all three columns.
    for (const Case& c : cases) {
        page.SetUrgentFlag(c.value);
        page.SetSoundFlag(c.value);
        page.SetCounterFlag(c.value);
        EXPECT_EQ(in(c.row, P::kInUrgent), c.flag) << c.value;
        EXPECT_EQ(in(c.row, P::kInSound), c.flag) << c.value;
        EXPECT_EQ(in(c.row, P::kInCounter), c.flag) << c.value;
    }
    const QStringList before = cells();
    // Out-of-range rows leave every cell unchanged.
    for (const char* value : { "4 1", "-1 1", "99999999999 1" })
        page.SetUrgentFlag(value);
    EXPECT_EQ(cells(), before);
}

TEST_F(DinSetupPage, NamesAndTimers)
{
    // The name is everything after the row and one separator. "2 " therefore gives an empty name.
    page.SetInputName("2 Back door");
    EXPECT_EQ(in(2, P::kInName), "Back door");
    page.SetInputName("2 ");
    EXPECT_EQ(in(2, P::kInName), "");
    page.SetOutputName("3,Pump 2");
    EXPECT_EQ(out(3, P::kOutName), "Pump 2");
    page.SetInputName("xName"); // no digits: row 0, the name after one character
    EXPECT_EQ(in(0, P::kInName), "Name");
    // With the UCS flag set, the name after the row is read as hex, and the cell must show the
    // decoded text. The flag is cleared at once because the lines below use plain names.
    g_bUcsCharset = true;
    page.SetInputName("1 004100420043");
    EXPECT_EQ(in(1, P::kInName), "ABC");
    g_bUcsCharset = false;

    // The timer text is split at commas. Its first two fields fill the on and off columns, and "1
    // 5" leaves the off time empty.
    page.SetOutputTimer("2 30,60,0,1");
    EXPECT_EQ(out(2, P::kOutTimer1), "30");
    EXPECT_EQ(out(2, P::kOutTimer2), "60");
    page.SetOutputTimer("1 5");
    EXPECT_EQ(out(1, P::kOutTimer1), "5");
    EXPECT_EQ(out(1, P::kOutTimer2), "");

    const QStringList before = cells();
    // A fifth row, an overflowing row and bad timer lines must all leave every cell as it was.
    page.SetInputName("4 Far");
    page.SetOutputName("99999999999 Far");
    for (const char* value : { "", "x 1,2", "4 1,2", "99999999999 1,2" })
        page.SetOutputTimer(value);
    EXPECT_EQ(cells(), before);
}

TEST_F(DinSetupPage, RoutedRowsReachTheirSetters)
{
    // Each route id reaches one setter, as the expected cells show. C37 sets the input type, C38
    // the output type, C39 the live state, C41 to C43 the three flags, C9 the input name, C10 the
    // output name, and C11 the output timer.
    page.OnRoute(RouteRow::C37, "0 4", -1);
    page.OnRoute(RouteRow::C38, "0 3", -1);
    page.OnRoute(RouteRow::C39, "O:0=1", -1);
    page.OnRoute(RouteRow::C41, "0 1", -1);
    page.OnRoute(RouteRow::C42, "0 1", -1);
    page.OnRoute(RouteRow::C43, "0 1", -1);
    page.OnRoute(RouteRow::C9, "0 Hall", -1);
    page.OnRoute(RouteRow::C10, "0 Bell", -1);
    page.OnRoute(RouteRow::C11, "0 7,8,0,1", -1);
    EXPECT_EQ(QStringList({ in(0, 1), in(0, 3), in(0, 4), in(0, 5), in(0, 6) }),
        QStringList({ "4: Alarm while closed (level)", "O", "O", "O", "Hall" }));
    EXPECT_EQ(QStringList({ out(0, 1), out(0, 2), out(0, 3), out(0, 4), out(0, 5) }),
        QStringList({ "3: Alarm photo", "Output 0: on", "Bell", "7", "8" }));
}

TEST_F(DinSetupPage, SaveSendsTheOptionsTheFlagsAndTheTypes)
{
    // inputs 0 and 2 urgent, input 1 with sound only, input types 1, 0, 0, 2, outputs 0
    page.SetInputType("0 1");
    page.SetInputType("3 2");
    page.SetOutputType("0 0");
    page.SetUrgentFlag("0 1");
    page.SetUrgentFlag("2 1");
    page.SetSoundFlag("1 1");
    page.SetCounterFlag("3 1"); // not part of the block
    page.CheckDlgButton(P::kChkKeepOutputs, 1);
    // The siren text carries a typed line break and a second command, so the golden file records
    // how they reach the device.
    page.SetDlgItemText(P::kEditSirenTime, QStringLiteral("3\r\n%RST"));
    page.CheckDlgButton(P::kChkPauseOnPowerLoss, 1);
    page.OnSave();
    // The transaction opened by OnSave is already closed when it returns. Only the posted reload
    // is left for processEvents.
    EXPECT_TRUE(link.InTransaction() == false);
    QApplication::processEvents(); // the posted reload
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageDinSetup/save.txt"));
}

TEST_F(DinSetupPage, ASaveWhileAnotherOperationHoldsTheDeviceSendsNothing)
{
    // Another transaction holds the device, so WriteSettings must send nothing at all.
    DeviceTransaction other(&link, nullptr);
    ASSERT_TRUE(other);
    page.WriteSettings(0, nullptr);
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(DinSetupPage, ReloadBlanksTheValuesKeepsTheLabelsAndAsksInOneWrite)
{
    page.SetInputType("1 1");
    page.SetOutputTimer("3 1,2");
    page.SetIoState("I:0=1");
    page.SetDlgItemText(P::kEditSirenTime, QStringLiteral("5"));
    page.CheckDlgButton(P::kChkInput1Button, 1);
    page.CheckDlgButton(P::kChkKeepOutputs, 1);
    page.CheckDlgButton(P::kChkPauseOnPowerLoss, 1);
    // Reload clears all 44 value cells, the siren edit and the three check boxes. It keeps the row
    // numbers, and sends both dump requests in a single write.
    page.Reload();
    for (const QString& cell : cells())
        EXPECT_EQ(cell, "");
    EXPECT_EQ(in(3, 0), "3");
    EXPECT_EQ(out(3, 0), "3");
    EXPECT_EQ(page.GetDlgItemText(P::kEditSirenTime), "");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkInput1Button) + page.IsDlgButtonChecked(P::kChkKeepOutputs)
            + page.IsDlgButtonChecked(P::kChkPauseOnPowerLoss),
        0);
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_GPIO\\r%DUMP_DOUTTIMER\\r"));

    // ResetControls blanks the same, sending nothing
    page.SetInputName("0 Hall");
    // ResetControls clears the same cells but sends nothing.
    page.ResetControls();
    EXPECT_EQ(in(0, P::kInName), "");
    EXPECT_TRUE(link.takeLog().isEmpty());
}

TEST_F(DinSetupPage, ScriptBlockWritesNamesAndTimersWithoutTheFrame)
{
    page.SetInputType("0 1");
    page.SetOutputType("3 4");
    page.SetUrgentFlag("1 1");
    page.SetInputName("0 Hall");
    page.SetOutputName("1 Bell");
    page.SetOutputTimer("1 30,60,0,1");
    page.SetDlgItemText(P::kEditSirenTime, QStringLiteral("3"));
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageDinSetup/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());

    g_bUcsCharset = true;
    const QByteArray coded = pagetest::scriptOf(page);
    EXPECT_TRUE(coded.contains("%I0000480061006C006C\r\r\n")) << coded.constData();
    EXPECT_TRUE(coded.contains("%O0100420065006C006C\r\r\n")) << coded.constData();
}

namespace
{

// Fills the input editor as the user would and presses OK.
std::function<void(CDialog&)> inputEditor(int type, bool urgent, bool sound, const QString& name)
{
    return [=](CDialog& dialog) {
        dialog.ComboSetCurSel(CDinParamsDlg::kCboType, type);
        dialog.CheckDlgButton(CDinParamsDlg::kChkUrgent, urgent);
        dialog.CheckDlgButton(CDinParamsDlg::kChkSound, sound);
        dialog.SetDlgItemText(CDinParamsDlg::kEditName, name);
        dialog.OnOK();
    };
}

} // namespace

TEST_F(DinSetupPage, InputEditorShowsTheRowAndSendsItsBlock)
{
    // Row 2 is set to type 1, with sound on, the counter off and the name Hall, so the editor's
    // opening state can be checked.
    page.SetInputType("2 1");
    page.SetSoundFlag("2 1");
    page.SetCounterFlag("2 0");
    page.SetInputName("2 Hall");
    inputs().SelectItem(2);
    bool counterHidden = false;
    QStringList opened;
    // The callback records the type selection, both flags, the name, the text of combo entry 4,
    // the urgent box caption and the Cancel caption. It also records that the counter box is
    // hidden.
    prompts.queueModal([&](CDialog& dialog) {
        opened << QString::number(dialog.ComboGetCurSel(CDinParamsDlg::kCboType))
               << QString::number(dialog.IsDlgButtonChecked(CDinParamsDlg::kChkUrgent))
               << QString::number(dialog.IsDlgButtonChecked(CDinParamsDlg::kChkSound))
               << dialog.GetDlgItemText(CDinParamsDlg::kEditName) << dialog.ComboGetLBText(CDinParamsDlg::kCboType, 4)
               << dialog.GetDlgItemText(CDinParamsDlg::kChkUrgent) << dialog.GetDlgItemText(IDCANCEL);
        counterHidden = !dialog.IsDlgItemVisible(CDinParamsDlg::kChkCounter);
        inputEditor(3, true, false, QStringLiteral("Door"))(dialog);
    });
    page.OnDblclkInputs();
    QApplication::processEvents();
    // The urgent box's caption matches the "24 hours" heading.
    EXPECT_EQ(opened, QStringList({ "1", "0", "1", "Hall", "4: Alarm while closed (level)", "24 hours", "Cancel" }));
    EXPECT_TRUE(counterHidden);
    // the row shows the typed values at once, the type as a bare number
    EXPECT_EQ(
        QStringList({ in(2, 1), in(2, 3), in(2, 4), in(2, 5), in(2, 6) }), QStringList({ "3", "O", "X", "X", "Door" }));
    QApplication::processEvents(); // the posted reload
    EXPECT_TRUE(
        testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageDinSetup/edit-input.txt"));

    // with UCS names the name goes as hex while the row shows it typed
    g_bUcsCharset = true;
    page.SetInputType("2 3");
    prompts.queueModal(inputEditor(3, true, false, QStringLiteral("Door\r\n")));
    page.OnEditInput();
    // The cell keeps the typed text with its line break.
    EXPECT_EQ(in(2, P::kInName), "Door\r\n");
    // the line breaks travel as hex digits, which cannot end the command
    EXPECT_EQ(link.sent.value(1), QByteArray("%I020044006F006F0072000D000A\r\n"));
}

TEST_F(DinSetupPage, InputEditorWithAnUnknownTypeSendsMinusOne)
{
    page.SetCounterFlag("0 1"); // the hidden counter flag passes through
    // Type cell "7" matches no combo entry. The editor opens with selection -1, and OK writes "-1"
    // both into the cell and into the command.
    inputs().SetItemText(0, P::kInType, QStringLiteral("7"));
    inputs().SelectItem(0);
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.ComboGetCurSel(CDinParamsDlg::kCboType), -1);
        dialog.OnOK();
    });
    page.OnEditInput();
    EXPECT_EQ(in(0, P::kInType), "-1");
    // The block follows the frame opener: name, type, urgent, sound, then counter. The counter
    // keeps its 1 because the editor hides that box.
    EXPECT_THAT(
        link.sent.mid(1, 5), ElementsAre("%I00\r\n", "%IOTPI0,-1\r", "%DINURG0,0\r", "%DINSND0,0\r", "%DINCNT0,1\r"));
}

TEST_F(DinSetupPage, OutputEditorTimerBoxAndItsBlock)
{
    // Output row 1 gets type 2, the name Bell and timers 30 and 60. A first timer that is not zero
    // opens the editor with the timer box ticked.
    page.SetOutputType("1 2");
    page.SetOutputName("1 Bell");
    page.SetOutputTimer("1 30,60,0,1");
    outputs().SelectItem(1);
    QStringList opened;
    prompts.queueModal([&](CDialog& dialog) {
        opened << QString::number(dialog.ComboGetCurSel(CDoutParamsDlg::kCboType))
               << QString::number(dialog.IsDlgButtonChecked(CDoutParamsDlg::kChkTimer))
               << QString::number(dialog.IsDlgItemEnabled(CDoutParamsDlg::kEditTimer1))
               << dialog.GetDlgItemText(CDoutParamsDlg::kEditTimer1)
               << dialog.GetDlgItemText(CDoutParamsDlg::kEditTimer2)
               << dialog.GetDlgItemText(CDoutParamsDlg::kChkTimer);
        // the user switches the timer off: both times become "0"
        dialog.GetDlgItemAs<QCheckBox>(CDoutParamsDlg::kChkTimer)->click();
        opened << QString::number(dialog.IsDlgItemEnabled(CDoutParamsDlg::kEditTimer2))
               << dialog.GetDlgItemText(CDoutParamsDlg::kEditTimer1)
               << dialog.GetDlgItemText(CDoutParamsDlg::kEditTimer2);
        // Type 4 is chosen after the timer is switched off, so the row must show 4 and two zeros.
        dialog.ComboSetCurSel(CDoutParamsDlg::kCboType, 4);
        dialog.OnOK();
    });
    page.OnDblclkOutputs();
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList({ "2", "1", "1", "30", "60", "Timed output", "0", "0", "0" }));
    EXPECT_EQ(QStringList({ out(1, 1), out(1, 3), out(1, 4), out(1, 5) }), QStringList({ "4", "Bell", "0", "0" }));
    QApplication::processEvents();
    EXPECT_TRUE(
        testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageDinSetup/edit-output.txt"));

    // a first timer of 0 or empty opens with the box clear and the edits disabled; OK
    // sends the texts unchanged
    page.SetOutputTimer("2 0,15,0,1");
    outputs().SelectItem(2);
    prompts.queueModal([&](CDialog& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(CDoutParamsDlg::kChkTimer), 0);
        EXPECT_FALSE(dialog.IsDlgItemEnabled(CDoutParamsDlg::kEditTimer1));
        EXPECT_FALSE(dialog.IsDlgItemEnabled(CDoutParamsDlg::kEditTimer2));
        dialog.OnOK();
    });
    page.OnEditOutput();
    // Index 2 is the timer line, after the frame opener and the name. Its text goes out as it was
    // in the row.
    EXPECT_EQ(link.sent.value(2), QByteArray("%DOUTTIMER2,0,15,0,1\r\n"));
}

TEST_F(DinSetupPage, NoRowOrCancelSendsNothing)
{
    // With no row selected, neither double-click handler opens an editor or logs anything.
    inputs().SelectItem(-1);
    outputs().SelectItem(-1);
    page.OnDblclkInputs();
    page.OnDblclkOutputs();
    QApplication::processEvents();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    EXPECT_TRUE(link.takeLog().isEmpty());

    page.SetInputName("1 Hall");
    inputs().SelectItem(1);
    // The editor is answered with the Cancel result directly, without any callback.
    prompts.queueModal(IDCANCEL);
    page.OnEditInput();
    outputs().SelectItem(1);
    prompts.queueModal(IDCANCEL);
    page.OnEditOutput();
    QApplication::processEvents();
    // page-busy went out before each editor, and nothing else
    EXPECT_THAT(link.takeLog(), ElementsAre("busy", "busy"));
    // The row keeps its name after the cancel.
    EXPECT_EQ(in(1, P::kInName), "Hall");
}

namespace
{

class DinSetupOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageDinSetup>(PageId::DinSetup);
        startOnSim([this] {
            m_page = static_cast<CPageDinSetup*>(m_dlg->Pages().Dialog(PageId::DinSetup));
            // The page counts as ready once output row 3's off time reads "10".
            return m_page && m_page->m_listOutputs->GetItemText(3, P::kOutTimer2) == "10";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString in(int r, int c) const { return m_page->m_listInputs->GetItemText(r, c); }
    QString out(int r, int c) const { return m_page->m_listOutputs->GetItemText(r, c); }
    CPageDinSetup* m_page = nullptr;
};

} // namespace

TEST_F(DinSetupOnSim, AFullReadFillsEveryColumnAndOption)
{
    struct Case {
        bool input;
        int row;
        int column;
        const char* shown;
    };
    const Case cases[] = {
        { true, 0, P::kInType, "1: Alarm when opened (edge)" },
        { true, 2, P::kInType, "3: Alarm when closed (edge)" },
        { true, 0, P::kInState, "Input 0: closed" },
        { true, 1, P::kInState, "Input 1: open" },
        { true, 2, P::kInUrgent, "O" },
        { true, 3, P::kInUrgent, "X" },
        { true, 1, P::kInSound, "O" },
        { true, 2, P::kInCounter, "O" },
        { true, 0, P::kInName, "Front door" },
        { true, 3, P::kInName, "" },
        { false, 3, P::kOutType, "4: Long siren" },
        { false, 0, P::kOutState, "Output 0: on" },
        { false, 3, P::kOutName, "Pump" },
        { false, 1, P::kOutTimer1, "30" },
        { false, 1, P::kOutTimer2, "60" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.input ? in(c.row, c.column) : out(c.row, c.column), c.shown) << c.row << " " << c.column;
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkKeepOutputs), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkInput1Button), 0);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditSirenTime), "3");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkPauseOnPowerLoss), 1);

    // a full read does not blank the page first
    m_page->SetOutputName("2 Kept");
    // Right after OnRefresh the cell still reads "Kept". It reads empty only once %DUMPR has gone
    // out and the read has filled the page again.
    m_dlg->OnRefresh();
    EXPECT_EQ(out(2, P::kOutName), "Kept");
    ASSERT_TRUE(hears("%DUMPR"));
    EXPECT_EQ(out(2, P::kOutName), "");
}

TEST_F(DinSetupOnSim, ASaveRoundTripsAndARowEditToo)
{
    // Three options are changed, input 3 is made urgent, and output 2's type cell is set to a bare
    // "2", all before Save.
    m_page->CheckDlgButton(P::kChkInput1Button, 1);
    m_page->SetDlgItemText(P::kEditSirenTime, QStringLiteral("7"));
    m_page->m_listInputs->SetItemText(3, P::kInUrgent, QStringLiteral("O"));
    m_page->m_listOutputs->SetItemText(2, P::kOutType, QStringLiteral("2"));
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_DOUTTIMER"));
    // The options come first. Then each flag command carries one digit per input row, and the
    // types go as one line. The commit follows, then both dumps.
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%IOOR1", "%L1DEF1", "%IOHT7", "%DINPAUSEBYPOWER1", "%DINURG1011", "%DINSND0110",
            "%IOTP10321224", "%COMMITCMD", "%DUMP_GPIO", "%DUMP_DOUTTIMER"));
    // After the reload, the changed values are back, and the output type shows with its text
    // again.
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkInput1Button), 1);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditSirenTime), "7");
    EXPECT_EQ(in(3, P::kInUrgent), "O");
    EXPECT_EQ(out(2, P::kOutType), "2: Siren");

    m_page->m_listOutputs->SelectItem(2);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CDoutParamsDlg::kEditName, QStringLiteral("Horn"));
        // The click switches the timer box for row 2 before the two times are typed.
        dialog.GetDlgItemAs<QCheckBox>(CDoutParamsDlg::kChkTimer)->click();
        dialog.SetDlgItemText(CDoutParamsDlg::kEditTimer1, QStringLiteral("20"));
        dialog.SetDlgItemText(CDoutParamsDlg::kEditTimer2, QStringLiteral("40"));
        dialog.OnOK();
    });
    m_page->PostCommand(P::kCmdEditOutput);
    ASSERT_TRUE(hears("%DUMP_DOUTTIMER"));
    // The output edit sends the name, timer and type inside the frame, then both dumps.
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%O02Horn", "%DOUTTIMER2,20,40,0,1", "%IOTPO2,2", "%COMMITCMD", "%DUMP_GPIO",
            "%DUMP_DOUTTIMER"));
    EXPECT_EQ(out(2, P::kOutName), "Horn");
    EXPECT_EQ(out(2, P::kOutTimer1), "20");
    EXPECT_EQ(out(2, P::kOutType), "2: Siren");
}

TEST_F(DinSetupOnSim, ASavedScriptExecutedAgainSendsTheSameLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("device.txt"));
    m_prompts.queueSaveFile(path);
    m_dlg->OnSaveScript();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    ASSERT_TRUE(text.contains("\r\r\n//Page digital IO\r\r\n%IOOR1\r\r\n"));
    QList<QByteArray> scripted;
    // A command line equal to the line just before it is collected only once. Because previous is
    // updated on every line, only directly adjacent repeats are dropped.
    QByteArray previous;
    for (QByteArray line : text.split('\n')) {
        line.replace('\r', QByteArray());
        if (line.startsWith('%') && line != previous)
            scripted << line;
        previous = line;
    }
    ASSERT_THAT(scripted, ::testing::Contains(QByteArray("%DOUTTIMER1,30,60,0,1")));
    ASSERT_THAT(scripted, ::testing::Contains(QByteArray("%I00Front door")));

    m_prompts.queueOpenFile(path);
    m_dlg->OnExecuteScript();
    const QList<QByteArray> sent = heard();
    ASSERT_GE(sent.size(), scripted.size() + 2);
    // Executing the script frames it: %STARTCMD first, then the script's lines in order, then
    // %COMMITCMD right after them.
    EXPECT_EQ(sent.first(), "%STARTCMD");
    EXPECT_EQ(sent.mid(1, scripted.size()), scripted);
    EXPECT_EQ(sent[scripted.size() + 1], "%COMMITCMD");
}
