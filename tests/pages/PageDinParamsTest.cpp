// The digital input delays page: the list as the language file heads it, the three
// setters with odd, short and out-of-range values, the row editor's block with its
// waits, the script block; and an edit that round-trips through the simulated device.
#include "pages/io/PageDinParams.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "pages/io/DinTimersDlg.h"
#include "platform/ScriptedPrompts.h"
#include "ui/ListCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageDinParams;

namespace
{

struct DinParamsPage : pagetest::OnLink<CPageDinParams> {
    CListCtrl& list() { return *page.m_list; }
    // cells() collects columns 1 to 3 of the four rows, twelve texts. Column 0 holds the "InputN"
    // caption and is skipped.
    QStringList cells()
    {
        QStringList all;
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c < 4; ++c)
                all << list().GetItemText(r, c);
        return all;
    }
    // Builds a callback that fills the three editor fields with the given texts and presses OK.
    // The lambda captures by copy, so it stays valid after editor() returns and can be queued for
    // later.
    static std::function<void(CDialog&)> editor(const QString& as, const QString& ls, const QString& delay)
    {
        return [=](CDialog& dialog) {
            dialog.SetDlgItemText(CDinTimersDlg::kEditAs, as);
            dialog.SetDlgItemText(CDinTimersDlg::kEditLs, ls);
            dialog.SetDlgItemText(CDinTimersDlg::kEditDelay, delay);
            dialog.OnOK();
        };
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(DinParamsPage, FourRowsFourColumnsAndTheirCaptions)
{
    ASSERT_EQ(list().GetItemCount(), 4);
    ASSERT_EQ(list().GetColumnCount(), 4);
    // Every column has an exact width, and every heading comes from the language texts.
    const int widths[] = { 80, 120, 120, 160 };
    const char* headings[] = { "Input", "Interval (min)", "Reminder (min)", "Confirmation delay (s)" };
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list().GetColumnWidth(c), widths[c]) << c;
        EXPECT_EQ(list().GetColumnHeading(c).toStdString(), headings[c]) << c;
    }
    EXPECT_EQ(list().GetItemText(0, 0), "Input0");
    EXPECT_EQ(list().GetItemText(3, 0), "Input3");
    EXPECT_EQ(list().GetItemImage(2), 0);
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Digital input delays");
    EXPECT_TRUE(page.GetDlgItem(P::kBtnReload)->toolTip().contains("Reload"));
    // The group title is cleared, then LoadCaptions is called, to prove that the captions are read
    // again from the language texts rather than kept only from creation.
    page.SetDlgItemText(P::kGroup, QString());
    page.LoadCaptions();
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Digital input delays");
}

TEST_F(DinParamsPage, SettersTakeARowAndANumber)
{
    struct Case {
        RouteRow row;
        const char* value;
        int r;
        int column;
        const char* shown;
    };
    // Each value is a row, one separator and a number, and the number is read as an integer. So
    // "07" shows "7", "abc" shows "0", and a comma works as a separator just as a blank does.
    const Case cases[] = {
        { RouteRow::C3, "2 15", 2, P::kColAs, "15" }, { RouteRow::C3, "2,16", 2, P::kColAs, "16" },
        { RouteRow::C4, "1 07", 1, P::kColLs, "7" }, { RouteRow::C4, "1 abc", 1, P::kColLs, "0" }, // not a number: 0
        { RouteRow::C5, "03 45", 3, P::kColDelay, "45" },
        { RouteRow::C5, "3", 3, P::kColDelay, "0" }, // the value past the end: empty
        { RouteRow::C5, "", 0, P::kColDelay, "0" }, // no row field either: row 0
        { RouteRow::C3, "0  9", 0, P::kColAs, "0" }, // two blanks: an empty second field
    };
    for (const Case& c : cases) {
        page.OnRoute(c.row, c.value, -1);
        EXPECT_EQ(list().GetItemText(c.r, c.column), c.shown) << c.value;
    }
    const QStringList before = cells();
    // Each setter must refuse row 4, row -1 and an eleven-digit row, leaving all twelve cells as
    // they were.
    for (const char* value : { "4 1", "-1 5", "99999999999 5" }) {
        page.SetInputAs(value);
        page.SetInputLs(value);
        page.SetInputDelay(value);
    }
    // C6 is not one of the rows for the three setters, so routing it must change nothing.
    page.OnRoute(RouteRow::C6, "1 1", -1);
    EXPECT_EQ(cells(), before);
}

TEST_F(DinParamsPage, EditSendsTheRowFramedThenAsksWithoutBlanking)
{
    // Row 1 gets only its first value, so the editor opens with one field set and the other empty.
    page.SetInputAs("1 3");
    list().SelectItem(1);
    QStringList opened;
    // The callback records the two interval fields, the delay label and the OK caption, then
    // enters 5, 30 and 10 and confirms.
    prompts.queueModal([&](CDialog& dialog) {
        opened << dialog.GetDlgItemText(CDinTimersDlg::kEditAs) << dialog.GetDlgItemText(CDinTimersDlg::kEditLs)
               << dialog.GetDlgItemText(CDinTimersDlg::kLabelDelay) << dialog.GetDlgItemText(IDOK);
        editor("5", "30", "10")(dialog);
    });
    page.OnDblclkList();
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList({ "3", "", "Alarm confirmation delay (seconds)", "OK" }));
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageDinParams/edit.txt"));
    // the cells change only when the device answers
    EXPECT_EQ(list().GetItemText(1, P::kColAs), "3");
    // The second interval is still empty because the edit did not write into the list.
    EXPECT_EQ(list().GetItemText(1, P::kColLs), "");

    // typed line breaks never end a command early
    prompts.queueModal(editor("5\r\n%RST", "1", "2"));
    // Row 1 is still selected, so OnEditRow edits it directly without a double-click.
    page.OnEditRow();
    // Index 1 is the first interval line, after the frame opener. The typed CR LF is removed, and
    // "%RST" stays inside the same command, which ends with a single \r.
    EXPECT_EQ(link.sent.value(1), "%IOAS1,5%RST\r");
}

TEST_F(DinParamsPage, NoRowOrEscSendsNothingAndReloadKeepsTheValues)
{
    // With no row selected, the posted edit command opens no dialog at all, as the modal count of
    // 0 shows.
    list().SelectItem(-1);
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    list().SelectItem(2);
    // With a row selected and the dialog cancelled, the dialog does open (count 1), yet nothing is
    // logged.
    prompts.queueModal([](CDialog& dialog) { dialog.OnCancel(); });
    page.OnEditRow();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 1);
    EXPECT_TRUE(link.takeLog().isEmpty());

    // Neither ResetControls nor the Reload click clears the list here. The cell still reads 9, and
    // the only traffic is one %DUMP_GPIO request.
    page.SetInputDelay("2 9");
    page.ResetControls();
    page.GetDlgItemAs<QAbstractButton>(P::kBtnReload)->click();
    EXPECT_EQ(list().GetItemText(2, P::kColDelay), "9");
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_GPIO\\r"));
}

TEST_F(DinParamsPage, ScriptBlockIsTheTitleAndTwelveLines)
{
    // before any value arrived: twelve lines with empty values
    QByteArray empty = "\r\r\n//Page Digital inputs delays config\r\r\n\r\n";
    for (int r = 0; r < 4; ++r)
        empty += "%IOAS" + QByteArray::number(r) + ",\r\r\n%IOLS" + QByteArray::number(r) + ",\r\r\n%DINDLY"
            + QByteArray::number(r) + ",\r\r\n";
    EXPECT_EQ(pagetest::scriptOf(page), empty);

    page.SetInputAs("0 5");
    page.SetInputLs("0 15");
    page.SetInputDelay("3 2");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageDinParams/script.txt"));
    // Building the script must not send anything.
    EXPECT_TRUE(link.sent.isEmpty());
}

namespace
{

class DinParamsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageDinParams>(PageId::DinParams);
        startOnSim([this] {
            m_page = static_cast<CPageDinParams*>(m_dlg->Pages().Dialog(PageId::DinParams));
            // The page counts as ready once row 3's delay reads "1" from the simulated device.
            return m_page && m_page->m_list->GetItemText(3, P::kColDelay) == "1";
        });
        ASSERT_NE(m_page, nullptr);
    }
    QString cell(int r, int c) const { return m_page->m_list->GetItemText(r, c); }
    CPageDinParams* m_page = nullptr;
};

} // namespace

TEST_F(DinParamsOnSim, AFullReadFillsTheListAndAnEditRoundTrips)
{
    EXPECT_EQ(QStringList({ cell(0, 1), cell(0, 2), cell(0, 3) }), QStringList({ "5", "15", "2" }));
    EXPECT_EQ(QStringList({ cell(3, 1), cell(3, 2), cell(3, 3) }), QStringList({ "30", "5", "1" }));

    m_page->m_list->SelectItem(2);
    // Only the first interval and the delay are changed. The second interval goes out as the
    // dialog opened it, "60" in the sent block.
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CDinTimersDlg::kEditAs, QStringLiteral("8"));
        dialog.SetDlgItemText(CDinTimersDlg::kEditDelay, QStringLiteral("12"));
        dialog.OnOK();
    });
    m_page->PostCommand(pagectl::kRowEdit);
    ASSERT_TRUE(hears("%DUMP_GPIO"));
    // The edit is framed by %STARTCMD and %COMMITCMD, with the row's three commands in column
    // order between them, then the %DUMP_GPIO reload.
    EXPECT_THAT(heard(), ElementsAre("%STARTCMD", "%IOAS2,8", "%IOLS2,60", "%DINDLY2,12", "%COMMITCMD", "%DUMP_GPIO"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return cell(2, P::kColDelay) == "12"; }));
    EXPECT_EQ(cell(2, P::kColAs), "8");
}

TEST_F(DinParamsOnSim, ASavedScriptExecutedAgainSendsTheSameLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("device.txt"));
    // Answers the save-file prompt with this path. The temporary folder is removed when the test
    // ends.
    m_prompts.queueSaveFile(path);
    m_dlg->OnSaveScript();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The saved file must hold this page's title line, directly followed by its first command.
    ASSERT_TRUE(text.contains("\r\r\n//Page Digital inputs delays config\r\r\n\r\n%IOAS0,5\r\r\n"));
    QList<QByteArray> scripted;
    // Keeps only the command lines, with the \r bytes removed, so they compare with the bare lines
    // the device hears.
    for (QByteArray line : text.split('\n')) {
        line.replace('\r', QByteArray());
        if (line.startsWith('%'))
            scripted << line;
    }
    m_prompts.queueOpenFile(path);
    m_dlg->OnExecuteScript();
    const QList<QByteArray> sent = heard();
    // The lines heard must include a frame opener and a closer around the script. mid(1, n)
    // requires the script's lines, in order, right after the opener.
    ASSERT_GE(sent.size(), scripted.size() + 2);
    EXPECT_EQ(sent.mid(1, scripted.size()), scripted);
    EXPECT_THAT(sent, ::testing::Contains(QByteArray("%DINDLY3,1")));
}
