// The editor of one server channel of the GPRS page: host and port, TCP or UDP, the
// channel's mode, three time-outs, heartbeat and register packets, the transparent
// link's local port and data format, and the MQTT login and peer id. The page fills the
// members from the row's cells and, on OK, sends the whole channel as one framed block
// (SendChannel) and reads the page again.
//
// While the heartbeat is marked hex, OK takes it only as pairs of hex digits (blanks
// between them allowed). The "..." button offers port 8082 and the default server host
// the user set in the program's settings; none is built in.
#pragma once

#include "platform/Dialog.h"

namespace kit
{
class PageSender;
}

class CGprsSvrSetup : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 229,
        kLabelHost = 1436,
        kEditHost = 1416,
        kBtnDefault = 1804,
        kLabelPort = 1437,
        kEditPort = 1417,
        kLabelProtocol = 1438,
        kCboProtocol = 1418,
        kLabelMode = 1439,
        kCboMode = 1419,
        kLabelIdleTo = 1441,
        kEditIdleTo = 1440,
        kLabelResponseTo = 1442,
        kEditResponseTo = 1443,
        kLabelHeartTo = 1444,
        kEditHeartTo = 1445,
        kLabelHeart = 1446,
        kEditHeart = 1678,
        kLabelRegister = 1447,
        kEditRegister = 1680,
        kChkHex = 1679,
        kLabelDtuPort = 1664,
        kCboDtuPort = 1754,
        kLabelDtuFormat = 1665,
        kCboDtuFormat = 1755,
        kLabelMqttUser = 1292,
        kEditMqttUser = 1449,
        kLabelMqttPwd = 1450,
        kEditMqttPwd = 1006,
        kLabelPeerId = 1451,
        kEditPeerId = 1007,
    };
    // The port the "..." button offers, and the settings value that names the host.
    static constexpr const char* kDefaultPort = "8082";
    static constexpr const char* kDefaultHostValue = "GPRSDEFHOST";

    explicit CGprsSvrSetup(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDefaultServer();

    // The host as the device takes it: "http://" removed wherever it stands, then one
    // trailing '/' dropped, or else one trailing blank.
    static QString CleanHost(QString host);
    // A hex heartbeat: after its blanks are removed, an even number of hex digits
    // (none is fine).
    static bool IsHexPacket(const QString& packet);
    // The server host the "..." button offers: the user's setting, empty when unset.
    static QString DefaultHost();

    // The channel as one framed block of thirteen settings, each waited for.
    void SendChannel(const kit::PageSender& sender) const;

    QString m_strHost;
    QString m_strPort;
    int m_nMode = -1;
    QString m_strIdleTimeout;
    QString m_strResponseTimeout;
    QString m_strHeartTimeout;
    int m_nProtocol = -1;
    QString m_strHeartPacket;
    int m_bHexHeart = 0;
    int m_nDtuPort = -1;
    int m_nDtuFormat = -1;
    QString m_strRegisterPacket;
    QString m_strMqttUser;
    QString m_strMqttPassword;
    QString m_strPeerId;
    int m_nChannel = 0;
};
