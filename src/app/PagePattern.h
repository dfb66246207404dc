// What every page shares with the main window when it talks to the device: the shared
// control ids, the send routine that waits for the device's acknowledgement, and the
// device transaction that keeps two blocks of commands from interleaving on the wire.
#pragma once

#include <QByteArrayView>

class CDialog;
class CStdioFile;
class CVarnexDlg;
class PageLink;

// Control ids that the main window and the progress popup address on any page.
namespace pagectl
{
constexpr int kSave = 3000; // the page's Save buttons: 3000, 3001, 3002
constexpr int kSave2 = 3001;
constexpr int kSave3 = 3002;
constexpr int kTable = 4001; // the main table of most pages
constexpr int kTableInputs = 1766; // the two tables of the digital IO overview page
constexpr int kTableOutputs = 1767;
constexpr int kReload = 1420; // the small Reload button
constexpr int kReloadAlt = 1419; // ... on six pages
constexpr int kRowEdit = 1250; // posted by a double click on a table row
constexpr int kRowDelete = 11421; // the item of a table's right-click menu
} // namespace pagectl

// How a wait for the device's acknowledgement ended. Every acknowledgement ends the
// wait and lets the next line go; the kinds only tell a caller what came.
enum class AckResult {
    CmdOk, // "CMD OK"
    PleaseWait, // "Please wait"
    CmdErr, // "CMD ERR"
    NoAnswer, // the rounds ran out, or the program is closing
};

// Rounds a page waits when it passes 0.
constexpr int kDefaultWaitRounds = 2000;

// The page send routine. toFile non-zero: the line and a line feed are appended at the
// end of the open script file (the file writes the LF as CR LF); nothing is sent. toFile
// zero: the acknowledgement flag is cleared, the line is written to the device, and the
// routine waits up to waitRounds rounds (kDefaultWaitRounds for 0) for an
// acknowledgement while received lines go on being handled. Nothing is retried; the
// result may be ignored, as the page pattern does.
AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);

// SendLine's toFile branch: the line and a line feed at the end of the script file.
void WriteScriptLine(CStdioFile& file, QByteArrayView line);

// One device transaction: a framed block, a row command, a script run or a command that
// acts on the whole device. Only one runs at a time; a second is refused (the status
// line says so and the default sound plays) and must send nothing.
//
//     DeviceTransaction transaction;
//     if (!transaction)
//         return;
//
// An owner (a page's sender) may nest transactions inside its own: a row command's
// block and the reload after it are one operation. A transaction asked for from inside
// one of the operation's waits or dialogs belongs to something else and is refused, so
// a second click on Save while the first save waits still sends nothing.
// Navigation and received lines stay live while one runs.
class DeviceTransaction
{
public:
    // The program's main window by default.
    explicit DeviceTransaction(CVarnexDlg* mainWindow = nullptr);
    // Through a page's link (the main window's when link is null); owner, when given,
    // lets the same owner nest.
    explicit DeviceTransaction(PageLink* link, const void* owner = nullptr);
    ~DeviceTransaction();
    DeviceTransaction(const DeviceTransaction&) = delete;
    DeviceTransaction& operator=(const DeviceTransaction&) = delete;

    explicit operator bool() const { return m_pLink != nullptr; }

private:
    PageLink* m_pLink = nullptr;
};

// The command gate the main window installs (CDialog::SetCommandGate): a page's device
// command (PageHooks::IsDeviceCommand) is dropped, with the busy text and the sound,
// while another device operation runs; everything else passes.
bool RefuseBusyDeviceCommand(CDialog& dialog, int id);
