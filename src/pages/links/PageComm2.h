// The RS-485 port page: speed, parity, data bits and stop bits of the device's second
// serial port, and a text the device sends out of that port. No control of the main
// window shows it; the main window hands it every received line, so its fields follow
// the device's answers. Save sends one unframed command and asks for the answers again.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageComm2 : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 285,
        kGroup = 1280, // the template has no group box; the frame's
        kLabelBps = 1111,
        kEditBps = 1016,
        kLabelParity = 1112,
        kCboParity = 1017,
        kLabelDataBits = 1113,
        kEditDataBits = 1018,
        kLabelStopBits = 1114,
        kEditStopBits = 1019,
        kEditSendText = 1756,
        kBtnSend = 1087,
        kBtnSave = 3002,
        kBtnReload = 1419,
    };

    CPageComm2();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    bool IsDeviceCommand(int id) const override { return id == kBtnSend || PageHooks::IsDeviceCommand(id); }

    void LoadCaptions();
    void WriteSettings();
    void OnSave();
    void OnReload();
    void OnSendText();
    // The page's send routine: the line waited for 2000 rounds.
    AckResult SendLine(QByteArrayView line);

    CIniFile m_ini;
    QString m_strBps;
    int m_nParity = -1;
    QString m_strDataBits;
    QString m_strStopBits;
    // Lines kept apart by CR LF, as typed.
    QString m_strSendText;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
