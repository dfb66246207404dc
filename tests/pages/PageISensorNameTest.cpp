// The sensor names page: the ':' scan of the name answers (rows named by one character,
// rows that do not exist untouched), the restore-message box and its one command, the
// name editor (OK sends one name and reads again, Cancel and no row send nothing); and
// on the simulated device the box's option round trip.
#include "pages/sensors/PageISensorName.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "platform/ScriptedPrompts.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageISensorName;

namespace
{

struct SensorNamesPage : pagetest::OnLink<CPageISensorName> {
    ~SensorNamesPage() override { g_bUcsCharset = false; }
    CListCtrl& list() { return *page.m_listNames; }
    // Rows the device can address, as a list that holds them would have.
    void addRows(int count)
    {
        for (int r = 0; r < count; ++r)
            list().InsertItem(r, QString::number(r));
    }
    QString name(int row) { return list().GetItemText(row, 1); }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(SensorNamesPage, AnEmptyListTwoColumnsAndTheBox)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Sensor names");
    EXPECT_EQ(list().GetItemCount(), 0);
    ASSERT_EQ(list().GetColumnCount(), 2);
    EXPECT_EQ(list().GetColumnHeading(1), "Name");
    EXPECT_EQ(list().GetColumnWidth(1), 300);
    EXPECT_EQ(page.GetDlgItemText(P::kChkRestoreSms), "Send a restore message");
    // Answers for rows the list does not have change nothing; a double click does nothing.
    page.ParseLine("$ISNAME 0: Outdoor");
    EXPECT_EQ(list().GetItemCount(), 0);
    page.OnEditName();
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(SensorNamesPage, NamesGoToTheRowBeforeEachColon)
{
    addRows(3);
    struct Case {
        const char* line;
        int row;
        const char* name;
    };
    const Case cases[] = {
        { "$ISNAME 0: Outdoor", 0, "Outdoor" }, { "$ISNAME 1:Xcold", 1, "cold" }, // from the second character after ':'
        { "$ISNAME 2:", 2, "" }, // nothing after it: empty
        { "$ISNAME 0: a:b", 0, "a:b" }, // the second ':' follows a blank: below "0"
        { "$ISNAME 1: x2: y", 1, "x2: y" }, // ... and "2:" writes row 2 too
        { "$ISNAME 1: x2: y", 2, "y" }, { "$ISNAME 7: far", 7, "" }, // no such row
        { "$ISNAME Z: z", 0, "a:b" }, // 'Z' - '0' names no row
        { ":$ISNAME", 0, "a:b" }, // ':' first: no character before it
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(name(c.row), c.name) << c.line;
    }
    EXPECT_EQ(list().GetItemCount(), 3);
    // The display names go to a column the list does not have: nothing changes.
    page.ParseLine("$ISLCDNAME 0: OUT");
    EXPECT_EQ(list().GetItemText(0, 2), "");
    EXPECT_EQ(name(0), "a:b");

    g_bUcsCharset = true;
    page.OnRoute(RouteRow::R3, "$ISNAME 1: 00410042", -1);
    EXPECT_EQ(name(1), "AB");
}

TEST_F(SensorNamesPage, TheBoxFollowsByteTenAndSendsAtOnceOnAClick)
{
    page.ParseLine("$ISRSMSEN 1");
    EXPECT_TRUE(page.m_chkRestoreSms->isChecked());
    page.ParseLine("$ISRSMSEN 2");
    EXPECT_FALSE(page.m_chkRestoreSms->isChecked());
    page.ParseLine("$ISRSMSEN");
    EXPECT_FALSE(page.m_chkRestoreSms->isChecked());
    EXPECT_TRUE(link.log.isEmpty()) << "answers send nothing";

    page.m_chkRestoreSms->click();
    EXPECT_EQ(link.takeLog(), QStringList { "send 3000 %ISENSORRSMS1\\r" });
    page.m_chkRestoreSms->click();
    EXPECT_EQ(link.takeLog(), QStringList { "send 3000 %ISENSORRSMS0\\r" });

    page.ParseLine("$ISRSMSEN 1");
    page.ResetControls();
    EXPECT_FALSE(page.m_chkRestoreSms->isChecked());
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(SensorNamesPage, ANameEditSendsTheNameThenReadsTheNamesAgain)
{
    addRows(3);
    page.ParseLine("$ISNAME 2: Old");
    page.ParseLine("$ISRSMSEN 1");
    list().SelectItem(2);
    QString preset;
    prompts.queueModal([&](CDialog& dialog) {
        preset = dialog.GetDlgItemText(CInputSms::kEditText);
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("New\nname"));
        dialog.OnOK();
    });
    page.OnEditName();
    EXPECT_EQ(preset, "Old");
    EXPECT_EQ(
        link.takeLog(), (QStringList { "send 3000 %E02Newname\\r\\n", "send 3000 %E99?\\r%DUMP_ISENSORNAME\\r" }));
    EXPECT_FALSE(page.m_chkRestoreSms->isChecked());
    EXPECT_EQ(name(2), "Old") << "the cell waits for the device's answer";

    g_bUcsCharset = true;
    prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("AB"));
        dialog.OnOK();
    });
    page.OnEditName();
    EXPECT_EQ(link.sent.value(0), "%E0200410042\r\n");
    link.takeLog();

    prompts.queueModal(IDCANCEL);
    page.OnEditName();
    EXPECT_TRUE(link.log.isEmpty());
    list().SelectItem(-1);
    page.OnEditName();
    EXPECT_TRUE(link.log.isEmpty());
}

namespace
{

class SensorNamesOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageISensorName>(PageId::ISensorName);
        startOnSim([this] {
            m_page = static_cast<CPageISensorName*>(m_dlg->Pages().Dialog(PageId::ISensorName));
            return m_page && m_page->m_chkRestoreSms->isChecked();
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageISensorName* m_page = nullptr;
};

} // namespace

TEST_F(SensorNamesOnSim, TheOptionAndANameRoundTrip)
{
    m_page->m_chkRestoreSms->click();
    ASSERT_TRUE(hears("%ISENSORRSMS0"));
    EXPECT_EQ(m_device->storedLine("$ISRSMSEN"), "$ISRSMSEN 0");

    for (int r = 0; r < 2; ++r)
        m_page->m_listNames->InsertItem(r, QString::number(r));
    m_page->m_listNames->SelectItem(1);
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(CInputSms::kEditText, QStringLiteral("Freezer"));
        dialog.OnOK();
    });
    m_page->OnEditName();
    ASSERT_TRUE(hears("%DUMP_ISENSORNAME"));
    EXPECT_THAT(heard(), ElementsAre("%ISENSORRSMS0", "%E01Freezer", "%E99?", "%DUMP_ISENSORNAME"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listNames->GetItemText(1, 1) == "Freezer"; }));
    EXPECT_EQ(m_page->m_listNames->GetItemText(0, 1), "Outdoor");
}
