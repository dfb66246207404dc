// The Wi-Fi station page: the device's Wi-Fi client (enable, alarms, two time-outs, a
// daily window in whole hours, the transparent serial and TCP server options, a static
// address) and the two access points it may join, with their security type, name and
// key. A group of UDP push settings and the Wi-Fi MAC address are kept on hidden
// controls: read, saved and scripted like the others, never shown. A status line shows
// the device's Wi-Fi state.
//
// Save sends the page's 25 settings; an access point changes on the device only through
// its row editor or the row menu, and only the script carries both access points. The
// list shows a key as a mask; the key itself is kept per row, whole, as the device last
// reported it, and a reload that no longer reports a row leaves its key in place.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QPoint>
#include <array>

class CListCtrl;

namespace kit
{
class RowCommands;
}

class CPageWfi : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 320,
        kGroup = 1665,
        kList = 4001,
        kChkWifiEn = 1632,
        kChkTcpServer = 1637,
        kChkDtu = 1636,
        kChkSndAlarm = 1635,
        kChkSmsAlarm = 1426,
        kLabelFailTo = 1377,
        kEditFailTo = 1425,
        kLabelTcpFailTo = 1378,
        kEditTcpFailTo = 1427,
        kChkTimeEn = 1779,
        kCboRange1Start = 1780,
        kCboRange1End = 1784,
        kCboRange2Start = 1781,
        kCboRange2End = 1785,
        kChkStaticIp = 1782,
        kLabelSip = 1671,
        kEditSip = 1428,
        kLabelGw = 1672,
        kEditGw = 1429,
        kLabelMask = 1412,
        kEditMask = 1430,
        kStcState = 1821,
        kBtnSave = 3001,
        kBtnReload = 1420,
        // Hidden: the UDP push group and the MAC address.
        kGroupUdp = 1820,
        kLabelDesIp = 1662,
        kEditDesIp = 1416,
        kLabelDesPort = 1663,
        kEditDesPort = 1417,
        kLabelPushTo = 1666,
        kEditPushTo = 1419,
        kLabelWanSvr = 1667,
        kEditWanSvr = 1421,
        kLabelWanPort = 1668,
        kEditWanPort = 1422,
        kLabelWanPushTo = 1669,
        kEditWanPushTo = 1423,
        kLabelMac = 1664,
        kEditMac = 1418,
        kLabelLocalPort = 1670,
        kEditLocalPort = 1424,
        kChkLanPush = 1633,
        kChkWanPush = 1634,
        // The row menu's items.
        kMenuDelete = 11421,
        kMenuConnect = 11422,
        kMenuDisconnect = 11423,
    };
    static constexpr int kRowCount = 2;
    static constexpr int kNavImage = 38;
    static constexpr int kTimerStaticIp = 10022;
    static constexpr int kTimerStaticIpMs = 2000;
    // A row's key as the list shows it.
    static constexpr const char* kKeyMask = "**********";
    // The longest key (and name) a row keeps.
    static constexpr int kKeyChars = 127;

    CPageWfi();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }
    void OnTimer(int id) override;

    // Row R7: a line holding "$WIFI_AP", from byte 8.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    // A line holding "$WIFI_" or "$M2M_" but not "$WIFI_AP".
    void ParseLine(QByteArrayView line) override;
    void ExportScript(CStdioFile& file) override;

    // One access point: row, security, name and key, cut at commas.
    void SetAccessPoint(QByteArrayView text);
    void ClearControls();
    void Reload();
    void OnReload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    void OnListDblClk();
    void OnListRClick(const QPoint& globalPos);
    void OnEditRow();
    void OnDeleteRow();
    void OnConnect();
    void OnDisconnect();

    // The key a row's list item points at (its item data).
    QString StoredKey(int row) const;

    CIniFile m_ini;
    CListCtrl* m_listAps;
    // The rows' keys as the device last reported them.
    std::array<QString, kRowCount> m_apKeys;

    int m_bWifiEn = 0;
    int m_bSndAlarm = 0;
    int m_bSmsAlarm = 0;
    QString m_strFailTo;
    QString m_strTcpFailTo;
    int m_bTimeEn = 0;
    int m_nRange1Start = -1;
    int m_nRange1End = -1;
    int m_nRange2Start = -1;
    int m_nRange2End = -1;
    int m_bDtu = 0;
    int m_bStaticIp = 0;
    int m_bTcpServer = 0;
    QString m_strSip;
    QString m_strGw;
    QString m_strMask;
    QString m_strDesIp;
    QString m_strDesPort;
    int m_bLanPush = 0;
    QString m_strPushTo;
    QString m_strWanSvr;
    QString m_strWanPort;
    QString m_strWanPushTo;
    QString m_strLocalPort;
    int m_bWanPush = 0;
    QString m_strMac;

private:
    // The static-address edits follow their box.
    void FollowStaticIp();
    void FitList();

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
