// The GPRS data link page: the GPRS switch, APN and login, DNS, the link time-outs and
// alarms, two daily hour windows, the MQTT session options, and the table of the six
// server channels through which the device reaches its servers.
//
// Save sends only the page's settings. A channel reaches the device only through its
// row editor (CGprsSvrSetup) or is removed by the row menu; the script writes all six
// channels from the table's cells. A row of the table is its channel whatever order a
// heading click shows the rows in. The MQTT password column shows a mask; the password
// itself is kept per row as the device last reported it.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QPoint>
#include <array>

class CDataTipListCtrl;

namespace kit
{
class RowCommands;
}

class CPageGPRS : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 213,
        kGroup = 1281,
        kChkGprsEn = 1363,
        kLabelApn = 1340,
        kEditApn = 1344,
        kLabelUid = 1341,
        kEditUid = 1345,
        kLabelPwd = 1342,
        kEditPwd = 1346,
        kLabelDns = 1364,
        kEditDns = 1365,
        kLabelConnTo = 1373,
        kEditConnTo = 1374,
        kLabelStateTo = 1375,
        kEditStateTo = 1376,
        kLabelTcpFailTo = 1377,
        kEditTcpFailTo = 1378,
        kLabelGprsFailTo = 1379,
        kEditGprsFailTo = 1380,
        kChkCounter = 1789,
        kChkSmsAlarm = 1790,
        kChkSndAlarm = 1791,
        kLabelQos = 1777,
        kCboQos = 1778,
        kChkTimeEn = 1779,
        kCboRange1Start = 1780,
        kCboRange1End = 1784,
        kCboRange2Start = 1781,
        kCboRange2End = 1785,
        // The MQTT group; its box and labels have no ids of their own in the template.
        kGroupMqtt = 1827,
        kLabelSession = 1828,
        kCboSession = 1822,
        kLabelMqttQos = 1829,
        kCboMqttQos = 1823,
        kChkRetain = 1824,
        kLabelKeepAlive = 1830,
        kEditKeepAlive = 1825,
        kLabelPublishTo = 1831,
        kEditPublishTo = 1826,
        kList = 4001,
        kBtnSave = 3000,
        kBtnReload = 1420,
    };
    static constexpr int kRowCount = 6;
    static constexpr int kColumnCount = 16;
    static constexpr int kNavImage = 15;
    static constexpr int kModeCount = 21;
    // The table's columns (channel, host, port, protocol, mode, three time-outs,
    // heartbeat packet and format, DTU format and port, register packet, MQTT login and
    // peer id).
    enum Column {
        kColChannel = 0,
        kColHost,
        kColPort,
        kColProtocol,
        kColMode,
        kColIdleTo,
        kColResponseTo,
        kColHeartTo,
        kColHeartPacket,
        kColHeartFormat,
        kColDtuFormat,
        kColDtuPort,
        kColRegister,
        kColMqttUser,
        kColMqttPwd,
        kColPeerId,
    };
    // A password cell as the list shows it.
    static constexpr const char* kPwdMask = "******";

    CPageGPRS();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Rows R1 ("$M2M_" or "$NTP_") and R2 ("$M2MD_"): the whole line.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ParseLine(QByteArrayView line) override;
    void ParseServerLine(QByteArrayView line);
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void Reload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // The mode number whose text the text holds, searched in the device's order; -1
    // when it holds none.
    static int ModeFromText(const QString& text);
    // The text of mode n; empty outside 0 to 20.
    static QString ModeText(int mode);

    void OnListDblClk();
    void OnListRClick(const QPoint& globalPos);
    void OnEditServer();
    void OnDeleteServer();

    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    // The MQTT password of a row, as its item data holds it.
    QString StoredPassword(int row) const;

    CIniFile m_ini;
    CDataTipListCtrl* m_listServers;
    // The rows' MQTT passwords as the device last reported them.
    std::array<QString, kRowCount> m_mqttPasswords;

    int m_nMqttQos = -1;
    int m_nMqttSession = -1;
    int m_bMqttRetain = 0;
    int m_bGprsSndAlarm = 0;
    int m_bGprsSmsAlarm = 0;
    int m_bGprsCounter = 0;
    int m_bGprsTimeEnable = 0;
    int m_nRange2End = -1;
    int m_nRange1End = -1;
    int m_nRange2Start = -1;
    int m_nRange1Start = -1;
    int m_nGprsQos = -1;
    int m_bGprsEnable = 0;
    QString m_strApn;
    QString m_strUid;
    QString m_strPwd;
    QString m_strDns;
    QString m_strConnectTimeout;
    QString m_strGprsFailTimeout;
    QString m_strTcpFailTimeout;
    QString m_strStateReport;
    QString m_strMqttKeepAlive;
    QString m_strMqttPublishTimeout;

private:
    void SetServerCell(int row, int column, QByteArrayView value);
    void WriteRow(kit::SettingBlock& block, int row) const;

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
