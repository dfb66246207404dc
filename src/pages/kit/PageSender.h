// The page send routine, once for every page: a page holds a PageSender with its own
// default wait and calls it where the page pattern calls the page's SendLine. The device
// branch is the main window's send-and-wait (clear the acknowledgement, write, wait while
// received lines go on being handled); the file branch appends the line and a line feed
// at the end of the script file, which writes the LF as CR LF.
//
//     kit::PageSender m_sender { *this, 3000 };                      // member of the page
//     void CPageModem::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
//     { m_sender.SendLine(toFile, line, file, rounds); }
//
//     kit::SettingBlock block(m_sender, toFile, file);               // a framed block
//     if (!block) return;                                            // another one is running
//     block.Line(wire::format("%%DAS%d\r", m_bDas));
//     block.Commit();
#pragma once

#include "app/PagePattern.h"

#include <QByteArrayView>
#include <optional>

class CStdioFile;
class PageHooks;
class PageLink;

namespace kit
{

class PageSender
{
public:
    // What the page's file branch does: append a line feed (most pages), the same but
    // only when a file is given, or nothing (a page whose script lines go to the file
    // directly).
    enum class FileBranch { AppendLf, AppendLfWhenFile, Ignore };

    explicit PageSender(
        PageHooks& page, int defaultRounds = kDefaultWaitRounds, FileBranch branch = FileBranch::AppendLf);

    int DefaultRounds() const { return m_nDefaultRounds; }
    // What the page talks to: the link it was given, else the main window's (none while
    // no main window exists: then nothing is sent).
    PageLink* Link() const;
    // One device operation of the page: blocks and row commands of the same page nest
    // inside it; another operation meanwhile is refused.
    DeviceTransaction Transaction() const { return DeviceTransaction(Link(), this); }

    // The page's SendLine: rounds 0 waits the page's default. The result may be ignored,
    // as the pages do.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file = nullptr, int rounds = 0) const;
    // A write without waiting (dump requests, direct commands). False when it was not
    // queued (a closed port drops it).
    bool Write(QByteArrayView bytes) const;
    // Text written straight into the script file, with no line feed added.
    static void WriteScript(CStdioFile& file, QByteArrayView text);
    // Posts the page-busy command to the main window: the shown page's Save buttons and
    // tables are disabled for a while.
    void PostPageBusy() const;
    // A full read of the device, once the events now queued are handled.
    void RequestFullRead() const;

private:
    PageHooks& m_page;
    int m_nDefaultRounds;
    FileBranch m_branch;
};

// A framed setting block: to the device "%STARTCMD" first and "%COMMITCMD" last, each
// line waited for; to a script file the same lines without the frame. A block to the
// device is a device transaction of its page: inside a row command or another block of
// the same page it joins that operation; while another operation runs it is refused
// (false) and sends nothing. Commit is explicit: a block to the device left without it
// is a mistake (an assertion in debug builds) and sends its commit when it ends, so the
// device is never left inside the frame.
class SettingBlock
{
public:
    SettingBlock(const PageSender& sender, int toFile, CStdioFile* file, int frameRounds = 0);
    ~SettingBlock();
    SettingBlock(const SettingBlock&) = delete;
    SettingBlock& operator=(const SettingBlock&) = delete;

    explicit operator bool() const { return m_bOpen; }

    // A setting line, to the device or the file.
    void Line(QByteArrayView line, int rounds = 0);
    // A line only the device gets, or only the script.
    void DeviceOnly(QByteArrayView line, int rounds = 0);
    void FileOnly(QByteArrayView line);
    // "%COMMITCMD" to the device; nothing more is sent afterwards.
    void Commit(int frameRounds = 0);

private:
    const PageSender& m_sender;
    int m_toFile;
    CStdioFile* m_pFile;
    std::optional<DeviceTransaction> m_transaction;
    bool m_bOpen = false;
};

} // namespace kit
