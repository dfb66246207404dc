// What a page may ask of the main window when it talks to the device, and no more: send
// a line and wait for its acknowledgement, write without waiting, hold the device for
// one operation, disable its own Save buttons for a while, ask for a full read, look
// at the receive path's flags and counters, and show a transfer's progress and status. Pages hold a PageLink instead of
// the main window or its serial port, so a page test can put a recording link in its place and run without a device.
#pragma once

#include "app/PagePattern.h"

#include <QByteArrayView>

class QString;

// Flags the receive path sets from device lines that some pages wait on (the file
// upload's handshake), and the count of received bytes the comm tool shows.
struct ReceiveState {
    int m_bConnected = 0; // "$CONNECTED"
    int m_bUploadOk = 0; // "FILEUPL OK"
    int m_bCmdErr = 0; // "CMD ERR"
    int m_bRecvOk = 0; // "+RECV:"
    int m_bAcked = 0; // "CMD OK", "CMD ERR" or "Please wait": the flag the send waits use
    int m_nRxTotal = 0; // bytes received since the counter was last cleared
};

class PageLink
{
public:
    virtual ~PageLink() = default;

    // Clears the acknowledgement flag, writes the line and waits up to rounds rounds
    // (kDefaultWaitRounds for 0) while received lines go on being handled.
    virtual AckResult SendLine(QByteArrayView line, int rounds) = 0;
    // Waits for an acknowledgement without writing or clearing the flag first.
    virtual AckResult WaitForAck(int rounds) = 0;
    // A write without waiting; false when it was not queued.
    virtual bool Write(QByteArrayView bytes) = 0;
    virtual bool IsPortOpen() const = 0;

    // One device operation at a time (see DeviceTransaction). Begin returns false, after
    // telling the user, when another operation holds the device; the owner of the
    // running one may nest (null never nests).
    virtual bool BeginTransaction(const void* owner) = 0;
    virtual void EndTransaction() = 0;

    // The shown page's Save buttons and tables are disabled for a while.
    virtual void PostPageBusy() = 0;
    // A full read of the device is started once the events now queued are handled.
    virtual void RequestFullRead() = 0;

    // What the receive path has seen, as of now; the flags (the acknowledgement
    // included) are cleared before an exchange that waits on them.
    virtual ReceiveState Receive() const = 0;
    virtual void ClearReceiveFlags() = 0;

    // A long transfer's progress in the main window's progress popup: the popup shown,
    // its bar at position of 0 .. maximum; the popup hides itself on its own count.
    // EndProgress gives the bar back to the popup's own stepping.
    virtual void ShowProgress(int maximum, int position) = 0;
    virtual void EndProgress() = 0;
    // The main window's status line.
    virtual void SetStatusText(const QString& text) = 0;
};

// The main window's link, or none while no main window exists.
PageLink* MainPageLink();
