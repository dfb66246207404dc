// A page link without a device: it records what the page sends, writes and asks for,
// in order, and answers every waited line at once (CMD OK unless told otherwise). Page
// tests give it to a page (page.m_pLink = &link) and run in milliseconds; each page
// keeps one or two round trips against the simulated device besides.
#pragma once

#include "TestText.h"
#include "app/PageLink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <functional>

namespace pagetest
{

class RecordingLink : public PageLink
{
public:
    // The answer to a waited line; runs "during the wait", so code it runs counts as
    // running inside the page's operation (as received lines and other commands do).
    std::function<AckResult(QByteArrayView line)> answer;
    bool portOpen = true;
    ReceiveState receive;

    // What happened, in order: "send <rounds> <line>", "write <bytes>", "busy", "read",
    // with CR, LF and NUL visible.
    QStringList log;
    // The lines sent and waited for, and the plain writes, as bytes.
    QList<QByteArray> sent;
    QList<QByteArray> written;
    int refused = 0; // transactions refused
    // The last progress and status shown in the main window, and how often the
    // progress was shown and ended.
    int progressMaximum = -1;
    int progressPosition = -1;
    int progressShown = 0;
    int progressEnded = 0;
    QString status;
    // When each plain write was made.
    QList<std::chrono::steady_clock::time_point> writtenAt;

    AckResult SendLine(QByteArrayView line, int rounds) override
    {
        sent.append(line.toByteArray());
        log.append(QStringLiteral("send %1 %2").arg(rounds).arg(QString::fromStdString(testkit::visible(line))));
        ++m_nWaitDepth;
        const AckResult result = answer ? answer(line) : AckResult::CmdOk;
        --m_nWaitDepth;
        return result;
    }
    AckResult WaitForAck(int rounds) override
    {
        log.append(QStringLiteral("wait %1").arg(rounds));
        return AckResult::CmdOk;
    }
    bool Write(QByteArrayView bytes) override
    {
        if (!portOpen)
            return false;
        written.append(bytes.toByteArray());
        writtenAt.append(std::chrono::steady_clock::now());
        log.append(QStringLiteral("write %1").arg(QString::fromStdString(testkit::visible(bytes))));
        return true;
    }
    bool IsPortOpen() const override { return portOpen; }
    bool BeginTransaction(const void* owner) override
    {
        const int nesting = m_nWaitDepth + QThread::currentThread()->loopLevel();
        if (m_nDepth > 0 && !(owner && owner == m_pOwner && nesting == m_nNesting)) {
            ++refused;
            return false;
        }
        if (m_nDepth++ == 0) {
            m_pOwner = owner;
            m_nNesting = nesting;
        }
        return true;
    }
    void EndTransaction() override
    {
        if (m_nDepth > 0 && --m_nDepth == 0)
            m_pOwner = nullptr;
    }
    void PostPageBusy() override { log.append(QStringLiteral("busy")); }
    void RequestFullRead() override { log.append(QStringLiteral("read")); }
    ReceiveState Receive() const override { return receive; }
    void ClearReceiveFlags() override { receive = ReceiveState { .m_nRxTotal = receive.m_nRxTotal }; }
    void ShowProgress(int maximum, int position) override
    {
        progressMaximum = maximum;
        progressPosition = position;
        ++progressShown;
    }
    void EndProgress() override { ++progressEnded; }
    void SetStatusText(const QString& text) override { status = text; }

    bool InTransaction() const { return m_nDepth > 0; }
    // Takes everything recorded so far.
    QStringList takeLog()
    {
        QStringList out = log;
        log.clear();
        sent.clear();
        written.clear();
        writtenAt.clear();
        return out;
    }

private:
    int m_nDepth = 0;
    const void* m_pOwner = nullptr;
    int m_nNesting = 0;
    int m_nWaitDepth = 0;
};

} // namespace pagetest
