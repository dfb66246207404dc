// The input and output names pages: the list, the name setter's row rules (the row-0
// rule for a text without a digit), the editor's two writes without waiting, the script
// writers with and without UCS-2 names; and a full read and an edit on the simulated
// device.
#include "pages/io/PageIoNames.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QApplication>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

// The fixture is shared by the input and output pages; its destructor clears the global UCS-2
// flag, since several tests set it and it would otherwise carry into later tests.
template<class Page> struct NamesPage : pagetest::OnLink<Page> {
    ~NamesPage() override { g_bUcsCharset = false; }
    QString name(int r) { return this->page.m_list->GetItemText(r, 1); }
    // names() collects the name column of the four rows the list always holds.
    QStringList names()
    {
        QStringList all;
        for (int r = 0; r < 4; ++r)
            all << name(r);
        return all;
    }
    ScriptedPrompts prompts;
};
using DinNamePage = NamesPage<CPageDinName>;
using DoutNamePage = NamesPage<CPageDoutName>;

// typed() builds a modal handler for ScriptedPrompts that enters a text into the input dialog and
// presses OK.
std::function<void(CDialog&)> typed(const QString& text)
{
    return [text](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, text);
        dialog.OnOK();
    };
}

} // namespace

TEST_F(DinNamePage, ListAndCaptions)
{
    ASSERT_EQ(page.m_list->GetItemCount(), 4);
    ASSERT_EQ(page.m_list->GetColumnCount(), 2);
    EXPECT_EQ(page.m_list->GetColumnWidth(0), 60);
    EXPECT_EQ(page.m_list->GetColumnWidth(1), 300);
    EXPECT_EQ(page.m_list->GetColumnHeading(1), "Name");
    EXPECT_EQ(page.m_list->GetItemText(3, 0), "3");
    EXPECT_EQ(page.m_list->GetItemImage(1), 0);
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(CPageIoNames::kGroup)->title(), "Input names");
    // LoadCaptions restores the group title after SetControlText changed it; an id that names no
    // control changes nothing that is checked.
    page.SetControlText(CPageIoNames::kGroup, QStringLiteral("x"));
    page.SetControlText(4242, QStringLiteral("no such control"));
    page.LoadCaptions();
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(CPageIoNames::kGroup)->title(), "Input names");
}

TEST_F(DinNamePage, SetterRowRules)
{
    struct Case {
        const char* text;
        int row;
        const char* shown;
    };
    // Leading digits give the row and the separator after them is skipped, so "03,Back door"
    // writes row 3. Text with no digit goes to row 0 and is taken from its second character, so
    // "xFront" shows "Front".
    const Case cases[] = {
        { "2 Smoke", 2, "Smoke" },
        { "03,Back door", 3, "Back door" },
        { "1", 1, "" }, // no name after the digits
        { "xFront", 0, "Front" }, // no digit: row 0 from the second character
        { " Hall", 0, "Hall" },
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::C9, c.text, -1);
        EXPECT_EQ(name(c.row), c.shown) << c.text;
    }
    page.OnRoute(RouteRow::C10, "1 Output line", -1); // the other page's row
    const QStringList before = names();
    // Row 4 is past the four rows. 99999999999 does not fit in 32 bits, and 4294967296 is 2^32,
    // which a 32-bit wrap would turn into row 0. All three leave every name as it was.
    for (const char* text : { "4 Four", "99999999999 Wrap", "4294967296 Wrap" })
        page.SetInputName(text);
    EXPECT_EQ(before, names());
    page.SetInputName("");
    EXPECT_EQ(name(0), ""); // an empty text: row 0, an empty name

    g_bUcsCharset = true;
    // With the UCS-2 flag set, the name is read as hex: 0041 0042 0043 decodes to "ABC".
    page.SetInputName("0 004100420043");
    EXPECT_EQ(name(0), "ABC");
}

TEST_F(DinNamePage, EditWritesTheNameAndAsksAgainWithoutWaiting)
{
    page.SetInputName("2 Old");
    page.SetInputName("0 Kept");
    page.m_list->SelectItem(2);
    QString opened;
    prompts.queueModal([&](CDialog& dialog) {
        opened = dialog.GetDlgItemText(CInputSms::kEditText);
        typed(QStringLiteral("ABC"))(dialog);
    });
    page.OnDblclkList();
    // Pending events run, so the log holds everything the double click caused.
    QApplication::processEvents();
    EXPECT_EQ(opened, "Old");
    EXPECT_THAT(link.takeLog(), ElementsAre("write %I02ABC\\r\\n", "write %DUMP_GPIO\\r"));
    EXPECT_EQ(names(), QStringList(4, QString())); // blanked until the answers come

    g_bUcsCharset = true;
    prompts.queueModal(typed(QStringLiteral("ABC")));
    page.OnEditName();
    EXPECT_EQ(link.written.value(0), "%I02004100420043\r\n");
    g_bUcsCharset = false;
    link.takeLog();

    // an empty name, and typed line breaks that never split the command
    prompts.queueModal(typed(QString()));
    page.OnEditName();
    prompts.queueModal(typed(QStringLiteral("A\r\n%RST")));
    page.OnEditName();
    // written[1] is the dump request from the first edit, so the second edit's name is at index 2;
    // the typed CR LF is removed, so "%RST" stays inside the same %I02 command.
    EXPECT_EQ(link.written.value(0), "%I02\r\n");
    EXPECT_EQ(link.written.value(2), "%I02A%RST\r\n");
    link.takeLog();

    // Cancel and no row send nothing
    page.SetInputName("1 Stay");
    // Neither Cancel nor an edit with no row selected writes anything, and row 1 keeps "Stay".
    prompts.queueModal([](CDialog& dialog) { dialog.OnCancel(); });
    page.OnEditName();
    page.m_list->SelectItem(-1);
    page.OnEditName();
    EXPECT_TRUE(link.takeLog().isEmpty());
    EXPECT_EQ(name(1), "Stay");
}

TEST_F(DinNamePage, ResetReloadAndScript)
{
    page.SetInputName("0 Front door");
    page.SetInputName("3 Pump");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageDinName/script.txt"));
    // On this page WriteSettings sends nothing; ResetControls blanks every name, and Reload blanks
    // them and writes a single %DUMP_GPIO.
    page.WriteSettings(0, nullptr);
    EXPECT_TRUE(link.takeLog().isEmpty());
    page.ResetControls();
    EXPECT_EQ(names(), QStringList(4, QString()));
    page.SetInputName("1 Again");
    page.Reload();
    EXPECT_EQ(name(1), "");
    EXPECT_THAT(link.takeLog(), ElementsAre("write %DUMP_GPIO\\r"));
}

TEST_F(DoutNamePage, TwinWithItsOwnKeyCommandAndComment)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(CPageIoNames::kGroup)->title(), "Output names");
    // Route row C9 belongs to the input page, so only the C10 line decides row 1 here. "Siren" has
    // no digit, so it goes to row 0 as "iren", and edits go out with the %O prefix.
    page.OnRoute(RouteRow::C9, "1 Input line", -1);
    page.OnRoute(RouteRow::C10, "1 Light", -1);
    EXPECT_EQ(name(1), "Light");
    page.SetOutputName("Siren");
    EXPECT_EQ(name(0), "iren");
    page.m_list->SelectItem(1);
    prompts.queueModal(typed(QStringLiteral("Lamp")));
    page.OnEditName();
    EXPECT_THAT(link.takeLog(), ElementsAre("write %O01Lamp\\r\\n", "write %DUMP_GPIO\\r"));
    g_bUcsCharset = true;
    page.SetOutputName("2 0041");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageDoutName/script.txt"));
}

namespace
{

class NamesOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageDinName>(PageId::DinName);
        PageRegistry::Register<CPageDoutName>(PageId::DoutName);
        // Setup waits until both pages exist and output row 3 shows "Pump", the last name from the
        // device's stored settings.
        startOnSim([this] {
            m_in = static_cast<CPageDinName*>(m_dlg->Pages().Dialog(PageId::DinName));
            m_out = static_cast<CPageDoutName*>(m_dlg->Pages().Dialog(PageId::DoutName));
            return m_in && m_out && m_out->m_list->GetItemText(3, 1) == "Pump";
        });
        ASSERT_NE(m_in, nullptr);
    }
    CPageDinName* m_in = nullptr;
    CPageDoutName* m_out = nullptr;
};

} // namespace

TEST_F(NamesOnSim, AFullReadBlanksThenFillsAndAnEditRoundTrips)
{
    EXPECT_EQ(m_in->m_list->GetItemText(0, 1), "Front door");
    EXPECT_EQ(m_out->m_list->GetItemText(1, 1), "Light");

    m_in->SetInputName("3 Not on the device");
    // The refresh blanks row 3 before any answer arrives, so the name the device does not hold is
    // gone before %DUMPR is heard.
    m_dlg->OnRefresh();
    EXPECT_EQ(m_in->m_list->GetItemText(3, 1), ""); // blanked before the answers
    ASSERT_TRUE(hears("%DUMPR"));

    m_in->m_list->SelectItem(3);
    m_prompts.queueModal(typed(QStringLiteral("Gate")));
    // The edit is started through the page's command path; the last two lines heard are the %I03
    // name and the dump request that follows it.
    m_in->PostCommand(CPageIoNames::kEditName);
    ASSERT_TRUE(hears("%DUMP_GPIO"));
    const QList<QByteArray> sent = heard();
    EXPECT_EQ(sent.mid(sent.size() - 2), QList<QByteArray>({ "%I03Gate", "%DUMP_GPIO" }));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_in->m_list->GetItemText(3, 1) == "Gate"; }));
}
