// The modem options page: the answers (first key found wins), the Save block with the
// SMS mode only for its two items and -1 for no work mode, the reload that waits, the
// timer and the click that enable the LBS timer box, the script block; the PIN and PUK
// masked on screen and in every display of a line, and sent and scripted as typed.
#include "pages/basic/PageModem.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/Redact.h"
#include "link/SerialPort.h"
#include "ui/ExEdit.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageModem;

namespace
{

struct ModemPage : pagetest::OnLink<CPageModem> {
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    QString text(int id) const { return page.GetDlgItemText(id); }
    int sel(int id) const { return page.ComboGetCurSel(id); }
};

} // namespace

TEST_F(ModemPage, EachAnswerShowsInItsControl)
{
    struct Case {
        const char* line;
        int id;
        const char* shown; // a text, a selection index, or "1"/"0" for a box
    };
    const Case cases[] = {
        { "$MODEMSMODE 1", P::kComboSmsMode, "1" },
        { "$MODEMSMODE 7", P::kComboSmsMode, "-1" },
        { "$MODEMSMODE 0", P::kComboSmsMode, "0" },
        { "$PINC 7391", P::kEditPin, "7391" },
        { "$GSMBAND 5", P::kComboGsmBand, "5" },
        { "$MODEM_WORKMODE 1", P::kComboWorkMode, "1" },
        { "$MODEM_POWSAVE 1", P::kChkSavePower, "1" },
        { "$MODEM_POWSAVE 0", P::kChkSavePower, "0" },
        { "$MODEMNORST 1", P::kChkNoRst, "1" },
        { "$MODEMNOSMS 1", P::kChkNoSms, "1" },
        { "$MODEMNOSMS 2", P::kChkNoSms, "0" },
        { "$PUKC 55228844", P::kEditPuk, "55228844" },
        { "$SMSC +8613800755500", P::kEditSmsc, "+8613800755500" },
        { "$M2M_LBSEN 1", P::kChkLbsEn, "1" },
        { "$M2M_GPRSLBSTIMER 1", P::kChkLbsTimer, "1" },
        { "$ATA 1", P::kChkAta, "1" },
        { "$MODEM_DTMFPWD 1", P::kChkDtmfPwd, "1" },
        { "$ANONYMOUSCTRL 1", P::kChkAnonymousCtrl, "1" },
        { "$MODEMSMSQOS 1", P::kChkSmsQos, "1" },
        // short lines
        { "$PINC", P::kEditPin, "" },
        { "$MODEMSMSQOS ", P::kChkSmsQos, "0" },
        { "$MODEMSMODE ", P::kComboSmsMode, "0" },
        // the first key found wins
        { "$PINC 1 $ATA 0", P::kEditPin, "1 $ATA 0" },
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        const QByteArray shown(c.shown);
        QWidget* w = page.GetDlgItem(c.id);
        if (qobject_cast<QCheckBox*>(w))
            EXPECT_EQ(checked(c.id), shown == "1") << c.line;
        else if (qobject_cast<QLineEdit*>(w))
            EXPECT_EQ(text(c.id), QString::fromLatin1(shown)) << c.line;
        else
            EXPECT_EQ(sel(c.id), shown.toInt()) << c.line;
    }
    EXPECT_TRUE(checked(P::kChkAta));
}

// The recording link gives no answers, so the reload after the save is only seen through its
// effect: it clears the controls. That is why the SMS mode reads -1 and the PIN and service-centre
// texts are empty.
TEST_F(ModemPage, SaveSendsTheBlockAtItsWaitsThenTheReloadWaitsToo)
{
    for (const char* line : { "$MODEMSMODE 1", "$MODEM_WORKMODE 0", "$PINC 7391", "$PUKC 55228844", "$ATA 1",
             "$M2M_LBSEN 1", "$GSMBAND 2", "$SMSC +86138" })
        page.ParseLine(line);
    page.OnSave();
    // The link log is joined one entry per line with a closing newline before it is compared, so
    // the golden file holds every write of the save and of its reload in order.
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageModem/save.txt"));
    EXPECT_EQ(sel(P::kComboSmsMode), -1);
    EXPECT_EQ(text(P::kEditPin), "");
    EXPECT_EQ(text(P::kEditSmsc), "");
}

// No answer has been parsed, so nothing is selected and nothing is typed. Entry 1 carries the work
// mode as -1 and entry 6 the PIN line with an empty value. Entries come to 14 in all, and none
// names the SMS mode.
TEST_F(ModemPage, NoSmsModeSendsNoModeLineAndNoWorkModeSendsMinusOne)
{
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(1), "%MODEMQUICKMD-1\r");
    EXPECT_EQ(link.sent.value(6), "%PIN\r");
    EXPECT_EQ(link.sent.size(), 14);
    EXPECT_FALSE(link.sent.join().contains("MODEMSMSMD"));
}

// The timer box's enabled state follows the LBS box in two ways. A click enables it at once,
// through the box's own signal. A parsed answer only changes the check, and the enable state
// catches up on the next kTimerLbs tick.
TEST_F(ModemPage, TheLbsBoxEnablesTheTimerBoxOnClickAndOnTheTimer)
{
    page.OnTimer(P::kTimerLbs);
    EXPECT_FALSE(page.IsDlgItemEnabled(P::kChkLbsTimer));
    // a click by the user, at once
    page.GetDlgItemAs<QCheckBox>(P::kChkLbsEn)->click();
    EXPECT_TRUE(page.IsDlgItemEnabled(P::kChkLbsTimer));
    // a device answer: at the next tick
    page.ParseLine("$M2M_LBSEN 0");
    // Still enabled: the parsed "$M2M_LBSEN 0" unchecked the LBS box but did not touch the timer
    // box.
    EXPECT_TRUE(page.IsDlgItemEnabled(P::kChkLbsTimer));
    page.ParseLine("$M2M_GPRSLBSTIMER 1");
    page.OnTimer(P::kTimerLbs);
    EXPECT_FALSE(page.IsDlgItemEnabled(P::kChkLbsTimer));
    // WriteSettings reads the check, not the enabled state, so entry 9 still carries the timer
    // box's 1 while it is greyed out.
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(9), "%M2MMODEMLBSTIMER1\r") << "a disabled box is still sent";
}

// Masking is checked in three places. The line edits echo only while edited. RedactForDisplay
// drops the digits from both the outgoing command form and the answer form. WriteSettings still
// sends the digits unchanged in entries 6 and 7.
TEST_F(ModemPage, PinAndPukAreMaskedOnScreenAndInDisplaysButNotOnTheWire)
{
    auto* pin = page.GetDlgItemAs<QLineEdit>(P::kEditPin);
    auto* puk = page.GetDlgItemAs<QLineEdit>(P::kEditPuk);
    EXPECT_EQ(pin->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_EQ(puk->echoMode(), QLineEdit::PasswordEchoOnEdit);
    for (const char* line : { "%PIN7391\r", "%PUK55228844\r", "$PINC 7391", "$PUKC 55228844" }) {
        EXPECT_FALSE(RedactForDisplay(line).contains("7391")) << line;
        EXPECT_FALSE(RedactForDisplay(line).contains("55228844")) << line;
    }
    page.ParseLine("$PINC 7391");
    page.ParseLine("$PUKC 55228844");
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(6), "%PIN7391\r");
    EXPECT_EQ(link.sent.value(7), "%PUK55228844\r");
}

// scriptOf builds the script block without touching the link, so the PIN appears as typed while
// the log stays empty.
TEST_F(ModemPage, ScriptBlockCarriesPinAndPukAsTypedInAnOwnerOnlyFile)
{
    for (const char* line :
        { "$MODEMSMODE 0", "$MODEM_WORKMODE 1", "$PINC 7391", "$PUKC 55228844", "$MODEMNORST 1", "$MODEMSMSQOS 1" })
        page.ParseLine(line);
    const QByteArray script = pagetest::scriptOf(page);
    EXPECT_TRUE(testkit::matchesGolden(script, "pages/CPageModem/script.txt"));
    EXPECT_TRUE(script.contains("%PIN7391\r"));
    EXPECT_TRUE(link.log.isEmpty());

    // QTemporaryDir removes the folder and the exported file when it goes out of scope at the end
    // of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    CStdioFile file;
    ASSERT_TRUE(file.Open(path, CStdioFile::Mode::Write));
    page.ExportScript(file);
    // The permissions are read only after Commit, so the check covers the file as finally written.
    ASSERT_TRUE(file.Commit());
    // Masking with the four group and other bits must leave an empty set: only the owner may read
    // or write the exported script.
    EXPECT_EQ(QFile::permissions(path)
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());
}

namespace
{

// Runs the modem page inside the main window against the simulated device. SetUp waits until the
// page exists and its PUK field shows the device's stored PUK, which means the first full read has
// landed.
class ModemOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // The page must be registered before startOnSim builds the window, or Pages().Dialog would
        // find no modem page.
        PageRegistry::Register<CPageModem>(PageId::Modem);
        startOnSim([this] {
            m_page = static_cast<CPageModem*>(m_dlg->Pages().Dialog(PageId::Modem));
            return m_page && m_page->GetDlgItemText(P::kEditPuk) == "55228844";
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageModem* m_page = nullptr;
};

} // namespace

// The SMS mode and the LBS timer box must show the device's stored values. The test then types a
// new PIN and PUK, picks work mode 1, saves, and waits for the reload to bring the new PUK back.
TEST_F(ModemOnSim, ASaveRoundTripsAndNoDisplayShowsThePinOrPuk)
{
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboSmsMode), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkLbsTimer), 1);
    m_page->SetDlgItemText(P::kEditPin, "8642");
    m_page->SetDlgItemText(P::kEditPuk, "97531864");
    m_page->ComboSetCurSel(P::kComboWorkMode, 1);

    // Everything the tool displays, sampled on every turn of the event loop while the
    // save waits for its acknowledgements.
    QStringList shown;
    // A zero-interval QTimer fires on each pass of the event loop. It samples the last command,
    // the progress text and the command log for as long as the save and its reload are running.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        shown << QString::fromLatin1(g_strLastCommand) << m_dlg->m_dlgProgress.m_ctlText->text()
              << m_dlg->m_dlgShowCmds.m_editLog->toPlainText();
    });
    sampler.start(0);
    m_page->OnSave();
    // hears() waits for the dump request that closes the save, before the wait for the reload's
    // answers begins.
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditPuk) == "97531864"; }));
    sampler.stop();
    // An empty sample list would let the loop below pass without checking anything.
    ASSERT_FALSE(shown.isEmpty());
    // No sample may hold the old PIN or the new PIN and PUK. The device, by contrast, stores the
    // PIN as typed.
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains("8642")) << text.toStdString();
        EXPECT_FALSE(text.contains("97531864")) << text.toStdString();
        EXPECT_FALSE(text.contains("7391")) << text.toStdString();
    }
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboWorkMode), 1);
    EXPECT_EQ(m_device->storedLine("$PINC"), "$PINC 8642");
}

// While another DeviceTransaction holds the link, both the save and the reload are refused. That
// gives two refusals, nothing logged, and the PIN left as parsed.
TEST_F(ModemPage, SaveAndReloadWhileAnotherOperationHoldsTheDeviceSendNothing)
{
    page.ParseLine("$PINC 7391");
    {
        DeviceTransaction other(&link);
        ASSERT_TRUE(other);
        page.OnSave();
        page.Reload();
    }
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(link.refused, 2);
    EXPECT_EQ(page.GetDlgItemText(P::kEditPin), "7391") << "a refused reload blanks nothing";
    // a save's own reload joins its operation
    page.OnSave();
    EXPECT_EQ(link.sent.last(), "%DUMP_SYS\r%DUMP_M2M\r");
    EXPECT_FALSE(link.InTransaction());
}
