// The Wi-Fi access point page: the network the device offers itself (name, password,
// its own address in that network and the range of addresses it hands out), the access
// point's enable and the enable of the device's web server on it. One framed Save sends
// the seven settings; the device's answers reach the page as the text after
// "$MWIFI_AP_", one item per line.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageWifiAp : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 350,
        kGroup = 1280, // the template's group box has no id of its own
        kLabelSsid = 1791,
        kEditSsid = 1792,
        kLabelPwd = 1342,
        kEditPwd = 1346,
        kLabelGwIp = 1343,
        kEditGwIp = 1347,
        kLabelIpStart = 1344,
        kEditIpStart = 1348,
        kLabelIpEnd = 1345,
        kEditIpEnd = 1349,
        kChkEnable = 1422,
        kChkWeb = 1423,
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    // The navigation picture of the page.
    static constexpr int kNavImage = 38;

    CPageWifiAp();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Chain row C1: the item text after "$MWIFI_AP_".
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ExportScript(CStdioFile& file) override;

    // One item of the device's answer ("SSID name", "EN 1"...).
    void ParseLine(QByteArrayView itemText) override;
    void OnReload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    QString m_strSsid;
    QString m_strPwd;
    QString m_strGwIp;
    QString m_strIpStart;
    QString m_strIpEnd;
    int m_bEnable = 0;
    int m_bWebServer = 0;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
