// The Ethernet page: the wired port's address (by DHCP, or static address, mask,
// gateway and two DNS servers) and MAC address, a serial-port server with two server
// rows, a Modbus-TCP and HTTP server, alarms on link loss, a bridge from TCP or GPRS to
// the RS-232 or RS-485 port, and a daily window in whole hours. No control of the main
// window shows it; the main window hands it every received line, so its controls follow
// the device's answers. Save sends the settings; a server row changes only through its
// editor or the row menu; the MAC goes alone through its own button.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QByteArray>

class CListCtrl;

namespace kit
{
class RowCommands;
}

class CPageEthNet : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 341,
        kGroup = 1665,
        kLabelIp = 1662,
        kEditIp = 1730,
        kLabelGw = 1663,
        kEditGw = 1731,
        kLabelMask = 1412,
        kEditMask = 1732,
        kLabelDns1 = 1413,
        kEditDns1 = 1733,
        kLabelDns2 = 1414,
        kEditDns2 = 1734,
        kLabelMac = 1664,
        kEditMac = 1735,
        kBtnSetMac = 1421,
        kChkDhcp = 1736,
        kBtnApplyIp = 1422,
        kChkDisconnSms = 1757,
        kChkDisconnSnd = 1764,
        kLabelDisconnSmsTo = 1415,
        kEditDisconnSmsTo = 1758,
        kLabelDisconnSmsRto = 1416,
        kEditDisconnSmsRto = 1759,
        kLabelTcpReconnTo = 1417,
        kEditTcpReconnTo = 1763,
        kLabelFailStateTo = 1418,
        kEditFailStateTo = 1765,
        kChkGprsDtu = 1383,
        kChkBridgeUart2 = 1384,
        kChkBridgeUart0 = 1385,
        kChkTimeRange = 1779,
        kCboRange1Start = 1780,
        kCboRange1End = 1784,
        kCboRange2Start = 1781,
        kCboRange2End = 1785,
        kGroupUartSvr = 1737,
        kChkUartEnable = 1748,
        kLabelHeartStr = 1739,
        kEditHeartStr = 1740,
        kChkHeartHex = 1741,
        kLabelHeartTo = 1742,
        kEditHeartTo = 1743,
        kLabelIdleTo = 1744,
        kEditIdleTo = 1745,
        kLabelProtocol = 1746,
        kCboProtocol = 1747,
        kList = 1738,
        kGroupTcpServer = 1290, // the template's group boxes without ids of their own
        kLabelMtcpPort = 1749,
        kEditMtcpPort = 1750,
        kLabelMtcpTo = 1751,
        kEditMtcpTo = 1752,
        kChkHttpTimer = 1753,
        kGroupBridge = 1291,
        kLabelRouterPort = 1760,
        kEditRouterPort = 1754,
        kLabelRouterTo = 1761,
        kEditRouterTo = 1755,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kRowCount = 2;
    static constexpr int kIconRow = 195;
    static constexpr int kSendRounds = 3000;

    CPageEthNet();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Parser slot 14: every received line.
    void ParseLine(QByteArrayView line) override;

    // A click on the DHCP box: the address edits follow it, and turning DHCP off empties
    // them. An answer that changes the box only enables or disables them.
    void OnDhcpChanged();
    void WriteSettings();
    void ClearControls();
    void Reload();
    void OnReload();
    void OnSave();
    void OnSetMac();
    void OnApplyIpConfig();
    void OnListDblClk();
    void OnEditRow();
    void OnDeleteRow();
    // The page's send routine: every line waits up to 3000 rounds.
    AckResult SendLine(QByteArrayView line);

    // Save lines the settings table cannot say.
    QByteArray StaticIpLine() const;

    CIniFile m_ini;
    CListCtrl* m_listServers;

    int m_bDhcp = 0;
    QString m_strIp;
    QString m_strGw;
    QString m_strMask;
    QString m_strDns1;
    QString m_strDns2;
    QString m_strMac;
    QString m_strTcpReconnTo;
    QString m_strHeartStr;
    QString m_strHeartTo;
    QString m_strIdleTo;
    int m_bHeartHex = 0;
    int m_nProtocol = -1;
    int m_bUartEnable = 0;
    QString m_strMtcpPort;
    QString m_strMtcpTo;
    int m_bHttpTimer = 0;
    int m_bDisconnSnd = 0;
    int m_bDisconnSms = 0;
    QString m_strDisconnSmsTo;
    QString m_strDisconnSmsRto;
    QString m_strFailStateTo;
    int m_bGprsDtu = 0;
    QString m_strRouterPort;
    QString m_strRouterTo;
    int m_bBridgeUart0 = 0;
    int m_bBridgeUart2 = 0;
    int m_bTimeRange = 0;
    int m_nRange1Start = -1;
    int m_nRange1End = -1;
    int m_nRange2Start = -1;
    int m_nRange2End = -1;

private:
    // The address edits follow the DHCP member; emptied only when asked (a user's click).
    void FollowDhcp(bool emptyWhenTurnedOff);
    void SetServerRow(QByteArrayView text);
    void SetRegText(QByteArrayView text);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
