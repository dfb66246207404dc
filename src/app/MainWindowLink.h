// The main window as its pages see it (PageLink): every call goes to the window's own
// send-and-wait, write, transaction guard and posted commands.
#pragma once

#include "app/PageLink.h"

class CVarnexDlg;

class MainWindowLink final : public PageLink
{
public:
    explicit MainWindowLink(CVarnexDlg& window)
        : m_window(window)
    {
    }

    AckResult SendLine(QByteArrayView line, int rounds) override;
    AckResult WaitForAck(int rounds) override;
    bool Write(QByteArrayView bytes) override;
    bool IsPortOpen() const override;
    bool BeginTransaction(const void* owner) override;
    void EndTransaction() override;
    void PostPageBusy() override;
    void RequestFullRead() override;
    ReceiveState Receive() const override;
    void ClearReceiveFlags() override;
    void ShowProgress(int maximum, int position) override;
    void EndProgress() override;
    void SetStatusText(const QString& text) override;

private:
    CVarnexDlg& m_window;
};
