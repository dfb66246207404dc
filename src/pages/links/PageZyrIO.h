// The device-id and ZyrIO options page: the Modbus-TCP unit id and type, the unit id of
// ZyrIO and HTTP, whether ZyrIO reports carry the position, the clock and configuration
// synchronisation with the ZyrIO server at start, and the transparent serial link over
// GPRS with its two time-outs. The device's NTP settings are shown and can be edited,
// but no command of this page carries them.
//
// Every key found in a line acts, not only the first.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageZyrIO : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 361,
        kGroup = 1280, // the page's frame; the template has no group box
        kLabelMtcpUid = 1371,
        kEditMtcpUid = 1372,
        kLabelMtcpType = 1774,
        kCboMtcpType = 1775,
        kLabelDeviceId = 1375,
        kEditDeviceId = 1376,
        kChkZyrIOPos = 1387,
        kChkZyrNtp = 1385,
        kChkDtu = 1383,
        kLabelFrameTo = 1377,
        kEditFrameTo = 1378,
        kLabelScanTo = 1379,
        kEditScanTo = 1380,
        kChkNtpEn = 1386,
        kLabelNtpSvr = 1583,
        kEditNtpSvr = 1584,
        kLabelNtpPort = 1585,
        kEditNtpPort = 1586,
        kChkSync = 1388,
        kBtnSave = 3002,
        kBtnReload = 1419,
    };
    static constexpr int kNavImage = 36;

    CPageZyrIO();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void Reload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    int m_bZyrIOPosition = 0;
    QString m_strModbusTcpUnitId;
    QString m_strDeviceId;
    int m_bDtuEnable = 0;
    QString m_strDtuFrameTimeout;
    QString m_strDtuScanTimeout;
    int m_bZyrIONtp = 0;
    int m_nModbusTcpType = -1;
    int m_bSyncConfig = 0;
    int m_bNtpEnable = 0;
    QString m_strNtpServer;
    QString m_strNtpPort;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
