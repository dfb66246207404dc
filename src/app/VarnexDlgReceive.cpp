// The receive path: every chunk the device sends goes to the comm tool page, is cut into
// lines, and each line is handled in a fixed order. Nothing here opens a modal or runs
// an event loop: what needs one (the login retry, a full read, the second setup key) is
// posted and runs after the chunk.
#include "app/RoutingTables.h"
#include "app/VarnexDlg.h"
#include "link/Gbk.h"
#include "platform/Sound.h"
#include "ui/HiddenLineList.h"
#include "ui/LinkText.h"

#include <QLabel>
#include <string_view>

namespace
{

// The two identity keys the device prints in Chinese, as the GBK bytes it sends:
// "产品版本号Ver " and " 产品型号".
constexpr char kGbkVersionKey[] = "\xB2\xFA\xC6\xB7\xB0\xE6\xB1\xBE\xBA\xC5Ver ";
constexpr char kGbkProductKey[] = " \xB2\xFA\xC6\xB7\xD0\xCD\xBA\xC5";

} // namespace

void CVarnexDlg::OnCommData(const char* data, int count)
{
    if (count <= 0 || !data)
        return;
    if (PageHooks* comm = m_pages.Hooks(PageId::Comm))
        comm->AppendReceived(data, count);
    m_rx.feed(std::string_view(data, size_t(count)),
        [this](std::string_view line) { DispatchLine(QByteArrayView(line.data(), qsizetype(line.size()))); });
    m_nRxPos = int(m_rx.rxPos());
    m_nRxLen = int(m_rx.rxLen());
    m_nRxTotal = int(m_rx.rxTotal());
}

void CVarnexDlg::DispatchLine(QByteArrayView text)
{
    // Every parser below tests this line for its keys.
    const LineView::SharedIndex sharedIndex(text);
    const LineView line(text);
    const auto has = [&line](const char* key) { return line.has(key); };
    const auto status = [this](const QString& s) { m_stcStatus->setText(s); };
    const auto mode = [this](const QString& s) { m_stcMode->setText(s); };
    const auto waitThenDone = [this](int ticks) {
        m_dlgProgress.ShowWait(ticks);
        m_dlgProgress.ShowDone();
    };

    // 1. Commands, settings and readings show in the progress popup.
    const char first = line.at(0);
    if (first == '%' || first == '$' || first == '*')
        m_dlgProgress.ShowLine(4, text);

    // 2. Upload markers: only the first that matches counts.
    if (has("+RECV:"))
        m_bRecvOk = 1;
    else if (has("CMD ERR"))
        m_bCmdErr = 1;
    else if (has("FILEUPL OK") || has("phone saved"))
        m_bUploadOk = 1;
    else if (has("$CONNECTED"))
        m_bConnected = 1;

    // 3. The hidden list of lines.
    m_listLines->AddLine(text);

    // 4 to 6. Acknowledgements.
    if (has("Please wait")) {
        m_dlgProgress.ShowWait(12);
        SetAcked(AckResult::PleaseWait);
    }
    if (has("CMD OK")) {
        waitThenDone(1);
        SetAcked(AckResult::CmdOk);
    }
    if (has("CMD ERR")) {
        m_dlgProgress.ShowDone();
        SetAcked(AckResult::CmdErr);
    }

    // 7 to 23. Boot and status banners, identity fields.
    if (has("Waiting module...")) {
        waitThenDone(20);
        status(m_strPoweruping);
    }
    if (has("Detecting cmos camera"))
        status(m_strInitCamera);
    if (has("System init Done...")) {
        waitThenDone(20);
        status(g_strRtuPoweruped);
    }
    if (has("Machine timer supported!")) {
        waitThenDone(20);
        status(g_strRtuPoweruping);
    }
    if (has("come in setup mode")) {
        waitThenDone(6);
        status(m_strSetupingMode);
        MessageBeep();
        mode(m_strSetupingMode);
    }
    if (has(" Version: "))
        SetDlgItemText(kVersion, DisplayLine(line.from(12)));
    if (has(kGbkVersionKey))
        SetDlgItemText(kVersion, DisplayLine(line.from(16)));
    if (has(" Charset: "))
        SetDlgItemText(kCharset, DisplayLine(line.from(12)));
    if (has(" Board: "))
        SetDlgItemText(kBoard, DisplayLine(line.from(10)));
    // " Product: " is recognised and left alone.
    if (has(kGbkProductKey))
        SetDlgItemText(kProduct, DisplayLine(line.from(15)));
    if (has("Network Registing...")) {
        waitThenDone(6);
        status(m_strRegisting);
    }
    if (has("Press '%%%%") || has("Staring module") || has("Starting module") || has("Waiting module")) {
        m_dlgProgress.ShowLine(24, m_strStarting);
        status(m_strStarting);
        mode(QString());
    }
    if (has("Working mode now")) {
        m_dlgProgress.ShowLine(12, m_strWorkMode);
        status(m_strWorkMode);
        mode(m_strWorkMode);
    }
    if (has("Initing Camera...")) {
        waitThenDone(6);
        status(m_strInitCamera);
    }
    if (has("Setting Module params..")) {
        waitThenDone(6);
        status(g_strModemStart);
    }
    if (has("Attaching GPRS")) {
        waitThenDone(6);
        status(g_strGprsStart);
    }

    // 24 to 28. The login exchange.
    if (has("Login Failed"))
        PostCommand(ID_LOGIN_RETRY);
    // Two prompts, each answered on its own: a line holding both gets the password
    // twice.
    const auto answerPrompt = [&] {
        waitThenDone(6);
        UpdateData(true);
        // The program knows no password of its own: with none given, the prompt waits
        // for the user.
        if (!m_strPassword.isEmpty())
            SendPassword();
    };
    if (has("please input password"))
        answerPrompt();
    if (has("Console started, please login"))
        answerPrompt();
    if (has("Login Success")) {
        m_dlgProgress.ShowLine(6, m_strLoginOk);
        m_nLoginRetry = 0;
        status(m_strLoginOk);
        PostCommand(kBtnRefresh);
        MessageBeep();
    }
    if (has("Login Failed")) {
        m_bLoggedIn = 0;
        status(g_strPwdFail);
        MessageBeep();
    }

    // 29. The end of a full read.
    if (has("DUMPR")) {
        status(m_strReloadOk);
        MessageBeep();
        m_bLoggedIn = 1;
    }

    // 30. Events.
    if (has("$RTU:")) {
        if (PageHooks* events = m_pages.Hooks(PageId::Events))
            events->AddEvent(text);
    }

    // 31. The 22 page parsers, in their order.
    m_pages.ForEach(pagetables::kParserOrder, [text](PageId, PageHooks& page) { page.ParseLine(text); });

    // 32, 33. Block R and chain C.
    routing::RouteLine(m_pages, text);

    // 34. The device restarting into setup mode asks for the key once more.
    if (m_bWaitPrompt && has("Press ")) {
        m_dlgProgress.ShowWait(15);
        m_bWaitPrompt = 0;
        PostCommand(ID_SEND_SETUP_KEY);
    }
}

void CVarnexDlg::SendPassword()
{
    // The box takes digits only, but a saved value is not checked by it: a line end or
    // NUL inside would end the password line early and start another command.
    QByteArray password = gbk::fromUnicode(m_strPassword);
    password.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    WriteDevice(password);
    WriteDevice("\r");
}
