// The HTTP reporting page: each answer key in its control (the first key of a line
// acts), the Save block with the URL's backslashes turned to slashes and the reload
// that does not wait, the script block, the masked authentication word, and a save
// that round-trips through the simulated device.
#include "pages/links/PageHttp.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/Redact.h"
#include "link/SerialPort.h"
#include "ui/ExEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageHttp;

namespace
{

// The fixture supplies the page and the link whose log and sent commands the tests read back;
// text() reads a control's text by its id.
struct HttpPage : pagetest::OnLink<CPageHttp> {
    QString text(int id) const { return page.GetDlgItemText(id); }
    // Six answer lines go through route row R4, so later tests have a filled page to save or
    // reset: the URL arrives with backslashes, the connection mode is 1 and the position box is
    // on.
    void fill()
    {
        for (const char* line : { "$M2M_HTTP_URL \\rtu\\post.php", "$M2M_HTTP_SIM 13900000000", "$M2M_HTTP_PWD s3cret",
                 "$M2M_HTTP_GID north", "$M2M_HTTP_CON 1", "$M2M_HTTPPOSEN 1" })
            page.OnRoute(RouteRow::R4, line, -1);
    }
};

} // namespace

// The connection combo holds two entries and starts with no selection (-1), and the authentication
// edit masks its text except while it is being edited.
TEST_F(HttpPage, CaptionsAndTheAuthField)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "HTTP");
    EXPECT_EQ(text(P::kLabelUrl), "Service page (URL path)");
    EXPECT_EQ(page.ComboGetCount(P::kCboConn), 2);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboConn), -1);
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(P::kEditAuth)->echoMode(), QLineEdit::PasswordEchoOnEdit);
}

TEST_F(HttpPage, EachKeyShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, "1"/"0" for the box, the index for the combo
    };
    // The cases run in order on one page, so each line lands on what earlier lines left; for the
    // combo, "shown" is the expected index, and "2" has no entry among two, so the selection is
    // -1.
    const Case cases[] = {
        { "$M2M_HTTP_URL /a/b.php", P::kEditUrl, "/a/b.php" },
        // a received backslash is shown as it came
        { "$M2M_HTTP_URL \\a\\b", P::kEditUrl, "\\a\\b" },
        { "$M2M_HTTP_SIM 139", P::kEditSim, "139" },
        { "$M2M_HTTP_PWD pw", P::kEditAuth, "pw" },
        { "$M2M_HTTP_GID g1", P::kEditGroup, "g1" },
        { "$M2M_HTTP_CON 1", P::kCboConn, "1" },
        { "$M2M_HTTP_CON 0", P::kCboConn, "0" },
        { "$M2M_HTTP_CON 2", P::kCboConn, "-1" },
        { "$M2M_HTTPPOSEN 1", P::kChkPosition, "1" },
        { "$M2M_HTTPPOSEN x", P::kChkPosition, "0" },
        // the first key of the table acts: the URL, not the SIM
        { "$M2M_HTTP_SIM 1 $M2M_HTTP_URL", P::kEditUrl, "1 $M2M_HTTP_URL" },
        // short lines give empty values
        { "$M2M_HTTP_GID", P::kEditGroup, "" },
        { "$M2M_HTTPPOSEN", P::kChkPosition, "0" },
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::R1, c.line, -1);
        if (c.id == P::kChkPosition)
            EXPECT_EQ(page.IsDlgButtonChecked(c.id), QByteArray(c.shown).toInt()) << c.line;
        else if (c.id == P::kCboConn)
            EXPECT_EQ(page.ComboGetCurSel(c.id), QByteArray(c.shown).toInt()) << c.line;
        else
            EXPECT_EQ(text(c.id), QString::fromLatin1(c.shown)) << c.line;
    }
    // The SIM edit still holds "139" from its own case: the line that begins with the SIM key was
    // taken by the URL key, so the SIM was never written again.
    EXPECT_EQ(text(P::kEditSim), "139");
}

// Right after OnSave the URL is empty, the combo is unselected and the box is clear, so the
// controls are cleared before any answer to the reload can arrive.
TEST_F(HttpPage, SaveSendsSlashesThenReloadsWithoutWaiting)
{
    fill();
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageHttp/save.txt"));
    EXPECT_EQ(text(P::kEditUrl), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboConn), -1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkPosition), 0);

    // an unselected connection mode sends -1; the edit keeps what was typed
    page.SetDlgItemText(P::kEditUrl, "a\\b");
    // sent[1] is the URL line, where "a\b" goes out as "a/b"; sent[5] is the mode line, where the
    // combo that Save left unselected sends -1.
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(1), "%HTTPURLa/b\r");
    EXPECT_EQ(link.sent.value(5), "%HTTPCONNMODE-1\r");
    // Only the outgoing command is converted: the edit still shows the backslash that was typed.
    EXPECT_EQ(text(P::kEditUrl), "a\\b");
}

TEST_F(HttpPage, AFullReadResetsNothingAndTheScriptBlockIsTheTitleAndSixLines)
{
    fill();
    // After a full read the page resets nothing: the group text from fill() stays, and neither the
    // reset nor the script block sends anything.
    page.ResetControls();
    EXPECT_EQ(text(P::kEditGroup), "north");
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageHttp/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(HttpPage, TheAuthWordIsMaskedInWhatTheToolShows)
{
    // Both the command form and the answer form of the password are masked, while the group
    // command passes through unchanged.
    EXPECT_EQ(RedactForDisplay("%HTTPPOSTPWDs3cret\r"), "%HTTPPOSTPWD******\r");
    EXPECT_EQ(RedactForDisplay("$M2M_HTTP_PWD s3cret"), "$M2M_HTTP_PWD ******");
    EXPECT_EQ(RedactForDisplay("%HTTPGROUPnorth\r"), "%HTTPGROUPnorth\r");
}

namespace
{

// The page is registered and the simulated window starts; setup waits until the page exists and
// its position box is ticked, which shows that the full read has filled it.
class HttpOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageHttp>(PageId::Http);
        startOnSim([this] {
            m_page = static_cast<CPageHttp*>(m_dlg->Pages().Dialog(PageId::Http));
            return m_page && m_page->IsDlgButtonChecked(P::kChkPosition) == 1;
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        // The base teardown runs first, so the page stays registered while the window closes.
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::Http);
    }
    CPageHttp* m_page = nullptr;
};

} // namespace

TEST_F(HttpOnSim, TheFullReadFillsThePageAndASaveRoundTrips)
{
    // These values come from the simulated device's stored settings, read during setup.
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUrl), "/rtu/report.php");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditAuth), "post-auth-77");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboConn), 1);

    QStringList shown;
    QTimer sampler;
    // A zero-interval timer fires on each pass of the event loop, recording the last command, the
    // progress text and the command log while the save runs, so the test can check that the
    // password never shows up in any of them.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        shown << QString::fromLatin1(g_strLastCommand) << m_dlg->m_dlgProgress.m_ctlText->text()
              << m_dlg->m_dlgShowCmds.m_editLog->toPlainText();
    });
    sampler.start(0);
    m_page->SetDlgItemText(P::kEditUrl, "\\new\\page");
    m_page->ComboSetCurSel(P::kCboConn, 0);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_M2M"));
    // The order is the STARTCMD frame, one line per control, the URL sent with slashes, COMMITCMD,
    // and then the two dumps that reload the page.
    EXPECT_THAT(heard(),
        ElementsAre("%STARTCMD", "%HTTPURL/new/page", "%HTTPSIM13800000000", "%HTTPPOSTPWDpost-auth-77",
            "%HTTPGROUPpumps-north", "%HTTPCONNMODE0", "%M2MHTTPPOSEN1", "%COMMITCMD", "%DUMP_HTTP", "%DUMP_M2M"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditUrl) == "/new/page"; }));
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboConn), 0);
    sampler.stop();
    // An empty sample list would make the masking loop below pass without checking anything.
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains("post-auth-77")) << text.toStdString();
}
