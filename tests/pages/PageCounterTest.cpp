// The pulse counters page: the "$COUNTER_" sub-keys with their digit and value
// positions, Save's thirteen unframed lines with their number conversions (the unit
// values the same under a German locale), the reload that keeps the live counts; and a
// save that round-trips through the simulated device.
#include "pages/io/PageCounter.h"

#include "PageTest.h"
#include "SimWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QValidator>
#include <clocale>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageCounter;

namespace
{

// Fixture for the counter page. fill() loads both counters with a mix of values: a plain number, a
// letter, an empty field, a leading blank with a suffix, a negative, and a number too long for an
// int. The golden save file fixes how each of them is converted.
struct CounterPage : pagetest::OnLink<CPageCounter> {
    QString text(int id) { return page.GetDlgItemText(id); }
    void fill()
    {
        const std::pair<int, const char*> values[] = { { P::kEditCountTime0, "60" }, { P::kEditCountTime1, "x" },
            { P::kEditUnit0, "2.5" }, { P::kEditUnit1, "" }, { P::kEditUpload0, " 30min" }, { P::kEditUpload1, "-5" },
            { P::kEditHour0, "8" }, { P::kEditHour1, "99999999999" }, { P::kEditMinute0, "15" },
            { P::kEditMinute1, "" }, { P::kEditThreshold0, "100" }, { P::kEditThreshold1, "250" } };
        for (const auto& [id, value] : values)
            page.SetDlgItemText(id, QString::fromLatin1(value));
        // The auto-upload box is hidden but still ticked here, because Save sends its state.
        page.CheckDlgButton(P::kChkAutoUpload, 1);
    }
};

} // namespace

// Captions, the hidden auto-upload box, the read-only live count, and the digit filter on the
// period edits.
TEST_F(CounterPage, CaptionsAndTheHiddenBox)
{
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(P::kGroup)->title(), "Counters");
    EXPECT_EQ(text(P::kLabelUnit1), "Counter 1 unit value");
    EXPECT_EQ(text(P::kBtnSave), "Save");
    EXPECT_FALSE(page.IsDlgItemVisible(P::kChkAutoUpload));
    EXPECT_TRUE(page.GetDlgItem(P::kEditLive0)->property("readOnly").toBool());
    // the detection periods take digits only
    const QValidator* digits = page.GetDlgItemAs<QLineEdit>(P::kEditCountTime1)->validator();
    ASSERT_NE(digits, nullptr);
    QString typed = QStringLiteral("6a0");
    int at = 0;
    // The validator rejects any letter among the digits, and "6a0" is rejected as a whole.
    EXPECT_EQ(digits->validate(typed, at), QValidator::Invalid);
}

TEST_F(CounterPage, SubKeysFillTheirCounterEdit)
{
    struct Case {
        const char* text;
        int edit;
        const char* shown;
    };
    // The device's form: the sub-key, the counter digit, one separator and the value.
    const Case cases[] = {
        { "CT1 120", P::kEditCountTime1, "120" }, { "CT0 60", P::kEditCountTime0, "60" },
        { "UN0 0.50", P::kEditUnit0, "0.50" }, { "UT1 45", P::kEditUpload1, "45" }, { "RPH1 20", P::kEditHour1, "20" },
        { "RPM0 30", P::kEditMinute0, "30" }, { "RPM1 45", P::kEditMinute1, "45" },
        { "VA0 1234", P::kEditLive0, "1234" }, { "UST1 9 9", P::kEditThreshold1, "9 9" }, // the value runs to the end
        { "UST0,7", P::kEditThreshold0, "7" }, // any separator
        { "CT0", P::kEditCountTime0, "" }, // short: an empty value
    };
    // OnRoute with C51 gives the page the text that follows the "$COUNTER_" key.
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::C51, c.text, -1);
        EXPECT_EQ(text(c.edit), c.shown) << c.text;
    }
    // other counters, a blank before the digit, short texts and unknown sub-keys change
    // nothing
    QStringList before;
    // Snapshot of edits from both counters, covering the sub-keys the rejected texts would reach.
    const int edits[] = { P::kEditCountTime0, P::kEditCountTime1, P::kEditUnit0, P::kEditUpload1, P::kEditHour1,
        P::kEditLive0, P::kEditThreshold1 };
    for (int id : edits)
        before << text(id);
    // These are rejected: counter 2, a blank before the digit, keys with no digit, an unknown key,
    // and an empty text.
    for (const char* t : { "CT2 5", "RPH2 5", "CT 1 77", "RPH 0 8", "VA 0 1", "UN", "RP", "XX0 1", "" })
        page.ParseCounterKey(t);
    QStringList after;
    for (int id : edits)
        after << text(id);
    EXPECT_EQ(after, before);

    struct Switch {
        const char* text;
        int checked;
    };
    // The value is read from one character after "AT". So "AT:1" ticks the box, and "AT: 1" reads
    // a blank and leaves it unticked. The second "AT 1" ticks the box again, so the bare "AT"
    // really unticks it.
    const Switch switches[]
        = { { "AT 1", 1 }, { "AT 0", 0 }, { "AT:1", 1 }, { "AT: 1", 0 }, { "AT 1", 1 }, { "AT", 0 } };
    for (const Switch& s : switches) {
        page.ParseCounterKey(s.text);
        EXPECT_EQ(page.IsDlgButtonChecked(P::kChkAutoUpload), s.checked) << s.text;
    }
}

// Save sends 13 unframed lines, compared with a golden file. The reload clears every setting but
// keeps the live count of 77 parsed before the save.
TEST_F(CounterPage, SaveSendsThirteenLinesThenReloadsKeepingTheLiveCounts)
{
    fill();
    page.ParseCounterKey("VA1 77");
    page.GetDlgItemAs<QAbstractButton>(P::kBtnSave)->click();
    QApplication::processEvents();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageCounter/save.txt"));
    for (int id : { P::kEditCountTime0, P::kEditUnit0, P::kEditMinute0, P::kEditThreshold1 })
        EXPECT_EQ(text(id), "") << id;
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkAutoUpload), 0);
    EXPECT_EQ(text(P::kEditLive1), "77");

    // with nothing filled: zeros, and 0.00 for the unit values
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(3), "%IOCU0,0.00\r");
    EXPECT_EQ(link.sent.value(9), "%IOCRPM0,0\r");
}

// A German locale writes 2,50 through printf; the device would read two fields.
TEST_F(CounterPage, UnitValuesReadTheSameInAGermanLocale)
{
    // Builds a German locale in a temporary directory with localedef and points LOCPATH at it.
    // Both the C numeric locale and Qt's default locale are switched. german is true only if the
    // build and setlocale both succeed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int rc = QProcess::execute(QStringLiteral("localedef"),
        { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
            dir.filePath(QStringLiteral("de_DE.UTF-8")) });
    const QByteArray oldPath = qgetenv("LOCPATH");
    setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
    const std::string oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    const bool german = rc == 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QLocale oldDefault;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    page.SetDlgItemText(P::kEditUnit0, QStringLiteral("2.5"));
    page.SetDlgItemText(P::kEditUnit1, QStringLiteral("1,5"));
    // "2.5" is still sent with a point, never as "2,50". That matters because the device splits
    // its fields on commas.
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.value(3), "%IOCU0,2.50\r");
    EXPECT_EQ(link.sent.value(4), "%IOCU1,1.00\r"); // the comma ends the number

    // Locale and environment are restored before the possible skip, so later tests run under the
    // old settings.
    QLocale::setDefault(oldDefault);
    std::setlocale(LC_NUMERIC, oldLocale.c_str());
    if (oldPath.isNull())
        unsetenv("LOCPATH");
    else
        setenv("LOCPATH", oldPath.constData(), 1);
    // The skip comes after the checks, so without a German locale they still ran under the C
    // locale.
    if (!german)
        GTEST_SKIP() << "no German locale can be made here; checked under the C locale only";
}

// The answer callback runs for each sent line. On the first line it starts a second save, which
// the link refuses. Only the outer save's 13 lines go out.
TEST_F(CounterPage, ASecondSaveDuringAWaitIsRefused)
{
    int nested = 0;
    link.answer = [&](QByteArrayView) {
        if (nested++ == 0)
            page.WriteSettings(0, nullptr);
        return AckResult::CmdOk;
    };
    page.WriteSettings(0, nullptr);
    EXPECT_EQ(link.sent.size(), 13);
    EXPECT_EQ(link.refused, 1);
}

namespace
{

// The wait only needs the page to exist. A full read does not ask for the counters.
class CounterOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageCounter>(PageId::Counter);
        startOnSim([this] {
            m_page = static_cast<CPageCounter*>(m_dlg->Pages().Dialog(PageId::Counter));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageCounter* m_page = nullptr;
};

} // namespace

TEST_F(CounterOnSim, ASaveRoundTrips)
{
    // nothing asks for the counters in a full read: the page's own reload does
    m_page->Reload();
    // Pumps events until the reload's answers reach the last threshold field.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditThreshold1) == "250"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUnit1), "2.25");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditLive0), "1234");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditMinute1), "45");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkAutoUpload), 1);

    m_page->SetDlgItemText(P::kEditUnit0, QStringLiteral("1.5"));
    m_page->SetDlgItemText(P::kEditHour1, QStringLiteral("6"));
    m_page->SetDlgItemText(P::kEditMinute1, QStringLiteral("5"));
    m_page->CheckDlgButton(P::kChkAutoUpload, 0);
    // Drains the lines heard so far, so the count below covers only the save.
    heard();
    m_page->PostCommand(P::kBtnSave);
    ASSERT_TRUE(hears("%DUMP_COUNTER"));
    const QList<QByteArray> sent = heard();
    // 13 setting lines plus the closing "%DUMP_COUNTER" request.
    ASSERT_EQ(sent.size(), 14);
    // The unticked box goes out as "=0", and the edited "1.5" goes out as "1.50".
    EXPECT_EQ(sent[2], "%IOCNAT=0");
    EXPECT_EQ(sent[3], "%IOCU0,1.50");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditHour1) == "6"; }));
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditUnit0), "1.50");
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditMinute1), "5");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkAutoUpload), 0);
    // The live count is not part of the save, so it keeps its value.
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditLive0), "1234");
}
