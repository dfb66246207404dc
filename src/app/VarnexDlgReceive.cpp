// The receive path: every chunk the device sends goes to the comm tool page, is cut into
// lines, and each line is handled in a fixed order.
#include "app/VarnexDlg.h"

#include <string_view>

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

void CVarnexDlg::DispatchLine(QByteArrayView line)
{
    const auto has = [line](std::string_view key) { return line.indexOf(QByteArrayView(key)) >= 0; };

    // Upload markers: the first that matches.
    if (has("+RECV:"))
        m_bRecvOk = 1;
    else if (has("CMD ERR"))
        m_bCmdErr = 1;
    else if (has("FILEUPL OK") || has("phone saved"))
        m_bUploadOk = 1;
    else if (has("$CONNECTED"))
        m_bConnected = 1;

    if (has("Please wait")) {
        m_dlgProgress.ShowWait(12);
        SetAcked(AckResult::PleaseWait);
    }
    if (has("CMD OK")) {
        m_dlgProgress.ShowWait(1);
        m_dlgProgress.ShowDone();
        SetAcked(AckResult::CmdOk);
    }
    if (has("CMD ERR")) {
        m_dlgProgress.ShowDone();
        SetAcked(AckResult::CmdErr);
    }
}
