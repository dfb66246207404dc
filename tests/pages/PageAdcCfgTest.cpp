// The analog channel page: its table and options, the parser's three steps (lines that
// hold two keys, the row-editing guard, short lines and rows that do not exist), the
// reset, the Save block, the channel block in any locale, the row editor's round trip;
// and a full read, a Save and a row edit on the simulated device.
#include "pages/sensors/PageAdcCfg.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/sensors/ExtTempSetup.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ColorListCtrl.h"

#include <QCheckBox>
#include <QLocale>
#include <clocale>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageAdcCfg;

namespace
{

struct AdcCfgPage : pagetest::OnLink<CPageAdcCfg> {
    CColorListctrl& list() { return *page.m_listChannels; }
    QString cell(int row, int column) { return list().GetItemText(row, column); }
    // Collects all 84 cells (4 rows by 21 columns) row by row, so one comparison can show that a
    // batch of lines changed nothing.
    QStringList cells()
    {
        QStringList all;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 21; ++c)
                all << cell(r, c);
        return all;
    }
    void parse(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            page.ParseLine(line);
    }
    // Row 2 as the Part's example leaves it, and some more.
    void fillRow2()
    {
        parse({ "$ADINH2 10", "$ADZERO2 1.5", "$ASCALE2 0.5", "$ADINOT2 0.25", "$ADINRH2 20", "$ADINRL2 4",
            "$ADINST2 1", "$ADINSL2 2", "$ADINAOC2 3", "$ADINSMSST2 0.5", "$AINURG2 1", "$AINSND2 0", "*ADC_EN2 0",
            "$AINSMS2 0", "$AINFILTER2 1", "$AINLOCKEN2 0", "$AINTPE2 1" });
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(AdcCfgPage, FourChannelRowsTwentyOneColumnsAndTheOptions)
{
    ASSERT_EQ(list().GetItemCount(), 4);
    ASSERT_EQ(list().GetColumnCount(), 21);
    EXPECT_EQ(list().GetColumnHeading(0), "Input");
    EXPECT_EQ(page.GetHeaderText(19), "SMSSTEP");
    // The widths are listed per column, in the same column order as the heading checks above.
    const int widths[21] = { 60, 60, 60, 60, 60, 60, 120, 120, 120, 120, 60, 60, 60, 90, 140, 90, 90, 90, 140, 90, 60 };
    for (int c = 0; c < 21; ++c)
        EXPECT_EQ(list().GetColumnWidth(c), widths[c]) << c;
    EXPECT_EQ(cell(3, 0), "3");
    // Row 0 gets no colour and the odd rows get the tint; only rows 0, 1 and 3 are checked.
    EXPECT_FALSE(CColorListctrl::RowColor(0).isValid());
    EXPECT_EQ(CColorListctrl::RowColor(1), QColor(241, 254, 221));
    EXPECT_EQ(CColorListctrl::RowColor(3), QColor(241, 254, 221));
    for (int id : { P::kLabelAs, P::kLabelLs, P::kLabelDly, P::kLabelUpt, P::kChkRange, P::kChkStepUp, P::kChkLog,
             P::kChkNetFailLog, P::kChkPowerPause, P::kLabelLogSs, P::kLabelLogPos, P::kLabelFifo, P::kChkIlockMode })
        EXPECT_FALSE(page.GetDlgItemText(id).isEmpty()) << id;
    EXPECT_EQ(page.GetDlgItemText(P::kLabelUpTo), "<->");
    EXPECT_EQ(page.GetDlgItemText(P::kLabelFifoRange), "1-255");
    EXPECT_EQ(page.GetDlgItemText(P::kBtnSave), "Save");
    // Before any answer, the version starts at 2 and no row is being edited.
    EXPECT_EQ(page.m_nAinVersion, 2);
    EXPECT_EQ(page.m_bRowEditing, 0);
}

TEST_F(AdcCfgPage, EachKeyFillsItsCell)
{
    struct Case {
        const char* line;
        int row;
        int column;
        const char* shown;
    };
    // Column map: 1 reading, 2 high, 3 low, 4 zero, 5 scale, 6 offset text, 7 and 8 range, 9 step,
    // 10 to 15 flags, 16 SL, 17 output, 18 type, 19 SMS step. Thresholds show two decimals and
    // zero and scale show four, while the reading, offset and SMS step keep their raw text. The
    // flag keys differ: "$AINSND" shows "O" for 7, but "$AINSMS" changes only on '0' or '1'. The
    // type shows its number with a name, for example 3 as "3:Voltage".
    const Case cases[] = {
        { "$ADINH1 12.3", 1, 2, "12.30" }, { "$ADINL1 -2", 1, 3, "-2.00" }, { "$ADZERO0 25", 0, 4, "25.0000" },
        { "$ASCALE2 0.5", 2, 5, "0.5000" }, { "*AINC3 4.20", 3, 1, "4.20" }, { "$ADINOT2 1.5 kPa", 2, 6, "1.5 kPa" },
        { "$ADINRH0 100", 0, 7, "100.00" }, { "$ADINRL0 4", 0, 8, "4.00" }, { "$ADINST3 0.2", 3, 9, "0.20" },
        { "$AINURG0 1", 0, 10, "O" }, { "$AINURG0 0", 0, 10, "X" }, { "$AINSND1 7", 1, 11, "O" },
        { "*ADC_EN2 0", 2, 12, "X" }, { "$AINSMS0 1", 0, 13, "O" },
        { "$AINSMS0 2", 0, 13, "O" }, // neither '0' nor '1': unchanged
        { "$AINSMS0 0", 0, 13, "X" }, { "$AINFILTER1 1", 1, 14, "O" }, { "$AINLOCKEN3 0", 3, 15, "X" },
        { "$ADINSL2 3", 2, 16, "3.00" }, { "$ADINAOC3 2", 3, 17, "2" }, { "$AINTPE1 1", 1, 18, "1:Current" },
        { "$AINTPE1 3", 1, 18, "3:Voltage" }, { "$ADINSMSST0 0.5", 0, 19, "0.5" },
        { "$ADINH2 abc", 2, 2, "0.00" }, // no number: 0
        { "$ADINRX1 5", 1, 7, "" }, // neither H nor L
        { "$ADIN1 5", 1, 2, "12.30" }, // neither H nor L either: unchanged
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(cell(c.row, c.column), c.shown) << c.line;
    }
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(AdcCfgPage, TheKeyOrderOnLinesThatHoldTwoKeys)
{
    // a first-group key, then a table key: both act
    page.ParseLine("$ADINH0 5 $ADINST");
    EXPECT_EQ(cell(0, 2), "5.00");
    EXPECT_EQ(cell(0, 9), "0.00"); // its own offsets: no index (row 0), no number
    // the first group takes at most one key
    page.ParseLine("$ASCALE1 2 $ADZERO");
    EXPECT_EQ(cell(1, 5), "2.0000");
    EXPECT_EQ(cell(1, 4), "");
    // "$ADINOT" acts on its own, and the options still follow
    page.ParseLine("$ADINOT0 3 $AINAS");
    EXPECT_EQ(cell(0, 6), "3 $AINAS");
    EXPECT_EQ(page.GetDlgItemText(P::kEditAs), "0 3 $AINAS");
    // a table key ends the parse: the option after it is not read
    page.ParseLine("$AINURG1 1 $AINLS 9");
    EXPECT_EQ(cell(1, 10), "O");
    EXPECT_EQ(page.GetDlgItemText(P::kEditLs), "");
    // of two table keys the table's order decides: "$AINSND" comes before "$AINTPE"
    page.ParseLine("$AINTPE2 1 $AINSND");
    EXPECT_EQ(cell(2, 11), "O");
    EXPECT_EQ(cell(2, 18), "");
    // "$ADINR" is tested after "$ADIN" (byte 5 'R': nothing) and before "$ADINST"
    page.ParseLine("$ADINRH3 9 $ADINST");
    EXPECT_EQ(cell(3, 7), "9.00");
    EXPECT_EQ(cell(3, 9), "");
}

TEST_F(AdcCfgPage, WhileARowIsSentOnlyTheReadingAndTheOptionsAreTaken)
{
    // While m_bRowEditing is set, only the "*AINC" reading and the option answers are taken.
    // Columns 2 to 19 of row 0 stay empty, and clearing the flag lets the same "$ADINH0" line fill
    // its cell again.
    page.m_bRowEditing = 1;
    parse({ "$ADINH0 5", "$ADZERO0 1", "$ASCALE0 2", "$ADINOT0 3", "$ADINRH0 4", "$AINURG0 1", "$AINTPE0 1" });
    parse({ "*AINC0 7.5", "$AINAS 12", "$AINVER 1", "$AINRGU 1" });
    EXPECT_EQ(cell(0, 1), "7.5");
    for (int c = 2; c <= 19; ++c)
        EXPECT_EQ(cell(0, c), "") << c;
    EXPECT_EQ(page.GetDlgItemText(P::kEditAs), "12");
    EXPECT_EQ(page.m_nAinVersion, 1);
    EXPECT_TRUE(page.IsDlgButtonChecked(P::kChkRange));
    page.m_bRowEditing = 0;
    page.ParseLine("$ADINH0 5");
    EXPECT_EQ(cell(0, 2), "5.00");
}

TEST_F(AdcCfgPage, ShortLinesAndRowsThatDoNotExistWriteNothing)
{
    page.ParseLine("$ADINH1 1");
    const QStringList before = cells();
    // Each of these is ignored: rows 4 and above, an index too long to read, "$ADINOT7" aimed at a
    // missing row, and an empty line.
    for (const char* line : { "$ADINH4 1", "$ADINL9 1", "$ASCALE4 1", "$ASCALE99999999999 1", "*AINC4 1", "$ADINOT7 x",
             "$ADINSMSST4 1", "$ADINAOC9 1", "$ADINRH4 1", "$AINURG4 1", "$AINSMS4 1", "$AINFILTER4 1", "$AINTPE4 1",
             "$AINTPE12345678901 1", "" })
        page.ParseLine(line);
    EXPECT_EQ(cells(), before);
    // a line that ends at its key reads index 0 and an empty value
    page.ParseLine("$ADINH");
    page.ParseLine("$AINURG");
    page.ParseLine("$AINSMS0");
    page.ParseLine("$AINDLY");
    page.ParseLine("$AINVER");
    EXPECT_EQ(cell(0, 10), "X");
    EXPECT_EQ(cell(0, 13), "");
    EXPECT_EQ(page.GetDlgItemText(P::kEditDly), "");
    EXPECT_EQ(page.m_nAinVersion, 0);
}

TEST_F(AdcCfgPage, OptionAnswersFillTheirControls)
{
    struct Case {
        const char* line;
        int id;
        const char* text; // an edit's text, or "1"/"0" for a box
    };
    // A box is checked only by "1": "$AINRGU 2" and a bare "$AINILOCK_MODE" both leave it
    // unchecked.
    const Case cases[] = {
        { "$AINAS 10", P::kEditAs, "10" },
        { "$AINLS 30", P::kEditLs, "30" },
        { "$AINDLY 5", P::kEditDly, "5" },
        { "$AINUPT 300", P::kEditUpt, "300" },
        { "$AINUPS 8", P::kEditUps, "8" },
        { "$AINUPE 18", P::kEditUpe, "18" },
        { "$AINRGU 1", P::kChkRange, "1" },
        { "$AINSTU 1", P::kChkStepUp, "1" },
        { "$AINLOGEN 1", P::kChkLog, "1" },
        { "$AINNETLOGEN 1", P::kChkNetFailLog, "1" },
        { "$AINLOGSS 600", P::kEditLogSs, "600" },
        { "$AINLOGPOS 50", P::kEditLogPos, "50" },
        { "$AINFIFOSIZE 16", P::kEditFifo, "16" },
        { "$AINPOWEN 1", P::kChkPowerPause, "1" },
        { "$AINILOCK_MODE 1", P::kChkIlockMode, "1" },
        { "$AINRGU 2", P::kChkRange, "0" },
        { "$AINILOCK_MODE", P::kChkIlockMode, "0" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        auto* box = qobject_cast<QCheckBox*>(page.GetDlgItem(c.id));
        const QString shown = box ? QString::number(box->isChecked() ? 1 : 0) : page.GetDlgItemText(c.id);
        EXPECT_EQ(shown, c.text) << c.line;
    }
    page.ParseLine("$AINVER 1");
    EXPECT_EQ(page.m_nAinVersion, 1);
}

// The reset empties columns 0 to 18, including the row labels, and all options. It leaves the SMS
// step in column 19 and column 20 as they were, and it sends nothing.
TEST_F(AdcCfgPage, TheResetBlanksColumnsZeroToEighteenAndTheOptions)
{
    fillRow2();
    parse({ "*AINC2 1", "$AINAS 10", "$AINRGU 1", "$AINLOGPOS 5" });
    list().SetItemText(2, 20, QStringLiteral("kept"));
    page.ResetControls();
    for (int c = 0; c <= 18; ++c)
        EXPECT_EQ(cell(2, c), "") << c;
    EXPECT_EQ(cell(2, 19), "0.5");
    EXPECT_EQ(cell(2, 20), "kept");
    EXPECT_EQ(page.GetDlgItemText(P::kEditAs), "");
    EXPECT_EQ(page.GetDlgItemText(P::kEditLogPos), "");
    EXPECT_FALSE(page.IsDlgButtonChecked(P::kChkRange));
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(AdcCfgPage, SaveSendsTheSixteenOptionsInABlockThenReloads)
{
    // The golden file holds the sixteen sends. They include a value with trailing letters
    // ("12abc") and an edit whose text holds a line break, so the file pins down how both go out.
    parse({ "$AINAS 10", "$AINLS 30", "$AINDLY 5", "$AINUPT 300", "$AINUPS 8", "$AINUPE 18", "$AINRGU 1", "$AINSTU 0",
        "$AINLOGEN 1", "$AINNETLOGEN 0", "$AINLOGSS 600", "$AINLOGPOS 12abc", "$AINFIFOSIZE 16", "$AINPOWEN 1",
        "$AINILOCK_MODE 0" });
    page.SetDlgItemText(P::kEditUpt, QStringLiteral("6\r\n%RST"));
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageAdcCfg/save.txt"));
    EXPECT_EQ(page.GetDlgItemText(P::kEditAs), "") << "the reload blanked the options";
}

TEST_F(AdcCfgPage, TheChannelBlockInAnyLocale)
{
    // Row 2's low value is set by "$ADINL2" and then blanked, and its filter cell is blanked too.
    // Both locales must match the same golden file, so a German decimal comma must never appear in
    // the sent numbers.
    fillRow2();
    page.ParseLine("$ADINL2"); // cell 3: 0.00
    list().SetItemText(2, 3, QString());
    list().SetItemText(2, 14, QString()); // empty: on
    // The old numeric locale is saved here and restored after the loop, so later tests run under
    // the locale they started with.
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : { "C", "de_DE.UTF-8" }) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale) == "C" ? QLocale::C : QLocale::German));
        std::setlocale(LC_NUMERIC, locale); // stays "C" where the German locale is not installed
        page.WriteRow(2);
        EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageAdcCfg/row.txt"))
            << locale;
    }
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());
    QLocale::setDefault(QLocale::c());
}

TEST_F(AdcCfgPage, TheRowEditorGetsTheRowAndItsOkSendsTheChannel)
{
    // The editor gets the row's cells. The low value is empty because column 3 was never filled.
    // Type "1:Current" opens as combo item 1, output "3" as 3, "O" for urgent as checked and "X"
    // for enabled and SMS as unchecked. The range low "4.00" opens as 4 and the reading "9" as 9,
    // and the version 1 comes from "$AINVER". OK then sends high 11.00, enabled on and type 0.
    fillRow2();
    page.ParseLine("*AINC2 9");
    page.ParseLine("$AINVER 1");
    list().SelectItem(2);
    struct Seen {
        QString caption, reading, high, low, zero, scale, os, rangeHigh, step, label0, check1Label;
        int kind = 0, version = 0, type = -2, output = -2, urgent = -1, enabled = -1, sms = -1;
        double rangeLow = -1, reading1 = -1;
    } seen;
    prompts.queueModal([&](CDialog& dialog) {
        auto& dlg = static_cast<CExtTempSetup&>(dialog);
        seen.caption = dlg.windowTitle();
        seen.reading = dlg.m_strReading;
        seen.high = dlg.m_strValue[0];
        seen.low = dlg.m_strValue[1];
        seen.zero = dlg.m_strValue[2];
        seen.scale = dlg.m_strValue[3];
        seen.os = dlg.m_strValue8;
        seen.rangeHigh = dlg.m_strValue[4];
        seen.step = dlg.m_strValue7;
        seen.label0 = dlg.m_strLabel[0];
        seen.check1Label = dlg.m_strCheckLabel[0];
        seen.kind = dlg.m_nKind;
        seen.version = dlg.m_nAinVersion;
        seen.type = dlg.m_nCombo2;
        seen.output = dlg.m_nCombo3;
        seen.urgent = dlg.m_bCheck1;
        seen.enabled = dlg.m_bCheck3;
        seen.sms = dlg.m_bCheck4;
        seen.rangeLow = dlg.m_dRangeLow;
        seen.reading1 = dlg.m_dReading;
        dialog.SetDlgItemText(CExtTempSetup::kEdit1, QStringLiteral("11"));
        dialog.CheckDlgButton(CExtTempSetup::kChk3, 1);
        dialog.ComboSetCurSel(CExtTempSetup::kCombo2, 0);
        dialog.OnOK();
    });
    page.OnEditRow();
    EXPECT_EQ(seen.caption, "2# Analog input");
    EXPECT_EQ(seen.reading, "9");
    EXPECT_EQ(seen.high, "10.00");
    EXPECT_EQ(seen.low, "");
    EXPECT_EQ(seen.zero, "1.5000");
    EXPECT_EQ(seen.scale, "0.5000");
    EXPECT_EQ(seen.os, "0.25");
    EXPECT_EQ(seen.rangeHigh, "20.00");
    EXPECT_EQ(seen.step, "1.00");
    EXPECT_EQ(seen.label0, "H");
    EXPECT_EQ(seen.check1Label, "URG");
    EXPECT_EQ(seen.kind, CExtTempSetup::kKindAnalog);
    EXPECT_EQ(seen.version, 1);
    EXPECT_EQ(seen.type, 1);
    EXPECT_EQ(seen.output, 3);
    EXPECT_EQ(seen.urgent, 1);
    EXPECT_EQ(seen.enabled, 0);
    EXPECT_EQ(seen.sms, 0);
    EXPECT_EQ(seen.rangeLow, 4);
    EXPECT_EQ(seen.reading1, 9);

    const QStringList log = link.takeLog();
    // The 21 sends are a start line, 18 field commands, a commit line and the reload request.
    // m_bRowEditing is cleared afterwards, and the reload blanks the table.
    ASSERT_EQ(log.size(), 21);
    EXPECT_EQ(log[0], "send 3000 %STARTCMD\\r");
    EXPECT_EQ(log[1], "send 3000 %AIN2H=11.00\\r");
    EXPECT_EQ(log[14], "send 3000 %AINON2\\r");
    EXPECT_EQ(log[18], "send 3000 %AINTP2,0\\r");
    EXPECT_EQ(log[19], "send 3000 %COMMITCMD\\r");
    EXPECT_EQ(log[20], "send 3000 %DUMP_ADS\\r%DUMPR\\r");
    EXPECT_EQ(page.m_bRowEditing, 0);
    EXPECT_EQ(cell(2, 0), "") << "the reload blanked the table";

    // the type cell holds the plain number until the reload's answer
    fillRow2();
    list().SelectItem(2);
    prompts.queueModal([](CDialog& dialog) { dialog.OnOK(); });
    link.takeLog();
    bool plainTypeDuringTheBlock = false;
    QString highDuringTheBlock, readingDuringTheBlock;
    // The answer hook runs when "%AINTP2" goes out, which is inside the block. At that point the
    // type cell still holds the plain "1" rather than "1:Current". A high answer arriving then is
    // ignored, while the reading "5.5" is taken.
    link.answer = [&](QByteArrayView line) {
        if (line.startsWith("%AINTP2")) {
            plainTypeDuringTheBlock = cell(2, 18) == "1";
            // answers that arrive while the block goes out: only the reading is taken
            page.ParseLine("$ADINH2 99");
            page.ParseLine("*AINC2 5.5");
            highDuringTheBlock = cell(2, 2);
            readingDuringTheBlock = cell(2, 1);
        }
        return AckResult::CmdOk;
    };
    page.OnEditRow();
    link.answer = {};
    EXPECT_TRUE(plainTypeDuringTheBlock);
    EXPECT_EQ(highDuringTheBlock, "10.00");
    EXPECT_EQ(readingDuringTheBlock, "5.5");
    link.takeLog();

    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    list().SelectItem(-1);
    page.OnEditRow();
    EXPECT_TRUE(link.log.isEmpty()) << "Cancel and no selected row send nothing";
    // Three modals count the two OK edits and the Cancel. With no row selected, no dialog opens at
    // all.
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 3);
}

namespace
{

class AdcCfgOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageAdcCfg>(PageId::AdcCfg);
        startOnSim([this] {
            m_page = static_cast<CPageAdcCfg*>(m_dlg->Pages().Dialog(PageId::AdcCfg));
            // SetUp waits for a named type in row 3 and a FIFO of 16, which the full read fills
            // last, so the table and the options are loaded before the test starts.
            return m_page && m_page->m_listChannels->GetItemText(3, 18).startsWith("0:")
                && m_page->GetDlgItemText(CPageAdcCfg::kEditFifo) == "16";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int row, int column) const { return m_page->m_listChannels->GetItemText(row, column); }
    CPageAdcCfg* m_page = nullptr;
};

} // namespace

TEST_F(AdcCfgOnSim, AFullReadFillsThePageAndASaveAndARowEditRoundTrip)
{
    EXPECT_EQ(cell(0, 1), "4.20");
    EXPECT_EQ(cell(0, 2), "80.00");
    EXPECT_EQ(cell(0, 4), "25.0000");
    EXPECT_EQ(cell(0, 5), "6.2500");
    EXPECT_EQ(cell(0, 10), "O");
    EXPECT_EQ(cell(2, 12), "X");
    EXPECT_EQ(cell(2, 17), "4");
    EXPECT_EQ(cell(0, 18), "1:Current");
    EXPECT_EQ(cell(3, 19), "0.50");
    EXPECT_EQ(m_page->GetDlgItemText(CPageAdcCfg::kEditUpt), "300");
    EXPECT_TRUE(m_page->IsDlgButtonChecked(CPageAdcCfg::kChkIlockMode));

    m_page->SetDlgItemText(CPageAdcCfg::kEditAs, QStringLiteral("15"));
    m_page->CheckDlgButton(CPageAdcCfg::kChkLog, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMPR"));
    const QList<QByteArray> lines = heard();
    // Of the 20 lines heard, index 4 carries the new "15" and index 10 the cleared log box. After
    // the reload both show on the page.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[4], "%AINAS15");
    EXPECT_EQ(lines[9], "%AINSTEPSAVEEN0");
    EXPECT_EQ(lines[10], "%AINLOGEN0");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(CPageAdcCfg::kEditAs) == "15"; }));
    EXPECT_FALSE(m_page->IsDlgButtonChecked(CPageAdcCfg::kChkLog));

    m_page->m_listChannels->SelectItem(1);
    m_prompts.queueModal([](CDialog& dialog) {
        // kEdit1 + 1 is the low edit, which goes out as "%AIN1L=6.50", and kChk1 is the urgent
        // box. The device stores the low value. After the reload, the changed cells show it while
        // high and type keep their values.
        dialog.SetDlgItemText(CExtTempSetup::kEdit1 + 1, QStringLiteral("6.5"));
        dialog.CheckDlgButton(CExtTempSetup::kChk1, 1);
        dialog.OnOK();
    });
    m_page->OnEditRow();
    ASSERT_TRUE(hears("%DUMPR"));
    EXPECT_THAT(heard(), ::testing::Contains(QByteArray("%AIN1L=6.50")));
    EXPECT_EQ(m_device->storedLine("$ADINL1"), "$ADINL1 6.50");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(1, 3) == "6.50" && cell(1, 18) == "1:Current"; }));
    EXPECT_EQ(cell(1, 10), "O");
    EXPECT_EQ(cell(1, 2), "90.00");
}
