// The GPRS data link page and its server channel editor: the settings' keys (the first
// key of a line acts) and the hour windows, the server keys for every channel row with
// short lines and rows that do not exist, the mode list both ways, the Save block (no
// channel in it), the script block with all six channels, the row delete, the editor's
// pre-fill, host cleaning, hex check and block, the passwords kept out of every display,
// and a full read, a save and an edit against the simulated device.
#include "pages/links/PageGPRS.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/Redact.h"
#include "link/RegSetting.h"
#include "link/SerialPort.h"
#include "pages/links/GprsSvrSetup.h"
#include "platform/ScriptedPrompts.h"
#include "ui/DataTipListCtrl.h"
#include "ui/ExEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using P = CPageGPRS;
using D = CGprsSvrSetup;

namespace
{

// Fixture over the GPRS page with scripted prompts. fill() routes a full set of settings answers
// through R1 and fillRow2() every server key of channel 2 through R2, so tests start from a page
// as a read would leave it.
struct GprsPage : pagetest::OnLink<CPageGPRS> {
    ScriptedPrompts prompts;
    QString text(int id) const { return page.GetDlgItemText(id); }
    QString cell(int row, int column) const { return page.m_listServers->GetItemText(row, column); }
    void fill()
    {
        // The two hour windows use a comma and a space between their hours; both forms are read.
        for (const char* line : { "$M2M_EN 1", "$M2M_APN internet", "$M2M_UID user", "$M2M_PWD apnpw",
                 "$M2M_DNS 192.0.2.53", "$M2M_QOS 2", "$M2M_CTO 30", "$M2M_FATO 120", "$M2M_GPRSFAILTO 300",
                 "$M2M_STATETO 15", "$M2M_GPRSSMSALARM 1", "$M2M_GPRSSNDALARM 0", "$M2M_GPRSCOUNTEREN 1",
                 "$M2M_GPRSTRANGE 1", "$M2M_GPRSTIME0 6,18", "$M2M_GPRSTIME1 20 23", "$M2M_MQTTKEP 60",
                 "$M2M_MQTTPUB 10", "$M2M_MQTTRET 1", "$M2M_MQTTSET 0", "$M2M_MQTTQOS 1" })
            page.OnRoute(RouteRow::R1, line, -1);
    }
    void fillRow2()
    {
        // The host's scheme and trailing space stay in the cell as received; the editor test
        // relies on that raw text.
        for (const char* line : { "$M2MD_SVR2 http://host.example/ ", "$M2MD_PT2 8080", "$M2MD_PRO2 1",
                 "$M2MD_MODE2 14", "$M2MD_IDLT2 0030", "$M2MD_REPT2 500", "$M2MD_HRTT2 60", "$M2MD_HTPCK2 AA 55",
                 "$M2MD_HTFMT2 0", "$M2MD_DTUPROTOCOL2 1", "$M2MD_COMM2 2", "$M2MD_RGPCK2 REG", "$M2MD_MQTTUSR2 mu",
                 "$M2MD_MQTTPWD2 mqttpw", "$M2MD_PEERID2 peer" })
            page.OnRoute(RouteRow::R2, line, -1);
    }
};

} // namespace

// ModeText and ModeFromText must invert each other for every mode, also when the mode text sits
// inside a longer text. Indices 21 and -1 have no text, and a text naming no mode gives -1.
TEST(GprsModes, EveryModeTextGivesItsNumber)
{
    for (int mode = 0; mode < P::kModeCount; ++mode) {
        const QString text = P::ModeText(mode);
        ASSERT_FALSE(text.isEmpty()) << mode;
        EXPECT_EQ(P::ModeFromText(text), mode) << text.toStdString();
        // found inside a longer text too
        EXPECT_EQ(P::ModeFromText("[" + text + "]"), mode) << text.toStdString();
    }
    EXPECT_EQ(P::ModeText(9), "9: Http Over Eth0");
    EXPECT_EQ(P::ModeText(20), "20: Onenet Over Mqtt GPRS");
    EXPECT_EQ(P::ModeText(21), "");
    EXPECT_EQ(P::ModeText(-1), "");
    EXPECT_EQ(P::ModeFromText("Recv"), -1);
    EXPECT_EQ(P::ModeFromText(""), -1);
}

// The hour lists hold 24 items and the QoS list 3; the range and session lists start unselected.
// The APN password echoes only while being edited.
TEST_F(GprsPage, CaptionsTableAndPasswordField)
{
    EXPECT_EQ(text(P::kGroup), "GPRS network");
    EXPECT_EQ(text(P::kLabelTcpFailTo), "TCP reconnect after (s)");
    EXPECT_EQ(text(P::kChkRetain), "Retain After Delivery");
    EXPECT_EQ(page.ComboGetCount(P::kCboQos), 3);
    EXPECT_EQ(page.ComboGetCount(P::kCboRange2End), 24);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange2End), -1);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboSession), -1);
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(P::kEditPwd)->echoMode(), QLineEdit::PasswordEchoOnEdit);
    ASSERT_EQ(page.m_listServers->GetColumnCount(), P::kColumnCount);
    // The channel rows exist from the start, before any read, each numbered in column 0.
    ASSERT_EQ(page.m_listServers->GetItemCount(), P::kRowCount);
    EXPECT_EQ(page.m_listServers->GetColumnHeading(14), "MQTT password");
    EXPECT_GE(page.m_listServers->GetColumnWidth(8), 180);
    EXPECT_GE(page.m_listServers->GetColumnWidth(4), 160);
    EXPECT_EQ(cell(5, 0), "5");
}

TEST_F(GprsPage, EachSettingKeyShowsInItsControl)
{
    fill();
    struct Case {
        int id;
        const char* shown; // a text, "1"/"0" for a box, the index for a combo
    };
    const Case cases[] = {
        { P::kChkGprsEn, "1" },
        { P::kEditApn, "internet" },
        { P::kEditUid, "user" },
        { P::kEditPwd, "apnpw" },
        { P::kEditDns, "192.0.2.53" },
        { P::kCboQos, "2" },
        { P::kEditConnTo, "30" },
        { P::kEditTcpFailTo, "120" },
        { P::kEditGprsFailTo, "300" },
        { P::kEditStateTo, "15" },
        { P::kChkSmsAlarm, "1" },
        { P::kChkSndAlarm, "0" },
        { P::kChkCounter, "1" },
        { P::kChkTimeEn, "1" },
        { P::kCboRange1Start, "6" },
        { P::kCboRange1End, "18" },
        { P::kCboRange2Start, "20" },
        { P::kCboRange2End, "23" },
        { P::kEditKeepAlive, "60" },
        { P::kEditPublishTo, "10" },
        { P::kChkRetain, "1" },
        { P::kCboSession, "0" },
        { P::kCboMqttQos, "1" },
    };
    // The control's type decides how it is read: a box by its check state, an edit by its text,
    // and anything else as a combo by its selected index.
    for (const Case& c : cases) {
        const QWidget* w = page.GetDlgItem(c.id);
        if (qobject_cast<const QCheckBox*>(w))
            EXPECT_EQ(page.IsDlgButtonChecked(c.id), QByteArray(c.shown).toInt()) << c.id;
        else if (qobject_cast<const QLineEdit*>(w))
            EXPECT_EQ(text(c.id), QString::fromLatin1(c.shown)) << c.id;
        else
            EXPECT_EQ(page.ComboGetCurSel(c.id), QByteArray(c.shown).toInt()) << c.id;
    }
}

TEST_F(GprsPage, KeyOrderAndShortLines)
{
    page.ParseLine("$M2M_EN 1");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkGprsEn), 1);
    // "$M2M_EN 0" is tested first
    page.ParseLine("$M2M_EN 1 $M2M_EN 0");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkGprsEn), 0);
    // the first key of the table acts: the hour window, not the APN
    page.ParseLine("$M2M_GPRSTIME0 8 18 $M2M_APN x");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1Start), 8);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1End), 18);
    EXPECT_EQ(text(P::kEditApn), "");
    // an hour without an item, a QoS beyond the list
    page.ParseLine("$M2M_GPRSTIME1 24,-1");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange2Start), -1);
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange2End), -1);
    // QoS 3 is past the three items and unselects the list.
    page.ParseLine("$M2M_QOS 3");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboQos), -1);
    // short lines give empty values; an "$NTP_" line changes nothing
    page.ParseLine("$M2M_APN");
    page.ParseLine("$M2M_GPRSTIME0 ");
    // An empty window value selects hour 0 for the start, not -1.
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1Start), 0);
    page.ParseLine("$M2M_GPRSCOUNTEREN");
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkCounter), 0);
    // The DNS edit is set by hand, so a stray write from the $NTP_ line would show.
    page.SetDlgItemText(P::kEditDns, "kept");
    page.ParseLine("$NTP_ZONE +8");
    EXPECT_EQ(text(P::kEditDns), "kept");
}

// The cases share one page and run in order, so later lines see earlier cells: a mode of 21 and a
// bare "$M2MD_SVR" leave what the lines before them wrote.
TEST_F(GprsPage, ServerKeysFillTheirChannelRow)
{
    struct Case {
        const char* line;
        int row;
        int column;
        const char* shown;
    };
    // The protocol cell shows Udp for 1 and Tcp for any other number, and the idle time loses its
    // leading zeros. The MQTT password cell only shows asterisks, while the value is kept apart.
    const Case cases[] = {
        { "$M2MD_SVR0 host a ", 0, P::kColHost, "host a " },
        { "$M2MD_PT1 5020", 1, P::kColPort, "5020" },
        { "$M2MD_PRO2 1", 2, P::kColProtocol, "Udp" },
        { "$M2MD_PRO2 0", 2, P::kColProtocol, "Tcp" },
        { "$M2MD_PRO2 7", 2, P::kColProtocol, "Tcp" },
        { "$M2MD_MODE3 5", 3, P::kColMode, "5: Http Over GPRS" },
        { "$M2MD_MODE3 21", 3, P::kColMode, "5: Http Over GPRS" },
        { "$M2MD_IDLT1 0030", 1, P::kColIdleTo, "30" },
        { "$M2MD_REPT4 500", 4, P::kColResponseTo, "500" },
        { "$M2MD_HRTT5 60", 5, P::kColHeartTo, "60" },
        { "$M2MD_HTPCK0 AA 55", 0, P::kColHeartPacket, "AA 55" },
        { "$M2MD_HTFMT1 0", 1, P::kColHeartFormat, "0" },
        { "$M2MD_DTUPROTOCOL2 1", 2, P::kColDtuFormat, "1" },
        { "$M2MD_COMM3 2", 3, P::kColDtuPort, "2" },
        { "$M2MD_RGPCK4 REG", 4, P::kColRegister, "REG" },
        { "$M2MD_MQTTUSR5 mu", 5, P::kColMqttUser, "mu" },
        { "$M2MD_MQTTPWD5 pw", 5, P::kColMqttPwd, "******" },
        { "$M2MD_PEERID0 peer", 0, P::kColPeerId, "peer" },
        // short lines: an empty value, or no row digit at all
        { "$M2MD_PT1", 1, P::kColPort, "" },
        { "$M2MD_SVR", 0, P::kColHost, "host a " },
        // rows that do not exist change nothing
        { "$M2MD_SVR8 other", 0, P::kColHost, "host a " },
        { "$M2MD_SVRx other", 0, P::kColHost, "host a " },
    };
    for (const Case& c : cases) {
        page.OnRoute(RouteRow::R2, c.line, -1);
        EXPECT_EQ(cell(c.row, c.column), QString::fromLatin1(c.shown)) << c.line;
    }
    // The real password is held per channel and read back through StoredPassword.
    EXPECT_EQ(page.StoredPassword(5), "pw");
    // nothing was written outside the six rows and sixteen columns
    EXPECT_EQ(page.m_listServers->GetItemCount(), P::kRowCount);
    EXPECT_EQ(page.m_listServers->GetColumnCount(), P::kColumnCount);
    // Each row's first cell still holds its own channel number.
    for (int r = 0; r < P::kRowCount; ++r)
        EXPECT_EQ(cell(r, 0), QString::number(r));
}

// Save sends only the settings, recorded in the golden file, then clears the form for the reload;
// the channel cells are untouched.
TEST_F(GprsPage, SaveSendsTheSettingsOnlyThenReloads)
{
    fill();
    fillRow2();
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageGPRS/save.txt"));
    EXPECT_EQ(text(P::kEditApn), "");
    EXPECT_EQ(page.ComboGetCurSel(P::kCboRange1Start), -1);
    EXPECT_EQ(page.IsDlgButtonChecked(P::kChkRetain), 0);
    // the table is kept
    EXPECT_EQ(cell(2, P::kColPort), "8080");

    // nothing read: unselected lists send -1, both counter lines the same value
    page.WriteSettings(0, nullptr);
    // WriteSettings on the cleared form: the two counter lines carry the same unchecked value, and
    // the unselected QoS list sends -1.
    EXPECT_EQ(link.sent.value(1), "%M2MMODEMCOUNTEREN0\r");
    EXPECT_EQ(link.sent.value(2), "%M2MGPRSCOUNTERASEN0\r");
    EXPECT_EQ(link.sent.value(8), "%M2MGPRSQOS-1\r");
}

// Building the script block sends nothing on the link; the golden file holds all six channels
// beside the settings.
TEST_F(GprsPage, ScriptBlockHasTheSettingsAndAllSixChannels)
{
    fill();
    fillRow2();
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageGPRS/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

TEST_F(GprsPage, DeleteSendsTheRowThenReloadsAndNeedsARow)
{
    fillRow2();
    // With no row selected, delete and edit return before any prompt or link call.
    page.m_listServers->SelectItem(-1);
    page.OnDeleteServer();
    page.OnEditServer();
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);

    page.m_listServers->SelectItem(4);
    // The row delete arrives as a posted command, so events are processed before the log is
    // checked.
    page.PostCommand(pagectl::kRowDelete);
    QApplication::processEvents();
    // The delete is one send for channel 4, then a second send asking for both dumps.
    EXPECT_THAT(link.takeLog(), ElementsAre("send 3000 %M2MSERVER4\\r", "send 3000 %DUMP_M2M\\r%DUMP_SYS\\r"));
    // the cells stay until the device answers
    EXPECT_EQ(cell(2, P::kColPort), "8080");
}

TEST(GprsEditor, HostCleaningAndHexCheck)
{
    const std::pair<const char*, const char*> hosts[] = {
        { "http://host.example/", "host.example" },
        { "host.example ", "host.example" },
        { "host.example /", "host.example " },
        { "host.example//", "host.example/" },
        { "a http://b http://c", "a b c" },
        { "HTTP://x", "HTTP://x" },
        { "", "" },
    };
    for (const auto& [typed, sent] : hosts)
        EXPECT_EQ(D::CleanHost(typed), sent) << typed;

    // IsHexPacket accepts an empty text and space-separated groups of one or two hex digits in
    // either case. A three-digit group, a non-hex letter, a tab or a 0x prefix fails.
    const std::pair<const char*, bool> packets[] = {
        { "", true },
        { "AA 55 0f", true },
        { " a b ", true },
        { "AA5", false },
        { "AG", false },
        { "AA\t55", false },
        { "0x12", false },
    };
    for (const auto& [packet, valid] : packets)
        EXPECT_EQ(D::IsHexPacket(packet), valid) << packet;
}

TEST_F(GprsPage, TheEditorOpensOnTheRowAndSendsTheChannelBlock)
{
    fillRow2();
    page.m_listServers->SelectItem(2);
    QStringList opened;
    // The handler records the pre-filled values before accepting. The check below compares them
    // with what fillRow2 routed, including the stored MQTT password instead of the asterisks the
    // cell shows.
    prompts.queueModal([&](CDialog& dialog) {
        auto& dlg = static_cast<D&>(dialog);
        opened << dlg.GetDlgItemText(D::kEditHost) << QString::number(dlg.ComboGetCurSel(D::kCboProtocol))
               << QString::number(dlg.ComboGetCurSel(D::kCboMode))
               << QString::number(dlg.IsDlgButtonChecked(D::kChkHex))
               << QString::number(dlg.ComboGetCurSel(D::kCboDtuPort))
               << QString::number(dlg.ComboGetCurSel(D::kCboDtuFormat)) << dlg.GetDlgItemText(D::kEditMqttPwd);
        EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(D::kEditMqttPwd)->echoMode(), QLineEdit::PasswordEchoOnEdit);
        EXPECT_EQ(dlg.ComboGetCount(D::kCboMode), P::kModeCount);
        EXPECT_EQ(dlg.ComboGetLBText(D::kCboMode, 20), "20: Onenet Over Mqtt GPRS");
        EXPECT_EQ(dlg.windowTitle(), "Server channel");
        dlg.OnOK();
    });
    // Posting kRowEdit runs the editor only when events are processed.
    page.PostCommand(pagectl::kRowEdit);
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList({ "http://host.example/ ", "1", "14", "1", "2", "1", "mqttpw" }));
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageGPRS/edit.txt"));
}

// Row 0 was never read, so its edits are empty, the mode list is unselected and the other lists
// sit at index 0. Accepting still sends sixteen lines, the fifth of them carrying -1.
TEST_F(GprsPage, ARowNeverReadOpensEmptyAndSendsNoMode)
{
    page.m_listServers->SelectItem(0);
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::kEditHost), "");
        EXPECT_EQ(dialog.ComboGetCurSel(D::kCboProtocol), 0);
        EXPECT_EQ(dialog.ComboGetCurSel(D::kCboMode), -1);
        EXPECT_EQ(dialog.ComboGetCurSel(D::kCboDtuPort), 0);
        EXPECT_EQ(dialog.ComboGetCurSel(D::kCboDtuFormat), 0);
        EXPECT_EQ(dialog.IsDlgButtonChecked(D::kChkHex), 0);
        dialog.OnOK();
    });
    page.OnEditServer();
    const QList<QByteArray> sent = link.sent;
    ASSERT_EQ(sent.size(), 16);
    EXPECT_EQ(sent[4], "%M2MDTSTP0=-1\r");
    EXPECT_EQ(sent[10], "%M2MHEARTFORMAT0=1\r");
}

// OK with an odd-length hex heartbeat shows one error box and leaves the dialog open, so the
// handler must cancel it; nothing reaches the link.
TEST_F(GprsPage, AnInvalidHexHeartbeatKeepsTheEditorOpenAndCancelSendsNothing)
{
    page.m_listServers->SelectItem(1);
    prompts.queueModal([](CDialog& dialog) {
        dialog.CheckDlgButton(D::kChkHex, 1);
        dialog.SetDlgItemText(D::kEditHeart, "AA 5");
        dialog.OnOK();
        EXPECT_NE(dialog.result(), IDOK);
        dialog.OnCancel();
    });
    page.OnEditServer();
    const QList<ScriptedPrompts::Call> boxes = prompts.callsOf(ScriptedPrompts::Kind::Message);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Invalid hex string");
    EXPECT_EQ(boxes[0].icon, Prompts::Icon::Error);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(GprsPage, TheDefaultButtonOffersTheUsersHostAndPort8082)
{
    // The configuration directory is pointed at a temporary one, so the stored default host starts
    // absent and the user's own settings are not touched; the old value is put back at the end.
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    page.m_listServers->SelectItem(3);
    // Each press opens the editor on row 3, sets the peer id, presses Default and records host,
    // port and peer id before cancelling.
    const auto pressDefault = [&](QStringList& seen) {
        prompts.queueModal([&](CDialog& dialog) {
            dialog.SetDlgItemText(D::kEditPeerId, "kept");
            dialog.OnCommand(D::kBtnDefault);
            seen << dialog.GetDlgItemText(D::kEditHost) << dialog.GetDlgItemText(D::kEditPort)
                 << dialog.GetDlgItemText(D::kEditPeerId);
            dialog.OnCancel();
        });
        page.OnEditServer();
    };
    // none built in
    QStringList unset;
    pressDefault(unset);
    EXPECT_EQ(unset, QStringList({ "", "8082", "kept" }));
    CRegSetting reg;
    // Once a host is stored under the default key, Default fills it in; the port is 8082 either
    // way, and the peer id survives.
    reg.SetStringValue("my.server.example", CRegSetting::kKeyPath, D::kDefaultHostValue);
    QStringList set;
    pressDefault(set);
    EXPECT_EQ(set, QStringList({ "my.server.example", "8082", "kept" }));
    // Both editors were cancelled, so nothing was sent.
    EXPECT_TRUE(link.log.isEmpty());
    if (previous.isNull())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", previous.constData(), 1);
}

// Channel 5's host "zz" is set so that the sort on the host column moves that row to the top.
TEST_F(GprsPage, ASortKeepsEachRowItsChannel)
{
    fillRow2();
    page.OnRoute(RouteRow::R2, "$M2MD_SVR5 zz", -1);
    ASSERT_TRUE(page.m_listServers->SortColumn(P::kColHost, false));
    // row 5 is shown first but is still channel 5
    EXPECT_EQ(page.m_listServers->verticalHeader()->logicalIndex(0), 5);
    // SelectItem takes the logical row, and the line sent names channel 5, so the sort changed
    // only the display order.
    page.m_listServers->SelectItem(5);
    prompts.queueModal([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::kEditHost), "zz");
        dialog.OnOK();
    });
    page.OnEditServer();
    EXPECT_EQ(link.sent.value(1), "%M2MDTSIP5=zz\r");
}

// Passwords must not appear in the table, its row tip or any redacted display text, while user
// names and channel numbers do.
TEST_F(GprsPage, NoPasswordShowsInTheClear)
{
    fillRow2();
    fill();
    // the table cell and its row tip
    EXPECT_EQ(cell(2, P::kColMqttPwd), "******");
    QString tip;
    // The tip is asked for with 2 + 1 to get row 2's text.
    ASSERT_TRUE(page.m_listServers->OnToolNeedText(2 + 1, tip));
    EXPECT_TRUE(tip.contains("mu"));
    EXPECT_FALSE(tip.contains("mqttpw"));
    // the last command, the progress popup and the command log show redacted copies
    EXPECT_EQ(RedactForDisplay("%M2MPWDapnpw\r"), "%M2MPWD******\r");
    EXPECT_EQ(RedactForDisplay("$M2M_PWD apnpw"), "$M2M_PWD ******");
    // the channel number stays readable, the password does not
    EXPECT_EQ(RedactForDisplay("%GMQTT_PWD2=mqttpw\r"), "%GMQTT_PWD2=******\r");
    EXPECT_EQ(RedactForDisplay("$M2MD_MQTTPWD2 mqttpw"), "$M2MD_MQTTPWD2 ******");
    EXPECT_EQ(RedactForDisplay("%GMQTT_USR2=mu\r"), "%GMQTT_USR2=mu\r");
}

namespace
{

// Waits for the full read: the APN and row 5's DTU port only come from the simulated device.
// TearDown unregisters the page after the base teardown, so later fixtures do not build it.
class GprsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageGPRS>(PageId::GPRS);
        startOnSim([this] {
            m_page = static_cast<CPageGPRS*>(m_dlg->Pages().Dialog(PageId::GPRS));
            return m_page && m_page->GetDlgItemText(P::kEditApn) == "internet.example"
                && m_page->m_listServers->GetItemText(5, P::kColDtuPort) == "2";
        });
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        PageRegistry::Unregister(PageId::GPRS);
    }
    CPageGPRS* m_page = nullptr;
};

} // namespace

TEST_F(GprsOnSim, TheFullReadFillsThePageAndSaveAndEditRoundTrip)
{
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditPwd), "apn-secret-9");
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboRange1End), 18);
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboMqttQos), 2);
    EXPECT_EQ(m_page->m_listServers->GetItemText(1, P::kColMode), "15: ZyrIO Over Mqtt GPRS");
    EXPECT_EQ(m_page->m_listServers->GetItemText(1, P::kColMqttPwd), "******");
    EXPECT_EQ(m_page->m_listServers->GetItemText(5, P::kColProtocol), "Udp");

    // Everything the tool displays, sampled on every turn of the event loop while the
    // save and the edit wait for their acknowledgements and the answers come back.
    QStringList shown;
    QTimer sampler;
    // A zero-interval timer fires on each pass of the event loop, recording the last command, the
    // progress text and the command log.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        shown << QString::fromLatin1(g_strLastCommand) << m_dlg->m_dlgProgress.m_ctlText->text()
              << m_dlg->m_dlgShowCmds.m_editLog->toPlainText();
    });
    sampler.start(0);

    m_page->SetDlgItemText(P::kEditApn, "apn.two");
    // one hour of a window: the save sets that field of the window's line
    m_page->ComboSetCurSel(P::kCboRange1End, 20);
    m_page->OnSave();
    ASSERT_TRUE(hears("%DUMP_SYS"));
    const QList<QByteArray> saved = heard();
    // The save is 28 lines; the tenth sets the APN.
    ASSERT_EQ(saved.size(), 28);
    EXPECT_EQ(saved[9], "%M2MAPNapn.two");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditApn) == "apn.two"; }));
    EXPECT_EQ(m_page->ComboGetCurSel(P::kCboRange1End), 20);
    // The device's stored window line gets the new end hour beside the start it already had.
    EXPECT_EQ(m_device->storedLine("$M2M_GPRSTIME0"), "$M2M_GPRSTIME0 6,20");

    // The edit sends a host with a scheme, a new password and mode 20. The cell comes back cleaned
    // after the reload, and the peer id keeps the device's value.
    m_prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(D::kEditHost, "http://new.example/");
        dialog.SetDlgItemText(D::kEditMqttPwd, "n3w");
        dialog.ComboSetCurSel(D::kCboMode, 20);
        dialog.OnOK();
    });
    m_page->m_listServers->SelectItem(1);
    m_page->OnEditServer();
    ASSERT_TRUE(hears("%DUMP_SYS"));
    EXPECT_TRUE(
        pagetest::pumpUntil([&] { return m_page->m_listServers->GetItemText(1, P::kColHost) == "new.example"; }));
    EXPECT_EQ(m_page->m_listServers->GetItemText(1, P::kColMode), "20: Onenet Over Mqtt GPRS");
    EXPECT_EQ(m_page->StoredPassword(1), "n3w");
    EXPECT_EQ(m_page->m_listServers->GetItemText(1, P::kColPeerId), "rtu-0001");

    sampler.stop();
    // A non-empty sample list proves the timer ran; after that, no sample may hold any of the
    // three passwords.
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& text : shown) {
        for (const char* secret : { "apn-secret-9", "mqtt-secret-1", "n3w" })
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }
}
