// The order in which a received line is handled, and where the routing tables send it,
// with every page a recording page. Lines are handed to the receive path directly.
#include "DeviceWindow.h"
#include "NoiseLines.h"
#include "RecordingPages.h"
#include "app/RoutingTables.h"

#include <QCheckBox>
#include <QLabel>
#include <cstdint>

namespace
{

using apptest::DeviceWindowTest;
using apptest::HookLog;
using apptest::RecordingPages;

class DispatchTest : public DeviceWindowTest
{
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        m_pages = std::make_unique<RecordingPages>();
        start(true);
        settle(20);
        // Texts a language file would give.
        m_dlg->m_strPoweruping = QStringLiteral("POWERUPING");
        m_dlg->m_strStarting = QStringLiteral("STARTING");
        m_dlg->m_strReloadOk = QStringLiteral("RELOAD_OK");
        m_dlg->m_strLoginOk = QStringLiteral("LOGIN_OK");
        g_strPwdFail = QStringLiteral("PWD_FAIL");
        HookLog().clear();
    }
    void TearDown() override
    {
        DeviceWindowTest::TearDown();
        m_pages.reset();
    }

    void receive(const QByteArray& bytes) { m_dlg->OnCommData(bytes.constData(), int(bytes.size())); }
    // The hooks one line reaches, parsers left out.
    QStringList routed(const QByteArray& line)
    {
        HookLog().clear();
        receive(line + "\r\n");
        QStringList calls;
        for (const QString& call : HookLog()) {
            if (!call.contains(QStringLiteral(" parse ")) || call.startsWith(QStringLiteral("52 ")))
                calls.append(call);
        }
        return calls;
    }
    int check(PageId page, int id) const { return m_dlg->Pages().Dialog(page)->IsDlgButtonChecked(id); }
    QString text(PageId page, int id) const { return m_dlg->Pages().Dialog(page)->GetDlgItemText(id); }

    std::unique_ptr<RecordingPages> m_pages;
};

TEST_F(DispatchTest, WaitingModuleEndsOnTheStartingText)
{
    m_dlg->SetDlgItemText(CVarnexDlg::kModeText, QStringLiteral("old mode"));
    receive("Waiting module...\r");
    EXPECT_EQ(m_dlg->m_stcStatus->text(), QStringLiteral("STARTING"));
    EXPECT_EQ(m_dlg->m_stcMode->text(), QString());
    receive("Detecting cmos camera\r");
    EXPECT_EQ(m_dlg->m_stcStatus->text(), m_dlg->m_strInitCamera);
}

TEST_F(DispatchTest, UploadMarkersTakeTheFirstMatchOnly)
{
    struct Case {
        const char* line;
        int recv, cmdErr, upload, connected, acked;
    };
    const Case cases[] = {
        { "+RECV: 12 CMD ERR", 1, 0, 0, 0, 1 },
        { "CMD ERR phone saved $CONNECTED", 0, 1, 0, 0, 1 },
        { "FILEUPL OK $CONNECTED", 0, 0, 1, 0, 0 },
        { "phone saved", 0, 0, 1, 0, 0 },
        { "$CONNECTED 1", 0, 0, 0, 1, 0 },
        { "Please wait", 0, 0, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_dlg->m_bRecvOk = m_dlg->m_bCmdErr = m_dlg->m_bUploadOk = m_dlg->m_bConnected = m_dlg->m_bAcked = 0;
        receive(QByteArray(c.line) + "\n");
        EXPECT_EQ(m_dlg->m_bRecvOk, c.recv);
        EXPECT_EQ(m_dlg->m_bCmdErr, c.cmdErr);
        EXPECT_EQ(m_dlg->m_bUploadOk, c.upload);
        EXPECT_EQ(m_dlg->m_bConnected, c.connected);
        EXPECT_EQ(m_dlg->m_bAcked, c.acked);
    }
}

TEST_F(DispatchTest, IdentityFieldsComeFromTheirOffsetsEvenInGbk)
{
    receive("** Version: V7.3.0\r** Charset: GBK\r** Board: GWX-1\r");
    // "产品版本号Ver " and " 产品型号" as the device sends them.
    receive("**\xB2\xFA\xC6\xB7\xB0\xE6\xB1\xBE\xBA\xC5Ver 9.1\r");
    receive("** \xB2\xFA\xC6\xB7\xD0\xCD\xBA\xC5  : GWX7300\r");
    receive(" Board: \r"); // shorter than its offset
    EXPECT_EQ(m_dlg->GetDlgItemText(CVarnexDlg::kVersion), QStringLiteral("9.1"));
    EXPECT_EQ(m_dlg->GetDlgItemText(CVarnexDlg::kCharset), QStringLiteral("GBK"));
    EXPECT_EQ(m_dlg->GetDlgItemText(CVarnexDlg::kBoard), QString());
    EXPECT_EQ(m_dlg->GetDlgItemText(CVarnexDlg::kProduct), QStringLiteral("GWX7300"));
    receive("xx Product: P\r");
    EXPECT_EQ(m_dlg->GetDlgItemText(CVarnexDlg::kProduct), QStringLiteral("GWX7300"));
}

TEST_F(DispatchTest, LoginLinesEndOfReadAndEvents)
{
    receive("Login Failed\r");
    EXPECT_EQ(m_dlg->m_stcStatus->text(), QStringLiteral("PWD_FAIL"));
    EXPECT_EQ(m_dlg->m_nLoginRetry, 0); // the retry is posted: it runs after the chunk
    settle(20);
    EXPECT_EQ(m_dlg->m_nLoginRetry, 1);

    receive("DUMPR END\r");
    EXPECT_EQ(m_dlg->m_bLoggedIn, 1);
    EXPECT_EQ(m_dlg->m_stcStatus->text(), QStringLiteral("RELOAD_OK"));
    receive("Login Failed\r");
    EXPECT_EQ(m_dlg->m_bLoggedIn, 0);

    receive("Login Success\r");
    EXPECT_EQ(m_dlg->m_nLoginRetry, 0);
    EXPECT_EQ(m_dlg->m_stcStatus->text(), QStringLiteral("LOGIN_OK"));
    HookLog().clear();
    settle(20); // the posted full read clears the pages (a closed port: the second time)
    EXPECT_EQ(HookLog().count(QStringLiteral("1 reset")), 1);
    EXPECT_EQ(m_beeps, 4);

    EXPECT_EQ(routed("$RTU:\"0\",\"DIN ALARM\""), QStringList { "26 event $RTU:\"0\",\"DIN ALARM\"" });
}

TEST_F(DispatchTest, TheParsersSeeEveryLineInTheirOrder)
{
    receive("anything\n");
    QStringList expected;
    for (PageId id : pagetables::kParserOrder)
        expected.append(QStringLiteral("%1 parse anything").arg(int(id)));
    EXPECT_EQ(HookLog(), expected);
}

TEST_F(DispatchTest, RoutingRowsTakeTheirValuesAndEndTheChain)
{
    struct Case {
        const char* line;
        QStringList calls;
    };
    const Case cases[] = {
        // Http sees a "$M2M_HTTP_" line three times; Wfi parses every "$M2M_" line.
        { "$M2M_HTTP_URL x",
            { "28 R1 [$M2M_HTTP_URL x] -1", "48 R1 [$M2M_HTTP_URL x] -1", "48 R4 [$M2M_HTTP_URL x] -1",
                "52 parse $M2M_HTTP_URL x", "48 C2 [$M2M_HTTP_URL x] -1" } },
        { "$WIFI_AP0,ssid,key", { "52 R7 [0,ssid,key] -1" } },
        { "$NTP_ZONE 8", { "28 R1 [$NTP_ZONE 8] -1", "48 R1 [$NTP_ZONE 8] -1" } },
        { "$PRIODINRING 0000001F", { "23 R6 [ 0000001F] -1" } },
        // "$CSQLOW" holds "$CS" without a row digit: not a phone, and the chain goes on.
        { "$CSQLOW 1", {} },
        { "$CS3 +8613800000003", { "1 C29 [+8613800000003] 3" } },
        { "$CSNAME2 Bob", { "1 C33 [Bob] 2" } },
        { "$CSNAME", { "1 C33 [] -48" } },
        { "$SOS1 112", { "18 C28 [112] 1" } },
        { "$SOSALARMSMS 1", {} },
        { "$EM1 a@b.c", { "2 C36 [a@b.c] 1" } },
        { "$IBUZ 1", { "29 C8 [$IBUZ 1] -1" } },
        { "$SMSC +8613", { "6 C52 [C +8613] -1", "10 C52 [C +8613] -1", "14 C52 [C +8613] -1" } },
        { "$DINAME1 Door", { "30 C9 [1 Door] -1", "57 C9 [1 Door] -1" } },
        { "$DINCTVALV", { "47 C15 [] -1" } },
        // A line with two keys goes to the first row of the chain only.
        { "$TIMER1 $TDATE2", { "11 C67 [1 $TDATE2] -1" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(routed(c.line), c.calls) << c.line;
}

TEST_F(DispatchTest, ControlRowsSetThePagesControls)
{
    routed("$DINSMS_MEMO 1");
    EXPECT_EQ(check(PageId::DinAlarm, 1312), 1);
    routed("$DINSMS_MEMO 0");
    EXPECT_EQ(check(PageId::DinAlarm, 1312), 0);
    routed("$DINSMS_MEMO"); // too short: the missing byte is not "1"
    EXPECT_EQ(check(PageId::DinAlarm, 1312), 0);

    routed("$SYSPWDBIND 1");
    EXPECT_EQ(check(PageId::Server, 1789), 1);
    routed("$L1DEF 1");
    EXPECT_EQ(check(PageId::GPIO, 1103), 1);
    EXPECT_EQ(check(PageId::DinSetup, 1768), 1);
    routed("$IOHT 15");
    EXPECT_EQ(text(PageId::GPIO, 1317), QStringLiteral("15"));
    EXPECT_EQ(text(PageId::DinSetup, 1770), QStringLiteral("15"));
    routed("IMEI: 861234567890123");
    EXPECT_EQ(text(PageId::Server, 1699), QStringLiteral("61234567890123"));
    routed("$PIRARMSMS 1");
    EXPECT_EQ(check(PageId::RfZone, 1723), 1);
}

TEST(RoutingWithoutPages, AnAbsentPagesRowStillEndsTheChain)
{
    RecordingPages pages({ PageId::DinAlarm, PageId::ADSms, PageId::AllSms });
    PageSet set;
    set.Construct(nullptr);
    HookLog().clear();
    // "$BUZ" comes before "$SMS" in the chain; the buzzer page is not built.
    routing::RouteLine(set, "$BUZ 1 $SMS0 x");
    EXPECT_EQ(HookLog(), QStringList());
    ASSERT_NE(routing::ChainRowFor("$BUZ 1 $SMS0 x"), nullptr);
    EXPECT_EQ(routing::ChainRowFor("$BUZ 1 $SMS0 x")->row, RouteRow::C7);
    routing::RouteLine(set, "$SMS0 x");
    EXPECT_EQ(HookLog().size(), 3);
}

// The chain looks only at the rows whose keys a line can hold; what it finds must be
// what the walk over every row in order finds.
TEST(RoutingChain, TheRowFoundIsTheFirstInOrderThatMatches)
{
    const auto walk = [](QByteArrayView text) -> const routing::Row* {
        const LineView line(text);
        int index = -1;
        for (const routing::Row& row : routing::kChainC) {
            if (routing::Matches(row, line, index))
                return &row;
        }
        return nullptr;
    };
    QList<QByteArray> lines = {
        "",
        "$",
        "$C",
        "$CSQLOW 10",
        "$SOSALARMSMS 1",
        "$CS",
        "$CS1",
        "x$CS2 y",
        "$BUZ 1 $SMS0 x",
        "$SMS0 x $BUZ 1",
        "IMEI: 86",
        "*IOI:2=1",
        "*TMP 1",
        QByteArray("$SMS0\0$BUZ", 10),
        QByteArray(300, 'a') + "$CS3 x",
        QByteArray(300, '$') + "$TMONTH3",
        "$$CS4",
        "**IO",
        "IIMEI: 1",
    };
    for (const routing::Row& row : routing::kChainC) {
        for (const char* key : row.keys) {
            if (!key)
                continue;
            lines << key << QByteArray(key) + "5 v"
                  << "ab " + QByteArray(key) + "7" << QByteArray(key).chopped(1) + "X";
        }
    }
    // Noise made of the bytes keys are made of; some lines long enough to hold many
    // different bytes after a "$".
    lines << testnoise::Lines(7, testnoise::Bytes("$*IMEI: CSMOBUZ0123_"), {});
    int found = 0;
    for (const QByteArray& line : lines) {
        const routing::Row* expected = walk(line);
        EXPECT_EQ(routing::ChainRowFor(line), expected) << line.constData();
        found += expected != nullptr;
    }
    EXPECT_GT(found, 300); // the lines do reach rows
}

// Block R looks only at the rows whose keys a line can hold: the rows that act, and
// their order, must be those of the walk over every row (R7's otherwise row in R7's
// place when R7 does not match).
TEST(RoutingBlock, TheRowsFoundAreThoseOfTheWalk)
{
    const auto walk = [](const LineView& line) {
        std::vector<const routing::Row*> rows;
        int index = -1;
        for (const routing::Row& row : routing::kBlockR) {
            if (routing::Matches(row, line, index)) {
                rows.push_back(&row);
            } else if (row.row == RouteRow::R7) {
                // The otherwise row holds "$WIFI_" and "$M2M_".
                if (line.has("$WIFI_") || line.has("$M2M_"))
                    rows.push_back(nullptr);
            }
        }
        return rows;
    };
    QList<QByteArray> lines = { "", "$", "$M2M_HTTP_URL x", "$WIFI_AP1 a", "$WIFI_SSID b", "x $M2M_A",
        "$ISNAME1 a $ISLCDNAME $PRIODINSMS 1 $PRIODINRING 2 $NTP_ $M2MD_", QByteArray("$M2M_\0$WIFI_AP", 14),
        QByteArray(300, '$') + "$M2M_" };
    for (const routing::Row& row : routing::kBlockR) {
        for (const char* key : row.keys) {
            if (key)
                lines << key << "ab " + QByteArray(key) + "7" << QByteArray(key).chopped(1) + "X";
        }
    }
    // Noise made of pieces of the keys; some lines long enough to hold many different
    // bytes after a "$".
    const QList<QByteArray> pieces = { "$", "*", "M2M", "_", "D_", "WIFI", "AP", "NTP", "$IS", "NAME", "LCD", "RSMSEN",
        "PRIODIN", "SMS", "RING", "HTTP", "$CS1", "x ", "$M", "$W" };
    lines << testnoise::Lines(5, pieces, { .longLeast = 40, .longShift = 26, .shortShift = 29 });
    int found = 0;
    for (const QByteArray& text : lines) {
        const LineView line(text);
        std::array<routing::Routed, 7> rows;
        const int count = routing::BlockRowsFor(line, rows);
        const std::vector<const routing::Row*> expected = walk(line);
        ASSERT_EQ(count, int(expected.size())) << text.constData();
        for (int n = 0; n < count; ++n) {
            const routing::Row* got = rows[std::size_t(n)].row;
            if (expected[std::size_t(n)]) {
                EXPECT_EQ(got, expected[std::size_t(n)]) << text.constData();
            } else {
                // R7's otherwise row: not a row of the block, and it parses.
                EXPECT_EQ(got->row, RouteRow::R7) << text.constData();
                EXPECT_EQ(got->targets[0].action, routing::Action::Parse) << text.constData();
            }
        }
        found += count;
    }
    EXPECT_GT(found, 300); // the lines do reach rows
}

TEST_F(DispatchTest, PressAnswersTheSetupKeyOnlyWhileWaitingForIt)
{
    receive("Press '%%%%%%%%%%%%' to enter setup mode\r");
    settle(20);
    EXPECT_EQ(m_dlg->m_stcStatus->text(), QStringLiteral("STARTING"));
    EXPECT_EQ(m_dlg->m_bWaitPrompt, 0);
    m_dlg->m_bWaitPrompt = 1;
    receive("Press ");
    EXPECT_EQ(m_dlg->m_bWaitPrompt, 1); // no line end yet
    receive("the key\r");
    EXPECT_EQ(m_dlg->m_bWaitPrompt, 0);
}

} // namespace
